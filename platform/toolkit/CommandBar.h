#pragma once
// A command bar and its ordered controls: plain state; a bar window shows it.
#include "toolkit/Control.h"

#include <memory>
#include <string>
#include <vector>

class CXTPCommandBars;

// The controls of one bar, in order; owns them.
class CXTPControls
{
public:
    explicit CXTPControls(CXTPCommandBar* parent) noexcept : m_parent(parent) {}
    ~CXTPControls();
    CXTPControls(const CXTPControls&) = delete;
    CXTPControls& operator=(const CXTPControls&) = delete;

    // A new control of the kind with the id, inserted before `before` (-1: at the end). Popup
    // kinds and the combo box get a control that can carry a drop-down bar.
    CXTPControl* Add(XTPControlType type, int id, const wchar_t* parameter = nullptr, int before = -1,
                     BOOL temporary = FALSE);
    // Takes the control over (a control class of the caller's), with the id.
    CXTPControl* Add(CXTPControl* control, int id, const wchar_t* parameter = nullptr, int before = -1,
                     BOOL temporary = FALSE);
    // Deletes the control when it is one of these.
    void Remove(CXTPControl* control);
    void RemoveAll();

    int GetCount() const noexcept { return static_cast<int>(m_controls.size()); }
    CXTPControl* GetAt(int index) const noexcept;
    CXTPCommandBar* GetParent() const noexcept { return m_parent; }

    // The first control with the id, of any kind, visible or not, among these only.
    CXTPControl* FindControl(int id) const noexcept;
    // The first control of the kind with the id, depth first through the drop-down bars when
    // recursive; hidden controls (and what drops down from them) are passed over when visibleOnly.
    CXTPControl* FindControl(XTPControlType type, int id, BOOL visibleOnly, BOOL recursive) const noexcept;

    static constexpr int MaxDropDownDepth = 16;

private:
    CXTPControl* FindControl(XTPControlType type, int id, BOOL visibleOnly, BOOL recursive, int depth) const noexcept;

    CXTPCommandBar* m_parent;
    std::vector<std::unique_ptr<CXTPControl>> m_controls;
};

// Counted: the command bars' list holds one reference of each bar in it, a popup control one of
// its drop-down bar; whoever made a bar and keeps it holds one more.
class CXTPCommandBar
{
public:
    explicit CXTPCommandBar(XTPBarType type = xtpBarTypeNormal);
    CXTPCommandBar(const CXTPCommandBar&) = delete;
    CXTPCommandBar& operator=(const CXTPCommandBar&) = delete;

    void InternalAddRef() noexcept { ++m_references; }
    // Deletes the bar with its controls when the last reference goes.
    void InternalRelease() noexcept;

    XTPBarType GetType() const noexcept { return m_type; }
    UINT GetBarID() const noexcept { return m_id; }
    void SetBarID(UINT id) noexcept { m_id = id; }
    const wchar_t* GetTitle() const noexcept { return m_title.c_str(); }
    void SetTitle(const wchar_t* title) { m_title = title ? title : L""; }
    XTPBarPosition GetPosition() const noexcept { return m_position; }
    void SetPosition(XTPBarPosition position) noexcept { m_position = position; }
    virtual BOOL IsVisible() const noexcept { return m_visible; }
    virtual void SetVisible(BOOL visible) noexcept { m_visible = visible ? TRUE : FALSE; }

    CXTPControls* GetControls() noexcept { return &m_controls; }
    const CXTPControls* GetControls() const noexcept { return &m_controls; }
    // The command bars whose list holds the bar (for a drop-down bar: those of the bar it drops
    // down from); null while it belongs to none.
    CXTPCommandBars* GetCommandBars() const noexcept;
    void SetCommandBars(CXTPCommandBars* commandBars) noexcept { m_commandBars = commandBars; }
    // The popup control that the bar drops down from, or null.
    CXTPControl* GetControlPopup() const noexcept { return m_controlPopup; }

protected:
    virtual ~CXTPCommandBar();

private:
    friend class CXTPControlPopup;
    XTPBarType m_type;
    UINT m_id = 0;
    std::wstring m_title;
    XTPBarPosition m_position = xtpBarPositionTop;
    BOOL m_visible = TRUE;
    long m_references = 1;
    CXTPCommandBars* m_commandBars = nullptr;
    CXTPControl* m_controlPopup = nullptr; // set by CXTPControlPopup::SetCommandBar
    CXTPControls m_controls{this};
};
