#pragma once
// The framework window behind a frame object, as the window classes see it (no wx here).
#include <windows.h>

namespace AppFrame::Detail
{
class NativeWindow
{
public:
    // The framework's own handling of a message (what the frame does without its owner object).
    virtual LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The owner routed this command already and nobody handled it: the framework's command event
    // that the default handling raises for it must not be routed a second time.
    virtual void NoteRoutedCommand(UINT id) noexcept = 0;
    // The owner object is going; the window (if any) is being destroyed or left alone.
    virtual void OwnerGone() noexcept = 0;
    // The wx window (a wxWindow*), for the bridge.
    virtual void* WxWindow() noexcept = 0;

protected:
    ~NativeWindow() = default;
};
} // namespace AppFrame::Detail
