/*
 * Hands a set of docking-pane settings to the kit's pane manager, one setter call per option, with
 * no mapping or range check on the way.
 */
#include "panes/DockingPaneOptions.h"

#include "ThemeOptions.h"

#include "toolkit/DockingPaneManager.h"

namespace Harbor_Base
{
void ApplyDockingPaneOptions(const HB_DockingPaneOptions& options, CXTPDockingPaneManager& manager)
{
    // The cast keeps the number, so a theme of 3 reaches the kit as 3; the settings' numbering
    // must therefore match the kit's.
    manager.SetTheme(static_cast<int>(options.theme));
    manager.SetClientMargin(options.ClientMargin);
    manager.SetStickyFloatingFrames(options.StickyFloatingFrames ? TRUE : FALSE);
    manager.HideClient(options.HideClient ? TRUE : FALSE);
    manager.UseSplitterTracker(options.UseSplitterTracker ? TRUE : FALSE);
    manager.ShowCaptionMaximizeButton(options.ShowMaximizeButton ? TRUE : FALSE);
    manager.LockSplitters(options.LockSplitters ? TRUE : FALSE);
    manager.SetAlphaDockingContext(options.AlphaDockingContext ? TRUE : FALSE);
    manager.SetShowDockingContextStickers(options.ShowDockingContextStickers ? TRUE : FALSE);
    manager.SetShowContentsWhileDragging(options.ShowContentsWhileDragging ? TRUE : FALSE);
    manager.SetThemedFloatingFrames(options.ThemedFloatingFrames ? TRUE : FALSE);
    manager.SetFloatingFramesOpacity(options.FloatingFramesOpacity);
    // Not folded to TRUE or FALSE like the flags above, so values beyond 0 and 1 stay distinct
    // here.
    manager.EnableKeyboardNavigate(options.KeyboardNavigate);
    manager.SetDefaultPaneOptions(options.DefaultPaneOptions);
    // Unmapped like the theme: renumbering the settings' directions would change what the kit
    // receives.
    manager.SetCaptionDirection(static_cast<int>(options.CaptionDirection));
    manager.SetDockingContextStickerStyle(static_cast<int>(options.DockingContextStickerStyle));
}
} // namespace Harbor_Base
