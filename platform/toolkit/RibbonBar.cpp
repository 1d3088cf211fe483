/*
 * Holds a ribbon as tabs that own groups, while the groups' controls belong to the bar's own
 * control list and are merely referenced by the groups. Adding a control therefore updates both
 * lists, and removing it goes through the bar's list, which makes it leave the group as well.
 * Changes to captions, tabs and groups are reported to the bar through NotifyChanged, but the
 * choice of the current tab is not. Copy and DoPropExchange rebuild the tree from the top down,
 * because a group can accept controls only when it is reachable from a ribbon.
 */
#include "toolkit/RibbonBar.h"

#include "toolkit/CommandBars.h"
#include "toolkit/PropExchange.h"

#include <algorithm>
#include <string>

XTP_IMPLEMENT_BAR_CLASS(CXTPRibbonBar)

namespace
{
// Reports a change on the bar; null is accepted, since a group without a tab has no ribbon to
// tell.
void Touch(CXTPCommandBar* bar) noexcept
{
    if (bar)
        bar->NotifyChanged();
}
} // namespace

// --- group -----------------------------------------------------------------------------------

CXTPRibbonGroup::CXTPRibbonGroup(CXTPRibbonTab* tab, const wchar_t* caption) : m_tab(tab), m_caption(caption ? caption : L"")
{
}

// The controls are held by the bar, not by this group, so they have to be taken out explicitly or
// they would keep pointing to a destroyed group.
CXTPRibbonGroup::~CXTPRibbonGroup()
{
    RemoveAll();
}

void CXTPRibbonGroup::SetCaption(const wchar_t* caption)
{
    m_caption = caption ? caption : L"";
    Touch(GetRibbonBar());
}

CXTPRibbonBar* CXTPRibbonGroup::GetRibbonBar() const noexcept
{
    return m_tab ? m_tab->GetRibbonBar() : nullptr;
}

CXTPControl* CXTPRibbonGroup::Add(XTPControlType type, int id, const wchar_t* parameter, int before, BOOL temporary)
{
    CXTPRibbonBar* ribbon = GetRibbonBar();
    if (!ribbon || type == xtpControlTypeLabel)
        return nullptr;
    // The bar's list takes the control at its end whatever the value of before; the order within
    // the group is kept in m_controls alone.
    CXTPControl* control = ribbon->GetControls()->Add(type, id, parameter, -1, temporary);
    if (!control)
        return nullptr;
    control->m_ribbonGroup = this;
    // With three controls, before = 1 makes the new one second; a negative value, 3 or more
    // appends it.
    auto at = before < 0 || before >= GetCount() ? m_controls.end() : m_controls.begin() + before;
    m_controls.insert(at, control);
    return control;
}

// Takes over the caller's reference in every case: a refused control is released here, so the
// caller must not release it again after a null result.
CXTPControl* CXTPRibbonGroup::Add(CXTPControl* control, int id, const wchar_t* parameter, int before, BOOL temporary)
{
    CXTPRibbonBar* ribbon = GetRibbonBar();
    if (!control)
        return nullptr;
    if (!ribbon || control->GetType() == xtpControlTypeLabel)
    {
        control->InternalRelease(); // taken over, as the bar's Add takes it
        return nullptr;
    }
    ribbon->GetControls()->Add(control, id, parameter, -1, temporary);
    control->m_ribbonGroup = this;
    auto at = before < 0 || before >= GetCount() ? m_controls.end() : m_controls.begin() + before;
    m_controls.insert(at, control);
    return control;
}

// A control of another group, or of none, is left alone.
void CXTPRibbonGroup::Remove(CXTPControl* control)
{
    if (!control || control->m_ribbonGroup != this)
        return;
    if (CXTPControls* controls = control->GetControls())
        controls->Remove(control); // it leaves the group on the way
    else
        ControlGone(control);
}

// Works from the back and reads the list afresh on each pass, because removing a control from the
// bar shortens m_controls meanwhile.
void CXTPRibbonGroup::RemoveAll()
{
    while (!m_controls.empty())
    {
        CXTPControl* control = m_controls.back();
        if (CXTPControls* controls = control->GetControls())
            controls->Remove(control);
        // If the control is still last, it is unlinked directly; so each pass shortens the list
        // and the loop ends. The pointer is only compared before that.
        if (!m_controls.empty() && m_controls.back() == control)
            ControlGone(control);
    }
}

CXTPControl* CXTPRibbonGroup::GetAt(int index) const noexcept
{
    return index >= 0 && index < GetCount() ? m_controls[static_cast<size_t>(index)] : nullptr;
}

void CXTPRibbonGroup::ShowOptionButton(BOOL on) noexcept
{
    m_optionButton = on ? TRUE : FALSE;
    Touch(GetRibbonBar());
}

// Unlinks both directions, the list entry and the control's back pointer. Nothing is released, as
// the group holds no reference of its own.
void CXTPRibbonGroup::ControlGone(CXTPControl* control) noexcept
{
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
    control->m_ribbonGroup = nullptr;
}

// --- tab -------------------------------------------------------------------------------------

CXTPRibbonTab::CXTPRibbonTab(CXTPRibbonBar* ribbon, const wchar_t* caption)
    : m_ribbon(ribbon), m_caption(caption ? caption : L"")
{
}

CXTPRibbonTab::~CXTPRibbonTab()
{
    RemoveAllGroups();
}

void CXTPRibbonTab::SetCaption(const wchar_t* caption)
{
    m_caption = caption ? caption : L"";
    Touch(m_ribbon);
}

CXTPRibbonGroup* CXTPRibbonTab::AddGroup(const wchar_t* caption)
{
    // Groups are held by pointer, so the address returned stays valid when the vector grows. The
    // tab owns the group until RemoveAllGroups or its own destruction.
    m_groups.push_back(std::make_unique<CXTPRibbonGroup>(this, caption));
    Touch(m_ribbon);
    return m_groups.back().get();
}

CXTPRibbonGroup* CXTPRibbonTab::GetGroup(int index) const noexcept
{
    return index >= 0 && index < GetGroupCount() ? m_groups[static_cast<size_t>(index)].get() : nullptr;
}

void CXTPRibbonTab::RemoveAllGroups()
{
    // The list is moved out first, so that code running while the groups are destroyed sees a tab
    // without groups and not one half torn down. The ribbon is told once, at the end.
    auto groups = std::move(m_groups);
    m_groups.clear();
    groups.clear();
    Touch(m_ribbon);
}

// --- ribbon bar ------------------------------------------------------------------------------

CXTPRibbonBar::~CXTPRibbonBar()
{
    // The groups' controls stand in this bar's controls: they go with the groups, first.
    RemoveAllTabs();
}

CXTPRibbonTab* CXTPRibbonBar::AddTab(const wchar_t* caption)
{
    m_tabs.push_back(std::make_unique<CXTPRibbonTab>(this, caption));
    // The first tab becomes the current one; later tabs leave the selection as it is.
    if (m_currentTab < 0)
        m_currentTab = 0;
    Touch(this);
    return m_tabs.back().get();
}

CXTPRibbonTab* CXTPRibbonBar::GetTab(int index) const noexcept
{
    return index >= 0 && index < GetTabCount() ? m_tabs[static_cast<size_t>(index)].get() : nullptr;
}

// Gives the first tab with this id. Ids are not checked for being unique, and a tab starts with id
// 0 until SetID is called.
CXTPRibbonTab* CXTPRibbonBar::FindTab(int id) const noexcept
{
    for (const auto& tab : m_tabs)
        if (tab->GetID() == id)
            return tab.get();
    return nullptr;
}

void CXTPRibbonBar::RemoveAllTabs()
{
    // Emptied before the tabs are destroyed, as in RemoveAllGroups. Each tab destroys its groups,
    // and these take their controls out of the bar's list, so this needs a bar whose controls
    // still exist.
    auto tabs = std::move(m_tabs);
    m_tabs.clear();
    tabs.clear();
    m_currentTab = -1;
    Touch(this);
}

void CXTPRibbonBar::SetCurrentTab(int index) noexcept
{
    // Which tab shows is the window's state: the ribbon's window follows at the next update.
    if (index >= -1 && index < GetTabCount())
        m_currentTab = index;
}

// The setting is remembered in any case; without command bars there is nothing to pass it on to.
void CXTPRibbonBar::EnableFrameTheme(BOOL on)
{
    m_frameTheme = on ? TRUE : FALSE;
    if (CXTPCommandBars* bars = GetCommandBars())
        bars->EnableFrameTheme(m_frameTheme);
}

void CXTPRibbonBar::Copy(const CXTPCommandBar* from, BOOL recursive)
{
    // The tabs' controls are among the bar's controls: copied with the groups, not twice.
    CXTPToolBar::Copy(from, recursive);
    // For a source that is not a ribbon, the base class's copy is the whole result. Copying a
    // ribbon onto itself must stop here, or the next step would delete the source.
    auto* ribbon = dynamic_cast<const CXTPRibbonBar*>(from);
    if (!ribbon || ribbon == this)
        return;
    RemoveAllTabs();
    // Discards what the base copy put into the list. The loop below clones just the controls
    // outside groups; the others come with their groups, otherwise they would appear twice.
    GetControls()->RemoveAll();
    const CXTPControls* source = ribbon->GetControls();
    for (int i = 0; i < source->GetCount(); ++i)
        if (!source->GetAt(i)->GetRibbonGroup())
            GetControls()->AddClone(source->GetAt(i), -1, recursive);
    for (const auto& tab : ribbon->m_tabs)
    {
        // The copy starts on its first tab, since AddTab selects it after RemoveAllTabs; the
        // source's current tab is not taken over.
        CXTPRibbonTab* copy = AddTab(tab->GetCaption());
        copy->SetID(tab->GetID());
        for (int g = 0; g < tab->GetGroupCount(); ++g)
        {
            const CXTPRibbonGroup* group = tab->GetGroup(g);
            CXTPRibbonGroup* groupCopy = copy->AddGroup(group->GetCaption());
            groupCopy->SetID(group->GetID());
            groupCopy->ShowOptionButton(group->IsOptionButtonVisible());
            groupCopy->GetControlGroupOption()->Copy(&group->m_option, FALSE);
            // The clone's reference passes to the group's Add, so it is not released here. A
            // control that yields no clone is left out.
            for (int c = 0; c < group->GetCount(); ++c)
                if (CXTPControl* control = group->GetAt(c)->Clone(recursive))
                    groupCopy->Add(control, control->GetID());
        }
    }
    m_frameTheme = ribbon->m_frameTheme;
}

// One function for both directions; the nesting is Tabs, then Tab0, Tab1 and so on, each with
// Group0, Group1 and so on. The names used for storing and loading must stay the same, or stored
// ribbons lose their contents.
void CXTPRibbonBar::DoPropExchange(CXTPPropExchange* px)
{
    // The bar's own controls (outside the groups) first; then tabs, groups and their controls.
    CXTPToolBar::DoPropExchange(px);
    PX_Bool(px, L"FrameTheme", m_frameTheme);
    CXTPPropExchange* tabs = px->GetSection(L"Tabs");
    if (px->IsStoring())
    {
        // The values go through local variables because the same PX_ calls fill them when loading.
        int count = GetTabCount();
        PX_Int(tabs, L"Count", count);
        for (int t = 0; t < count; ++t)
        {
            CXTPRibbonTab* tab = GetTab(t);
            CXTPPropExchange* tabSection = tabs->GetSection((L"Tab" + std::to_wstring(t)).c_str());
            std::wstring caption = tab->GetCaption();
            int id = tab->GetID();
            PX_String(tabSection, L"Caption", caption);
            PX_Int(tabSection, L"Id", id);
            int groups = tab->GetGroupCount();
            PX_Int(tabSection, L"GroupCount", groups);
            for (int g = 0; g < groups; ++g)
            {
                CXTPRibbonGroup* group = tab->GetGroup(g);
                CXTPPropExchange* groupSection = tabSection->GetSection((L"Group" + std::to_wstring(g)).c_str());
                std::wstring groupCaption = group->GetCaption();
                int groupId = group->GetID();
                BOOL option = group->IsOptionButtonVisible();
                PX_String(groupSection, L"Caption", groupCaption);
                PX_Int(groupSection, L"Id", groupId);
                PX_Bool(groupSection, L"OptionButton", option);
                group->m_option.DoPropExchange(groupSection->GetSection(L"Option"));
                std::vector<CXTPControl*> controls;
                for (int c = 0; c < group->GetCount(); ++c)
                    controls.push_back(group->GetAt(c));
                XTPStoreControls(groupSection, controls);
            }
        }
        return;
    }
    // Loading replaces the tabs, so without a Tabs section the ribbon ends up with none.
    RemoveAllTabs();
    if (!tabs)
        return;
    int count = 0;
    PX_Int(tabs, L"Count", count);
    for (int t = 0; t < count; ++t)
    {
        CXTPPropExchange* tabSection = tabs->GetSection((L"Tab" + std::to_wstring(t)).c_str());
        // The stored count is only an upper limit: with Count 5 but sections Tab0 to Tab2, three
        // tabs are made.
        if (!tabSection)
            break;
        std::wstring caption;
        int id = 0;
        PX_String(tabSection, L"Caption", caption);
        PX_Int(tabSection, L"Id", id);
        CXTPRibbonTab* tab = AddTab(caption.c_str());
        tab->SetID(id);
        int groups = 0;
        PX_Int(tabSection, L"GroupCount", groups);
        for (int g = 0; g < groups; ++g)
        {
            CXTPPropExchange* groupSection = tabSection->GetSection((L"Group" + std::to_wstring(g)).c_str());
            if (!groupSection)
                break;
            std::wstring groupCaption;
            int groupId = 0;
            BOOL option = FALSE;
            PX_String(groupSection, L"Caption", groupCaption);
            PX_Int(groupSection, L"Id", groupId);
            PX_Bool(groupSection, L"OptionButton", option);
            // The group is created inside its tab before its option and controls are read, because
            // Add needs the way from the group to the ribbon.
            CXTPRibbonGroup* group = tab->AddGroup(groupCaption.c_str());
            group->SetID(groupId);
            group->ShowOptionButton(option);
            if (CXTPPropExchange* optionSection = groupSection->GetSection(L"Option"))
                group->m_option.DoPropExchange(optionSection);
            // The callback reports whether the group took the control; a label, for example, is
            // refused.
            XTPLoadControls(groupSection, [group](CXTPControl* control) { return group->Add(control, 0) != nullptr; });
        }
    }
}
