#pragma once
// What a layout built in the command bars, taken away through its descriptors.
struct HB_AppLayout;

namespace Harbor_Base
{
// Every bar descriptor's Destroy: the controls and bars it built leave the command bars, popup
// bars are released and every kit pointer of the descriptors (bars, tabs, groups, controls) is
// cleared. Run while the command bars still exist: at deactivation and when the main window
// closes. Bars that the descriptors did not build (loaded from a stored state) stay.
void DestroyLayoutBars(HB_AppLayout& layout) noexcept;
} // namespace Harbor_Base
