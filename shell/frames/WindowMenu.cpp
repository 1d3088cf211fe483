/*
 * Builds the items of a tab menu: an accepted item becomes a menu entry and a command action under
 * the same id, and the action carries its texts and states. Attach has to come first, since both
 * methods fail without a menu.
 */
#include "frames/WindowMenu.h"

#include "appframe/ModuleState.h"
#include "toolkit/CommandBars.h"
#include "toolkit/ImageManager.h"

namespace Harbor_Base
{
HBSTATUS __cdecl HB_WindowMenu::AddItem(const wchar_t* caption, uint32_t index, HICON icon,
                                        const wchar_t* description, const wchar_t* tooltip, int32_t disabled,
                                        int32_t checked)
{
    // An index beyond the routed range would make an item whose command never reaches the view.
    if (!m_menu || !caption || index > kMaxIndex)
        return HB_FAIL;
    try
    {
        AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
        // Index 0 gives 0x9000 and the highest index, 1024, gives 0x9400, which is also the end of
        // the MDI frame's tab command range.
        const UINT id = kFirstItemId + index;
        if (!AppendMenuW(m_menu, MF_STRING, id, caption))
            return HB_FAIL;
        if (!m_bars)
            return HB_FAIL;
        CXTPControlAction* action = m_bars->GetActions()->Add(static_cast<int>(id));
        if (!action)
            return HB_FAIL;
        if (icon)
            m_bars->GetImageManager()->SetIcon(icon, id);
        action->SetEnabled(disabled == 0);
        if (tooltip)
        {
            action->SetCaption(caption);
            action->SetTooltip(tooltip);
        }
        if (description)
            action->SetDescription(description);
        action->SetEditHint(L"KeyboardTip");
        action->SetChecked(checked);
        return 1; // added
    }
    catch (...)
    {
        // The caller is a module's view, so an exception is turned into a status here instead of
        // crossing into it.
        return HB_FAIL;
    }
}

HBSTATUS __cdecl HB_WindowMenu::AddSeparator()
{
    if (!m_menu)
        return HB_FAIL;
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    return AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr) ? HB_OK : HB_FAIL;
}
} // namespace Harbor_Base
