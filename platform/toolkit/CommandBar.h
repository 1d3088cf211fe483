#pragma once
// A command bar and its ordered controls: plain state; a bar window shows it.
#include "toolkit/Control.h"

#include <memory>
#include <string>
#include <vector>

class CXTPCommandBars;

// The controls of one bar, in order; holds one reference of each.
class CXTPControls
{
public:
    explicit CXTPControls(CXTPCommandBar* parent) noexcept : m_parent(parent) {}
    ~CXTPControls();
    CXTPControls(const CXTPControls&) = delete;
    CXTPControls& operator=(const CXTPControls&) = delete;

    // A new control of the kind with the id, inserted before `before` (-1: at the end): a button,
    // check box, radio button, popup (popup, button popup, split button popup), combo box, edit
    // box, label, tool-bar list or window list.
    CXTPControl* Add(XTPControlType type, int id, const wchar_t* parameter = nullptr, int before = -1,
                     BOOL temporary = FALSE);
    // Takes over the caller's reference of the control (a control class of the caller's), with
    // the id. A control that stands in a collection already is refused (null).
    CXTPControl* Add(CXTPControl* control, int id, const wchar_t* parameter = nullptr, int before = -1,
                     BOOL temporary = FALSE);
    // A copy of the control (see CXTPControl::Copy) inserted before `before`.
    CXTPControl* AddClone(const CXTPControl* control, int before = -1, BOOL recursive = TRUE);
    // Takes the control out (it leaves its ribbon group too) and releases the collection's
    // reference.
    void Remove(CXTPControl* control);
    void RemoveAll();
    // Moves a control of these to stand before `before` (-1: at the end).
    void MoveBefore(CXTPControl* control, int before);

    int GetCount() const noexcept { return static_cast<int>(m_controls.size()); }
    CXTPControl* GetAt(int index) const noexcept;
    int IndexOf(const CXTPControl* control) const noexcept;
    CXTPCommandBar* GetParent() const noexcept { return m_parent; }

    // The first control with the id, of any kind, visible or not, among these only.
    CXTPControl* FindControl(int id) const noexcept;
    // The first control of the kind with the id, depth first through the drop-down bars when
    // recursive; hidden controls (and what drops down from them) are passed over when visibleOnly.
    CXTPControl* FindControl(XTPControlType type, int id, BOOL visibleOnly, BOOL recursive) const noexcept;

    static constexpr int MaxDropDownDepth = 16;

private:
    CXTPControl* FindControl(XTPControlType type, int id, BOOL visibleOnly, BOOL recursive, int depth) const noexcept;
    static void Detach(CXTPControl* control) noexcept;

    CXTPCommandBar* m_parent;
    std::vector<CXTPControl*> m_controls;
};

// Counted: the command bars' list holds one reference of each bar in it, a popup control one of
// its drop-down bar; whoever made a bar and keeps it holds one more.
class CXTPCommandBar
{
public:
    explicit CXTPCommandBar(XTPBarType type = xtpBarTypeNormal);
    CXTPCommandBar(const CXTPCommandBar&) = delete;
    CXTPCommandBar& operator=(const CXTPCommandBar&) = delete;

    static const CXTPBarClass* GetThisClass() noexcept;
    virtual const CXTPBarClass* GetRuntimeClass() const noexcept { return GetThisClass(); }

    void InternalAddRef() noexcept { ++m_references; }
    // Deletes the bar with its controls when the last reference goes.
    void InternalRelease() noexcept;

    XTPBarType GetType() const noexcept { return m_type; }
    UINT GetBarID() const noexcept { return m_id; }
    void SetBarID(UINT id) noexcept { m_id = id; }
    const wchar_t* GetTitle() const noexcept { return m_title.c_str(); }
    void SetTitle(const wchar_t* title);
    XTPBarPosition GetPosition() const noexcept { return m_position; }
    void SetPosition(XTPBarPosition position) noexcept;
    virtual BOOL IsVisible() const noexcept { return m_visible; }
    virtual void SetVisible(BOOL visible) noexcept;

    // XTPBarFlags: the bits of `add` are set, then those of `remove` cleared.
    DWORD GetFlags() const noexcept { return m_flags; }
    void SetFlags(DWORD add, DWORD remove = 0) noexcept;
    BOOL IsTextBelowIcons() const noexcept { return m_textBelowIcons; }
    void ShowTextBelowIcons(BOOL on) noexcept;
    // Whether the user may customise the bar (move, add and remove its controls).
    BOOL IsCustomizable() const noexcept { return m_customizable; }
    void EnableCustomization(BOOL on) noexcept { m_customizable = on ? TRUE : FALSE; }
    BOOL GetShowGripper() const noexcept { return m_showGripper; }
    void SetShowGripper(BOOL on) noexcept;

    CXTPControls* GetControls() noexcept { return &m_controls; }
    const CXTPControls* GetControls() const noexcept { return &m_controls; }
    // The command bars whose list holds the bar (for a drop-down bar: those of the bar it drops
    // down from; for a popup bar: those it was made for); null while it belongs to none.
    CXTPCommandBars* GetCommandBars() const noexcept;
    void SetCommandBars(CXTPCommandBars* commandBars) noexcept { m_commandBars = commandBars; }
    // The popup control that the bar drops down from, or null.
    CXTPControl* GetControlPopup() const noexcept { return m_controlPopup; }

    // A new bar of the same class with the same properties, and copies of the controls when
    // recursive.
    CXTPCommandBar* Clone(BOOL recursive) const;
    virtual void Copy(const CXTPCommandBar* from, BOOL recursive);
    // The bar's properties and controls in a stored bar state.
    virtual void DoPropExchange(CXTPPropExchange* px);

    // Grows with every change the bar's window must show (its controls, their order, its look).
    unsigned GetRevision() const noexcept { return m_revision; }
    void Changed() noexcept { ++m_revision; }
    // Changed, and the command bars' windows told.
    void NotifyChanged() noexcept;

protected:
    virtual ~CXTPCommandBar();

private:
    friend class CXTPControlPopup;
    XTPBarType m_type;
    UINT m_id = 0;
    std::wstring m_title;
    XTPBarPosition m_position = xtpBarPositionTop;
    BOOL m_visible = TRUE;
    DWORD m_flags = xtpFlagAlignAny | xtpFlagFloating | xtpFlagHideWrap;
    BOOL m_textBelowIcons = FALSE;
    BOOL m_customizable = TRUE;
    BOOL m_showGripper = TRUE;
    long m_references = 1;
    unsigned m_revision = 0;
    CXTPCommandBars* m_commandBars = nullptr;
    CXTPControl* m_controlPopup = nullptr; // set by CXTPControlPopup::SetCommandBar
    CXTPControls m_controls{this};
};
