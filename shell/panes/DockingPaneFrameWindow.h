#pragma once
// What holds a module's window in a docking pane: it subclasses the window and watches it go.
#include "appframe/Wnd.h"

struct HB_DockingPane_Descriptor;

namespace Harbor_Base
{
class HB_DockingPaneFrameWindow final : public AppFrame::Wnd
{
public:
    explicit HB_DockingPaneFrameWindow(HB_DockingPane_Descriptor& pane) noexcept : m_pane(&pane) {}

    HB_DockingPane_Descriptor* Pane() const noexcept { return m_pane; }
    // Stops subclassing and deletes this object; the module's window stays.
    void Release() noexcept;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    ~HB_DockingPaneFrameWindow() override = default;

    HB_DockingPane_Descriptor* m_pane;
};
} // namespace Harbor_Base
