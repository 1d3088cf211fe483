#pragma once
// The docking-pane manager's window-select popup (its list of panes and document windows) as far
// as the main windows shape it: the class the popup is made of, chosen by the caller, and the
// caption of each item. The popup itself comes with the docking-pane manager.
#include <windows.h>

#include <memory>
#include <string>

class CXTPDockingPane;

// Sent to a document window for its caption in the popup: answers a pointer to the text, or 0.
inline constexpr UINT XTP_WM_QUERYSELECTCAPTION = 0x286B;

class CXTPDockingPaneWindowSelect
{
public:
    using Factory = CXTPDockingPaneWindowSelect* (*)();

    // One entry of the popup: a docking pane or a document window.
    struct Item
    {
        CXTPDockingPane* pane = nullptr;
        HWND window = nullptr;
    };

    CXTPDockingPaneWindowSelect() = default;
    virtual ~CXTPDockingPaneWindowSelect();
    CXTPDockingPaneWindowSelect(const CXTPDockingPaneWindowSelect&) = delete;
    CXTPDockingPaneWindowSelect& operator=(const CXTPDockingPaneWindowSelect&) = delete;

    // A document window's caption is what it answers XTP_WM_QUERYSELECTCAPTION, else its window
    // text; a pane has none here (the pane manager's class says it).
    virtual std::wstring GetItemCaption(const Item& item) const;

    // Classes made by name (as a stored layout names them). FALSE when the name is taken.
    static BOOL RegisterSelectClass(const wchar_t* name, Factory factory);
    static Factory FindClass(const wchar_t* name) noexcept;
};

// Which class a docking-pane manager makes its window-select popup of; the kit's own when none
// was set.
class CXTPDockingPaneWindowSelectClass
{
public:
    void SetWindowSelectClass(CXTPDockingPaneWindowSelect::Factory factory) noexcept { m_factory = factory; }
    CXTPDockingPaneWindowSelect::Factory GetWindowSelectClass() const noexcept { return m_factory; }
    std::unique_ptr<CXTPDockingPaneWindowSelect> CreateWindowSelect() const;

private:
    CXTPDockingPaneWindowSelect::Factory m_factory = nullptr;
};
