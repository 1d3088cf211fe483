// Raw windows: the handle map, windows of our own classes, subclassing of foreign windows.
#include "GuiTestSupport.h"

#include "appframe/Wnd.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{
using AppFrame::Wnd;

// Registers the window class during the first call and hands out the same name afterwards, since
// the static's initialiser runs once. The class uses the framework's own procedure, so its windows
// need no subclassing for their messages to reach a Wnd object.
const wchar_t* OwnClass()
{
    static const wchar_t* name = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = AppFrame::FrameworkWindowProc();
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"SplashWindow32";
        RegisterClassExW(&wc);
        return L"SplashWindow32";
    }();
    return name;
}

// Records the messages it gets and how its life ends.
class RecordingWnd : public Wnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the two failure switches act, so even a WM_CREATE that is refused or
        // throws shows up in the list.
        messages.push_back(message);
        // Answering -1 to WM_CREATE makes the system destroy the half-made window and creation
        // return null.
        if (message == WM_CREATE && failCreate)
            return -1;
        if (message == WM_CREATE && throwOnCreate)
            throw std::runtime_error("creation failed");
        // The text pointer belongs to the sender and is good for this call alone, so the string is
        // copied.
        if (message == WM_SETTEXT)
            texts.emplace_back(reinterpret_cast<const wchar_t*>(lParam));
        // wParam tells which icon is set (ICON_BIG or ICON_SMALL). The handle is noted for
        // comparison and not owned.
        if (message == WM_SETICON)
            icons.push_back({wParam, reinterpret_cast<HICON>(lParam)});
        return Wnd::WindowProc(message, wParam, lParam);
    }
    // Counts and does not delete: the recording objects in these tests are locals or temporaries.
    void PostNcDestroy() override { ++postNcDestroyCalls; }

    bool Saw(UINT message) const { return std::find(messages.begin(), messages.end(), message) != messages.end(); }

    std::vector<UINT> messages;
    std::vector<std::wstring> texts;
    std::vector<std::pair<WPARAM, HICON>> icons;
    int postNcDestroyCalls = 0;
    bool failCreate = false;
    bool throwOnCreate = false;
};

TEST(RawWindow, OwnClassReachesTheObjectFromItsFirstMessageAndLeavesTheMapAtItsEnd)
{
    RecordingWnd window;
    ASSERT_TRUE(window.CreateEx(WS_EX_TOOLWINDOW, OwnClass(), L"splash", WS_POPUP, 10, 10, 50, 40, nullptr, nullptr));
    // Kept in a local because m_hWnd is null after destruction, while the map must still be asked
    // about the old handle.
    const HWND handle = window.m_hWnd;
    EXPECT_EQ(Wnd::FromHandlePermanent(handle), &window);
    EXPECT_EQ(AppFrameTest::ClassNameOf(handle), L"SplashWindow32");
    ASSERT_FALSE(window.messages.empty());
    EXPECT_TRUE(window.Saw(WM_NCCREATE));
    EXPECT_TRUE(window.Saw(WM_CREATE));

    EXPECT_TRUE(window.DestroyWindow());
    EXPECT_TRUE(window.Saw(WM_DESTROY));
    // WM_NCDESTROY is the last message a window receives, so anything recorded after it would mean
    // the object was still attached.
    EXPECT_EQ(window.messages.back(), static_cast<UINT>(WM_NCDESTROY));
    EXPECT_EQ(window.postNcDestroyCalls, 1);
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(Wnd::FromHandlePermanent(handle), nullptr);
}

TEST(RawWindow, ForeignClassIsSubclassedAtCreationAndKeepsItsOwnHandling)
{
    RecordingWnd window;
    ASSERT_TRUE(window.CreateEx(0, AppFrameTest::PlainClass(), L"first", WS_OVERLAPPED, 0, 0, 80, 60, nullptr, nullptr));
    // WM_CREATE is sent while the creation call is still running. Seeing it here proves that the
    // object was hooked in during creation and not after it had returned.
    EXPECT_TRUE(window.Saw(WM_CREATE));
    window.SetWindowText(L"second");
    EXPECT_EQ(window.GetWindowText(), L"second"); // the class's own procedure stored it
    // Stops the test before back() is called on an empty vector, which would be undefined.
    ASSERT_FALSE(window.texts.empty());
    EXPECT_EQ(window.texts.back(), L"second");
    window.DestroyWindow();
    EXPECT_EQ(window.postNcDestroyCalls, 1);
}

// However creation fails, the caller sees the same result: false, a null handle and one
// PostNcDestroy call. A class that frees itself in PostNcDestroy depends on that count, since none
// would leak it and two would free it twice.
TEST(RawWindow, FailedCreationRunsPostNcDestroyOnce)
{
    struct Case
    {
        const char* name;
        const wchar_t* className;
        bool failCreate;
        bool throwOnCreate;
    };
    // The first two cases fail with a window already half made. In the third no window ever
    // exists, so no WM_NCDESTROY can arrive and the single call has to come from the creation code
    // itself.
    const Case cases[] = {{"WM_CREATE answers -1", OwnClass(), true, false},
                          {"WindowProc throws in WM_CREATE", OwnClass(), false, true},
                          {"class not registered", L"NoSuchClass", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingWnd window;
        window.failCreate = c.failCreate;
        window.throwOnCreate = c.throwOnCreate;
        // The exception of the second case must be turned into false on the way; if it left
        // CreateEx, the test would fail here.
        EXPECT_FALSE(window.CreateEx(0, c.className, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        EXPECT_EQ(window.postNcDestroyCalls, 1);
        EXPECT_EQ(window.m_hWnd, nullptr);
    }
}

TEST(RawWindow, SubclassedChildShowsTextAndIconChangesAndLetsGoAgain)
{
    const HWND parent = AppFrameTest::MakePlainWindow();
    const HWND child = AppFrameTest::MakePlainWindow(parent, WS_CHILD | WS_VISIBLE);
    const auto original = GetWindowLongPtrW(child, GWLP_WNDPROC);
    RecordingWnd view;
    ASSERT_TRUE(view.SubclassWindow(child));
    // The refused temporary dies at the end of this statement. The lookup that follows shows that
    // neither the attempt nor its destructor disturbed the first owner's entry.
    EXPECT_FALSE(RecordingWnd().SubclassWindow(child)); // one owner per window
    EXPECT_EQ(Wnd::FromHandlePermanent(child), &view);

    SetWindowTextW(child, L"Document 1");
    // A stock system icon is shared, so it is not destroyed at the end.
    const HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    SendMessageW(child, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    // The count is exactly one because any text given at creation was set before the subclassing.
    ASSERT_EQ(view.texts.size(), 1u);
    EXPECT_EQ(view.texts[0], L"Document 1");
    ASSERT_EQ(view.icons.size(), 1u);
    EXPECT_EQ(view.icons[0].first, static_cast<WPARAM>(ICON_BIG));
    EXPECT_EQ(view.icons[0].second, icon);
    EXPECT_EQ(view.GetWindowText(), L"Document 1");

    EXPECT_EQ(view.UnsubclassWindow(), child);
    EXPECT_EQ(GetWindowLongPtrW(child, GWLP_WNDPROC), original);
    EXPECT_EQ(Wnd::FromHandlePermanent(child), nullptr);
    SetWindowTextW(child, L"unseen");
    EXPECT_EQ(view.texts.size(), 1u);
    // Takes the child along, as destroying a window destroys its children.
    DestroyWindow(parent);
}

// A window procedure has no object to keep state in, so the procedure to forward to and the call
// count are globals.
WNDPROC g_before = nullptr;
int g_outerCalls = 0;
LRESULT CALLBACK OuterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++g_outerCalls;
    return CallWindowProcW(g_before, window, message, wParam, lParam);
}

// The outer procedure holds a pointer to the framework's one. Putting the class's procedure back
// at release would cut the outer one off, so the framework's procedure has to stay in the chain
// and pass messages through without an owner.
TEST(RawWindow, LettingGoUnderAnotherSubclassKeepsTheChainWhole)
{
    const HWND window = AppFrameTest::MakePlainWindow();
    RecordingWnd view;
    ASSERT_TRUE(view.SubclassWindow(window));
    // SetWindowLongPtrW returns the procedure it replaces, here the framework's, which OuterProc
    // then calls.
    g_before = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OuterProc)));
    view.UnsubclassWindow();
    SetWindowTextW(window, L"still stored");
    EXPECT_GT(g_outerCalls, 0);
    EXPECT_TRUE(view.texts.empty());
    wchar_t text[32] = {};
    GetWindowTextW(window, text, 32);
    EXPECT_STREQ(text, L"still stored"); // reached the class's own procedure through ours
    // A new owner takes the window back over from the pass-through.
    RecordingWnd again;
    ASSERT_TRUE(again.SubclassWindow(window));
    SetWindowTextW(window, L"seen again");
    // Exactly one: had taking over put the framework's procedure into the chain a second time, the
    // text could be recorded twice.
    ASSERT_EQ(again.texts.size(), 1u);
    DestroyWindow(window);
    EXPECT_EQ(again.postNcDestroyCalls, 1);
}

// Deletes itself from its own WM_DESTROY, as a document view may.
class SelfDeleting : public Wnd
{
public:
    explicit SelfDeleting(bool& deleted) : m_deleted(deleted) {}
    ~SelfDeleting() override { m_deleted = true; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DESTROY)
        {
            // Letting go comes before the delete because destroying an attached object destroys
            // its window, and this window is already being destroyed. After the delete no member
            // and no base handling may be touched, hence the plain return.
            UnsubclassWindow();
            delete this;
            return 0;
        }
        return Wnd::WindowProc(message, wParam, lParam);
    }

private:
    bool& m_deleted;
};

TEST(RawWindow, ObjectDeletedInItsOwnDestroyIsTouchedNoMore)
{
    const HWND parent = AppFrameTest::MakePlainWindow();
    const HWND child = AppFrameTest::MakePlainWindow(parent, WS_CHILD);
    bool deleted = false;
    auto* view = new SelfDeleting(deleted);
    ASSERT_TRUE(view->SubclassWindow(child));
    // The child gets WM_DESTROY through its parent and afterwards still WM_NCDESTROY, which
    // arrives when the object no longer exists.
    DestroyWindow(parent);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(Wnd::FromHandlePermanent(child), nullptr);
}

TEST(RawWindow, DestroyingTheObjectDestroysItsWindow)
{
    HWND handle = nullptr;
    {
        RecordingWnd window;
        ASSERT_TRUE(window.CreateEx(0, OwnClass(), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        // Copied out because the object is gone when the checks run. No DestroyWindow call is
        // made, so the destructor alone must end the window.
        handle = window.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(Wnd::FromHandlePermanent(handle), nullptr);
}
} // namespace
