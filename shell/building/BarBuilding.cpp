// The command-bar descriptors' building operations: bars, tool bars, menu bars, popup bars and
// ribbons made in the main window's command bars, set up, docked and taken away again.
#include "descriptors/CommandBarDescriptors.h"
#include "descriptors/ControlDescriptors.h"

#include "building/HeldReference.h"

#include "toolkit/CommandBars.h"
#include "toolkit/PopupBar.h"
#include "toolkit/RibbonBar.h"

namespace
{
constexpr std::uint32_t NoNeighbour = 0xFFFFFFFFu;
constexpr int TearOffWidth = 400;

const CXTPBarClass* KitClassOf(HB_BarClass barClass)
{
    switch (barClass)
    {
    case HB_BarClassToolBar:
        return CXTPToolBar::GetThisClass();
    case HB_BarClassMenuBar:
        return CXTPMenuBar::GetThisClass();
    case HB_BarClassRibbonBar:
        return CXTPRibbonBar::GetThisClass();
    case HB_BarClassPopupBar:
        return CXTPPopupBar::GetThisClass();
    // A class not listed above becomes a plain command bar instead of failing.
    default:
        return CXTPCommandBar::GetThisClass();
    }
}

// Out of its command bars (when it is still in them) and released.
void Forget(CXTPCommandBar*& held)
{
    // The descriptor's pointer is cleared first, so it no longer names the bar while the bar is
    // being taken out. The held reference is given back last and keeps the bar alive through
    // Remove.
    CXTPCommandBar* bar = held;
    held = nullptr;
    if (!bar)
        return;
    if (CXTPCommandBars* bars = bar->GetCommandBars())
        bars->Remove(bar); // nothing when the bar is not in their list

    bar->InternalRelease();
}

// Stops at the first control that refuses, leaving the later ones unfinished. Null entries are
// skipped, and an empty list succeeds.
int FinishControls(const HB_ControlList& controls)
{
    for (HB_Control_Descriptor* control : controls)
        if (control && !control->PostCreate())
            return 0;
    return 1;
}

void DestroyControls(const HB_ControlList& controls)
{
    for (HB_Control_Descriptor* control : controls)
        if (control)
            control->Destroy();
}

bool StandsUpright(XTPBarPosition position)
{
    return position == xtpBarPositionLeft || position == xtpBarPositionRight || position == xtpBarPositionPopup;
}
} // namespace

// --- command bar (the root) ------------------------------------------------------------------

CXTPCommandBar* HB_CommandBar_Descriptor::CreateBar(CXTPCommandBars* commandBars)
{
    return commandBars ? commandBars->Add(Title.c_str(), Position, KitClassOf(barClass)) : nullptr;
}

// Returns 0 on failure. If a control fails, the half-built bar stays held until Destroy or the
// next Setup lets it go.
int HB_CommandBar_Descriptor::Setup(CXTPCommandBars* commandBars)
{
    // A bar still held from an earlier build is let go before the new one is made.
    Forget(bar);
    CXTPCommandBar* made = CreateBar(commandBars);
    if (!made)
        return 0;
    // From here the descriptor has its own reference, which Forget, or the popup bar's own
    // Destroy, gives back.
    Harbor_Base::Hold(bar, made);
    if (barClass == HB_BarClassPopupBar)
        made->InternalRelease(); // a popup bar came with its maker's reference: now the descriptor's
    bar->SetBarID(id);
    // The complement names each bit that is not wanted, so the bar ends up with exactly Flags,
    // whatever its class set by default.
    bar->SetFlags(Flags, ~Flags);
    bar->ShowTextBelowIcons(TextBelow);
    bar->EnableCustomization(Customizable);
    bar->SetShowGripper(ShowGripper);
    for (HB_Control_Descriptor* control : Controls)
        if (control && !control->CreateInBar(bar))
            return 0;
    return 1;
}

int HB_CommandBar_Descriptor::Dock()
{
    return FinishControls(Controls);
}

void HB_CommandBar_Descriptor::Destroy()
{
    // Controls go first, while the bar they stand in still exists.
    DestroyControls(Controls);
    Forget(bar);
}

// --- tool bar and menu bar -------------------------------------------------------------------

int HB_ToolBar_Descriptor::Setup(CXTPCommandBars* commandBars)
{
    if (!HB_CommandBar_Descriptor::Setup(commandBars))
        return 0;
    // The bar's kind follows barClass, not the descriptor's type, so it may be no tool bar; then
    // only its visibility is applied.
    if (auto* toolBar = dynamic_cast<CXTPToolBar*>(bar))
    {
        toolBar->SetCloseable(Closable);
        toolBar->SetVisible(Visible);
        toolBar->SetCustomizeDialogPresent(CustomizeDialogPresent);
        toolBar->ShowExpandButton(ShowExpandButton);
    }
    else if (bar)
        bar->SetVisible(Visible);
    return 1;
}

int HB_ToolBar_Descriptor::Dock()
{
    auto* self = dynamic_cast<CXTPToolBar*>(bar);
    CXTPCommandBars* bars = self ? self->GetCommandBars() : nullptr;
    // The neighbour is looked up among the bars already made, so its Setup has to come before this
    // call. If it is not found or not docked, this bar stays where it was added.
    CXTPToolBar* neighbour = bars && NeighbourID != NoNeighbour ? bars->GetToolBar(NeighbourID) : nullptr;
    // A bar named as its own neighbour stays where it is.
    if (neighbour && neighbour != self && neighbour->GetDockBar())
    {
        // The neighbour's rectangle must be current.
        bars->RecalcFrameLayout();
        RECT rect{};
        neighbour->GetWindowRect(&rect);
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        const bool upright = StandsUpright(neighbour->GetPosition());
        // Top and bottom mean the next row, left and right a place in the same row, so the axes
        // swap for an upright neighbour. A level one at (100,50)-(300,80) gives (100,80)-(300,110)
        // for bottom and (300,50)-(500,80) for right. An upright one at (0,50)-(30,250) gives
        // (30,50)-(60,250) for bottom and (0,250)-(30,450) for right.
        switch (Position)
        {
        case xtpBarPositionTop:
            upright ? OffsetRect(&rect, -width, 0) : OffsetRect(&rect, 0, -height);
            break;
        case xtpBarPositionBottom:
            upright ? OffsetRect(&rect, width, 0) : OffsetRect(&rect, 0, height);
            break;
        case xtpBarPositionLeft:
            upright ? OffsetRect(&rect, 0, -height) : OffsetRect(&rect, -width, 0);
            break;
        case xtpBarPositionRight:
            upright ? OffsetRect(&rect, 0, height) : OffsetRect(&rect, width, 0);
            break;
        default:
            break;
        }
        bars->DockCommandBar(self, &rect, neighbour->GetDockBar());
    }
    return FinishControls(Controls);
}

// --- popup bar -------------------------------------------------------------------------------

HB_PopupBar_Descriptor::~HB_PopupBar_Descriptor()
{
    // Normally let go by Destroy already (the layout's deactivation, or the main window's close,
    // while the kit still stands).
    if (bar)
        bar->InternalRelease();
    bar = nullptr;
}

// Chooses by ToolBarMode and ignores barClass. The maker's reference is dropped in the base Setup
// only for HB_BarClassPopupBar, so barClass must hold that value for the count to balance.
CXTPCommandBar* HB_PopupBar_Descriptor::CreateBar(CXTPCommandBars* commandBars)
{
    if (ToolBarMode)
        return CXTPPopupToolBar::CreatePopupToolBar(commandBars);
    return CXTPPopupBar::CreatePopupBar(commandBars);
}

int HB_PopupBar_Descriptor::Setup(CXTPCommandBars* commandBars)
{
    if (!HB_CommandBar_Descriptor::Setup(commandBars))
        return 0;
    // With tearing off disabled, 0 is passed in place of the bar's id.
    if (auto* popup = dynamic_cast<CXTPPopupBar*>(bar))
        popup->SetTearOffPopup(Title.c_str(), TearOffPopup ? id : 0, TearOffWidth);
    return 1;
}

void HB_PopupBar_Descriptor::Destroy()
{
    DestroyControls(Controls);
    // Not in the command bars' list: only the descriptor's reference goes.
    CXTPCommandBar* popup = bar;
    bar = nullptr;
    if (popup)
        popup->InternalRelease();
}

// --- ribbon ----------------------------------------------------------------------------------

int HB_RibbonBar_Descriptor::Setup(CXTPCommandBars* commandBars)
{
    if (!HB_ToolBar_Descriptor::Setup(commandBars))
        return 0;
    auto* ribbon = dynamic_cast<CXTPRibbonBar*>(bar);
    // Unlike a tool bar, a ribbon descriptor fails when barClass produced another kind of bar,
    // since the tabs have nowhere to go.
    if (!ribbon)
        return 0;
    for (HB_RibbonTab_Descriptor* tabDescriptor : Tabs)
    {
        if (!tabDescriptor)
            continue;
        CXTPRibbonTab* tab = ribbon->AddTab(tabDescriptor->name.c_str());
        if (!tab)
            return 0;
        // Stored without taking a reference through Hold; Destroy clears it before the ribbon
        // drops its tabs.
        tabDescriptor->tab = tab;
        tab->SetID(static_cast<int>(tabDescriptor->id));
        for (HB_RibbonGroup_Descriptor* groupDescriptor : tabDescriptor->Groups)
        {
            if (!groupDescriptor)
                continue;
            CXTPRibbonGroup* group = tab->AddGroup(groupDescriptor->name.c_str());
            if (!group)
                return 0;
            groupDescriptor->group = group;
            group->SetID(static_cast<int>(groupDescriptor->id));
            for (HB_Control_Descriptor* control : groupDescriptor->Controls)
                if (control && !control->CreateInGroup(group))
                    return 0;
            group->ShowOptionButton(groupDescriptor->Options.visible);
            if (CXTPControl* option = group->GetControlGroupOption())
            {
                option->SetTooltip(groupDescriptor->Options.TooltipText.c_str());
                option->SetDescription(groupDescriptor->Options.DescriptionText.c_str());
            }
        }
    }
    if (FrameTheme)
        ribbon->EnableFrameTheme(TRUE);
    return 1;
}

// The order matters: the frame theme is switched off while the ribbon still belongs to its command
// bars, group controls go before their tabs, and the bar is released last. The descriptors are
// walked even when no ribbon was made, so a Setup that failed early can be undone too.
void HB_RibbonBar_Descriptor::Destroy()
{
    auto* ribbon = dynamic_cast<CXTPRibbonBar*>(bar);
    if (FrameTheme && ribbon && ribbon->GetCommandBars())
        ribbon->EnableFrameTheme(FALSE);
    for (HB_RibbonTab_Descriptor* tab : Tabs)
    {
        if (!tab)
            continue;
        for (HB_RibbonGroup_Descriptor* group : tab->Groups)
        {
            if (!group)
                continue;
            DestroyControls(group->Controls);
            group->group = nullptr;
        }
        tab->tab = nullptr;
    }
    if (ribbon)
        ribbon->RemoveAllTabs();
    DestroyControls(Controls);
    Forget(bar);
}
