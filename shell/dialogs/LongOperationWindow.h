#pragma once
// The long-operation window a module drives through IHBLongOperationSink: a small modeless
// dialog with a banner above its client area, one text line, a progress bar (marquee or
// percentage) and a Cancel button that calls the module's cancel procedure. Its own thread waits
// out the show delay; showing and closing run on the GUI thread, and while it shows the main
// window is disabled.
//
// The sink may be used from any thread. Its values are kept under a lock; a change reaches the
// controls at once on the GUI thread, else through a message posted to the dialog, so that the
// module's thread never waits for the GUI thread. The last Release waits for the window's thread
// and for the dialog to be gone.
#include "dialogs/SizeablePropertyPage.h"

#include "bus/Handler.h"
#include "thread/Thread.h"

#include "toolkit/MarqueeCtrl.h"

#include <harbor/HBLongOperation.h>

#include <atomic>
#include <string>

namespace Harbor_Base
{
class HB_LongOperation_Window final : public Sizeable_PropertyPage,
                                      public Shared::Primitives::Thread,
                                      public Harbor::StdLib::Handler<HB_LongOperation_Window>,
                                      public IHBLongOperationSink
{
public:
    static constexpr UINT kTemplateId = 147;
    static constexpr UINT kBannerId = 32768;
    static constexpr int kProgressId = 1001;
    static constexpr int kTextId = 1002;
    static constexpr uint32_t kShowProc = 100;
    static constexpr uint32_t kCloseProc = 101;
    static constexpr uint32_t kDefaultDelay = 2000;

    // Count 1, not started; the handler is registered with its two procedures.
    HB_LongOperation_Window();
    ~HB_LongOperation_Window() override;

    uint32_t __cdecl AddRef() override;
    uint32_t __cdecl Release() override;
    HBSTATUS __cdecl Start(const HBLongOperationParams* params) override;
    HBSTATUS __cdecl SetText(const wchar_t* text) override;
    HBSTATUS __cdecl SetPercent(uint32_t percent) override;
    HBSTATUS __cdecl SetMode(uint32_t mode) override;

    // On the GUI thread: closes every dialog still shown (the framework begins to close).
    static void CloseAll() noexcept;

    // The dialog's window while it is shown (any thread).
    HWND ShownWindow() const noexcept { return m_shown.load(std::memory_order_acquire); }

protected:
    uint32_t Run() override;
    BOOL OnInitDialog() override;
    void DoDataExchange() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class Harbor::StdLib::Handler<HB_LongOperation_Window>;

    struct State
    {
        uint32_t mode = HB_LONGOP_MARQUEE;
        uint32_t percent = 0;
        std::wstring text;
    };

    HBSTATUS ShowDialog();  // procedure 100
    HBSTATUS CloseDialog(); // procedure 101
    State Snapshot() const;
    void Changed();
    void Refresh();
    void UpdateLabel(const State& state);
    void HoldMainWindow(HWND main);
    void LetGoOfMainWindow();
    void WaitForThread();
    void PaintBanner();

    std::atomic<uint32_t> m_refs{1};

    // Shared between the module's threads and the GUI thread.
    mutable SRWLOCK m_lock = SRWLOCK_INIT;
    State m_state;
    std::wstring m_caption;
    std::wstring m_cancelText;
    HB_HANDLER_INFO m_cancelAddress{0, 0};
    void* m_cancelArgument = nullptr;
    uint32_t m_showDelay = kDefaultDelay;
    bool m_started = false;

    HANDLE m_wake;                      // wakes the window's thread when it is told to stop
    std::atomic<HWND> m_shown{nullptr}; // written on the GUI thread
    std::atomic<bool> m_refreshPending{false};

    // GUI thread only.
    CXTPMarqueeCtrl m_progress;
    AppFrame::Wnd m_textLine;
    HBITMAP m_banner = nullptr;
    SIZE m_bannerSize{};
    bool m_holdsMainWindow = false;
    State m_shownState;
    bool m_shownMarquee = false;
};

// Installs the windows into the framework (CreateLongOperation, closing).
void InstallLongOperationWindows() noexcept;
} // namespace Harbor_Base
