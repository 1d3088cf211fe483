/*
 * Keeps one separately allocated action per command id, so a pointer handed out stays valid while
 * other ids come and go, until its own id is removed or the list is cleared.
 */
#include "toolkit/ControlAction.h"

CXTPControlAction* CXTPControlActions::Add(int id)
{
    auto& slot = m_actions[id];
    if (!slot)
        slot = std::make_unique<CXTPControlAction>(id);
    return slot.get();
}

CXTPControlAction* CXTPControlActions::FindAction(int id) const noexcept
{
    auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second.get();
}

void CXTPControlActions::Remove(int id)
{
    m_actions.erase(id);
}

CXTPControlAction* CXTPControlActions::GetAt(int index) const noexcept
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    auto it = m_actions.begin();
    // A map has no random access, so this walks the nodes from the smallest id.
    std::advance(it, index);
    return it->second.get();
}
