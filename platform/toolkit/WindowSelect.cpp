/*
 * Keeps one shared table of popup factories by name, and makes a popup from a chosen factory or,
 * without one, from the base class. It also finds a document window's caption, asking the window
 * first and reading its window text otherwise.
 */
#include "toolkit/WindowSelect.h"

#include <map>

namespace
{
std::map<std::wstring, CXTPDockingPaneWindowSelect::Factory>& Classes()
{
    static std::map<std::wstring, CXTPDockingPaneWindowSelect::Factory> classes;
    return classes;
}
} // namespace

CXTPDockingPaneWindowSelect::~CXTPDockingPaneWindowSelect() = default;

std::wstring CXTPDockingPaneWindowSelect::GetItemCaption(const Item& item) const
{
    if (!item.window || !IsWindow(item.window))
        return {};
    auto* text = reinterpret_cast<const wchar_t*>(SendMessageW(item.window, XTP_WM_QUERYSELECTCAPTION, 0, 0));
    if (text)
        return text;
    int length = GetWindowTextLengthW(item.window);
    // The extra character holds the terminating null. The count really copied sets the final size,
    // because the measured length can be larger than the text.
    std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
    caption.resize(static_cast<size_t>(GetWindowTextW(item.window, caption.data(), length + 1)));
    return caption;
}

BOOL CXTPDockingPaneWindowSelect::RegisterSelectClass(const wchar_t* name, Factory factory)
{
    if (!name || !*name || !factory)
        return FALSE;
    return Classes().emplace(name, factory).second ? TRUE : FALSE;
}

CXTPDockingPaneWindowSelect::Factory CXTPDockingPaneWindowSelect::FindClass(const wchar_t* name) noexcept
{
    if (!name)
        return nullptr;
    auto found = Classes().find(name);
    return found == Classes().end() ? nullptr : found->second;
}

std::unique_ptr<CXTPDockingPaneWindowSelect> CXTPDockingPaneWindowSelectClass::CreateWindowSelect() const
{
    // A factory that returns null leads to the base class too, so the caller gets an object either
    // way.
    if (m_factory)
        if (CXTPDockingPaneWindowSelect* made = m_factory())
            return std::unique_ptr<CXTPDockingPaneWindowSelect>(made);
    return std::make_unique<CXTPDockingPaneWindowSelect>();
}
