#include "propertygrid/PropertyGrid.h"

#include "bus/Client.h"

#include "appframe/ModuleState.h"

#include <utility>

namespace Harbor_Base
{
class HB_PropertyGrid::Lock
{
public:
    explicit Lock(const HB_PropertyGrid& grid) noexcept : m_section(grid.m_lock) { EnterCriticalSection(&m_section); }
    ~Lock() { LeaveCriticalSection(&m_section); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    CRITICAL_SECTION& m_section;
};

// The lock lives as long as the object, not only until Detach: a caller that comes in while the
// shell detaches the grid finds it detached instead of a lock that is gone.
HB_PropertyGrid::HB_PropertyGrid()
{
    InitializeCriticalSection(&m_lock);
}

HB_PropertyGrid::~HB_PropertyGrid()
{
    Detach();
    DeleteCriticalSection(&m_lock);
}

HBSTATUS __cdecl HB_PropertyGrid::SetObject(IHBPropertyEnum* list)
{
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    IHBPropertyEnum* old = nullptr;
    {
        Lock lock(*this);
        if (m_detached)
            return HB_REFUSED;
        if (!list)
            return HB_INVALID;
        // The new reference first: the list handed in may be the one shown, held by nobody else.
        list->AddRef();
        old = std::exchange(m_list, list);
    }
    // Neither the module's Release nor the rebuild runs under the lock: the rebuild happens on
    // the GUI thread, which takes the lock itself.
    if (old)
        old->Release();
    RequestUpdate();
    return HB_OK;
}

HBSTATUS __cdecl HB_PropertyGrid::ClearObject(IHBPropertyEnum* list)
{
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    IHBPropertyEnum* old = nullptr;
    {
        Lock lock(*this);
        if (m_detached)
            return HB_REFUSED;
        if (list != m_list)
            return HB_MISMATCH;
        old = std::exchange(m_list, nullptr);
    }
    if (old)
        old->Release();
    RequestUpdate();
    return HB_OK;
}

HBSTATUS __cdecl HB_PropertyGrid::Refresh()
{
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    CallServiceNoArg(L"BuiltIn::Internal::RefreshPropGridView");
    return HB_OK;
}

void HB_PropertyGrid::Detach() noexcept
{
    IHBPropertyEnum* old = nullptr;
    {
        Lock lock(*this);
        m_detached = true;
        old = std::exchange(m_list, nullptr);
    }
    if (old)
        old->Release();
}

bool HB_PropertyGrid::IsDetached() const noexcept
{
    Lock lock(*this);
    return m_detached;
}

ObjectPtr<IHBPropertyEnum> HB_PropertyGrid::CurrentList() noexcept
{
    Lock lock(*this);
    if (m_list)
        m_list->AddRef();
    return ObjectPtr<IHBPropertyEnum>(m_list);
}

void HB_PropertyGrid::RequestUpdate() noexcept
{
    // No pane, no view, no service (3): nothing to show it in yet; the view shows the list when
    // it is made.
    CallServiceNoArg(L"BuiltIn::Internal::UpdatePropGridView");
}
} // namespace Harbor_Base
