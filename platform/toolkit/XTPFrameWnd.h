#pragma once
// The kit's frames: framework frames that carry command bars. InitCommandBars makes the
// CXTPCommandBars object (owned by the frame); the bars' keyboard shortcuts run through the
// frame's PreTranslateMessage, their idle updates through the frame's update sources.
#include "appframe/FrameWnd.h"
#include "appframe/MDIFrameWnd.h"

class CXTPCommandBars;

// How a frame makes, ends and asks its command bars (the kit's run-time class of them).
struct CXTPCommandBarsClass
{
    CXTPCommandBars* (*create)(HWND site);
    void (*destroy)(CXTPCommandBars* bars);
    // Keyboard shortcuts: TRUE when the message was used up. May be null.
    BOOL (*preTranslateMessage)(CXTPCommandBars* bars, MSG* message);
};

// The class InitCommandBars uses when given none (the toolkit's CXTPCommandBars).
const CXTPCommandBarsClass* XTPDefaultCommandBarsClass() noexcept;

namespace XTPDetail
{
// The command bars a frame carries, for both frame kinds.
class FrameCommandBars
{
public:
    FrameCommandBars() noexcept = default;
    ~FrameCommandBars();
    FrameCommandBars(const FrameCommandBars&) = delete;
    FrameCommandBars& operator=(const FrameCommandBars&) = delete;

    BOOL Init(HWND site, const CXTPCommandBarsClass* cls);
    void Release();
    CXTPCommandBars* Get() const noexcept { return m_bars; }
    BOOL PreTranslate(MSG* message) const;

private:
    CXTPCommandBars* m_bars = nullptr;
    const CXTPCommandBarsClass* m_class = nullptr;
};
} // namespace XTPDetail

template <class Frame>
class CXTPFrameWndBase : public Frame
{
public:
    // Makes the command bars (once; TRUE when they exist). The frame's window must exist.
    BOOL InitCommandBars(const CXTPCommandBarsClass* cls = nullptr)
    {
        return m_commandBars.Init(this->m_hWnd, cls ? cls : XTPDefaultCommandBarsClass());
    }
    CXTPCommandBars* GetCommandBars() const noexcept { return m_commandBars.Get(); }

    BOOL PreTranslateMessage(MSG* message) override
    {
        return m_commandBars.PreTranslate(message) || Frame::PreTranslateMessage(message);
    }

private:
    // Ends the bars with the frame object (frames delete themselves after their window).
    XTPDetail::FrameCommandBars m_commandBars;
};

class CXTPFrameWnd : public CXTPFrameWndBase<AppFrame::FrameWnd>
{
};

class CXTPMDIFrameWnd : public CXTPFrameWndBase<AppFrame::MDIFrameWnd>
{
};
