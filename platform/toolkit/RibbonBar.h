#pragma once
// The ribbon: a menu bar of tabs, each with groups of controls; a group may show an option button
// (the small launcher in its caption). The ribbon may draw the frame's border (frame theme).
#include "toolkit/ControlKinds.h"
#include "toolkit/ToolBar.h"

#include <memory>
#include <string>
#include <vector>

class CXTPRibbonBar;
class CXTPRibbonTab;

class CXTPRibbonGroup
{
public:
    CXTPRibbonGroup(CXTPRibbonTab* tab, const wchar_t* caption);
    ~CXTPRibbonGroup();
    CXTPRibbonGroup(const CXTPRibbonGroup&) = delete;
    CXTPRibbonGroup& operator=(const CXTPRibbonGroup&) = delete;

    int GetID() const noexcept { return m_id; }
    void SetID(int id) noexcept { m_id = id; }
    const wchar_t* GetCaption() const noexcept { return m_caption.c_str(); }
    void SetCaption(const wchar_t* caption);
    CXTPRibbonTab* GetParentTab() const noexcept { return m_tab; }
    CXTPRibbonBar* GetRibbonBar() const noexcept;

    // A control in the group (it stands in the ribbon bar's controls, in the group's place).
    // Labels do not stand in groups: null.
    CXTPControl* Add(XTPControlType type, int id, const wchar_t* parameter = nullptr, int before = -1,
                     BOOL temporary = FALSE);
    CXTPControl* Add(CXTPControl* control, int id, const wchar_t* parameter = nullptr, int before = -1,
                     BOOL temporary = FALSE);
    void Remove(CXTPControl* control);
    void RemoveAll();
    int GetCount() const noexcept { return static_cast<int>(m_controls.size()); }
    CXTPControl* GetAt(int index) const noexcept;

    // The option button: shown or not; its control carries the tooltip and description.
    void ShowOptionButton(BOOL on) noexcept;
    BOOL IsOptionButtonVisible() const noexcept { return m_optionButton; }
    CXTPControl* GetControlGroupOption() noexcept { return &m_option; }

private:
    friend class CXTPRibbonBar;
    friend class CXTPRibbonTab;
    friend class CXTPControl;
    friend class CXTPControls;
    void ControlGone(CXTPControl* control) noexcept;

    CXTPRibbonTab* m_tab;
    int m_id = 0;
    std::wstring m_caption;
    std::vector<CXTPControl*> m_controls; // owned by the ribbon bar's controls
    BOOL m_optionButton = FALSE;
    CXTPControlButton m_option;
};

class CXTPRibbonTab
{
public:
    CXTPRibbonTab(CXTPRibbonBar* ribbon, const wchar_t* caption);
    ~CXTPRibbonTab();
    CXTPRibbonTab(const CXTPRibbonTab&) = delete;
    CXTPRibbonTab& operator=(const CXTPRibbonTab&) = delete;

    int GetID() const noexcept { return m_id; }
    void SetID(int id) noexcept { m_id = id; }
    const wchar_t* GetCaption() const noexcept { return m_caption.c_str(); }
    void SetCaption(const wchar_t* caption);
    CXTPRibbonBar* GetRibbonBar() const noexcept { return m_ribbon; }

    CXTPRibbonGroup* AddGroup(const wchar_t* caption);
    int GetGroupCount() const noexcept { return static_cast<int>(m_groups.size()); }
    CXTPRibbonGroup* GetGroup(int index) const noexcept;
    void RemoveAllGroups();

private:
    CXTPRibbonBar* m_ribbon;
    int m_id = 0;
    std::wstring m_caption;
    std::vector<std::unique_ptr<CXTPRibbonGroup>> m_groups;
};

class CXTPRibbonBar : public CXTPMenuBar
{
    XTP_DECLARE_BAR_CLASS(CXTPRibbonBar)
public:
    CXTPRibbonBar() : CXTPMenuBar(xtpBarTypeRibbon) {}
    ~CXTPRibbonBar() override;

    CXTPRibbonTab* AddTab(const wchar_t* caption);
    int GetTabCount() const noexcept { return static_cast<int>(m_tabs.size()); }
    CXTPRibbonTab* GetTab(int index) const noexcept;
    CXTPRibbonTab* FindTab(int id) const noexcept;
    void RemoveAllTabs();
    // The selected tab (the first after AddTab), or -1.
    int GetCurrentTab() const noexcept { return m_currentTab; }
    void SetCurrentTab(int index) noexcept;

    // The ribbon draws the frame's border: the command bars' frame theme follows.
    void EnableFrameTheme(BOOL on);
    BOOL IsFrameThemeEnabled() const noexcept { return m_frameTheme; }

    void Copy(const CXTPCommandBar* from, BOOL recursive) override;
    void DoPropExchange(CXTPPropExchange* px) override;

private:
    std::vector<std::unique_ptr<CXTPRibbonTab>> m_tabs;
    int m_currentTab = -1;
    BOOL m_frameTheme = FALSE;
};
