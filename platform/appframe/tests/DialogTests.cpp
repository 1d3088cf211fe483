// Dialogs: the owner is disabled while a modal one runs; they answer the code they were ended
// with. Template dialogs: their controls come from the resource, their keys work as in any
// system dialog, a quit message ends them and still reaches the loop outside.
#include "GuiTestSupport.h"

#include "appframe/Dialog.h"
#include "appframe/FrameWnd.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Posted from OnInitDialog, so it is handled once a loop fetches messages: by then the dialog is
// up and the owner's state can be read.
constexpr UINT kAct = WM_APP + 1;

// A dialog without a template that ends itself in the way the test chose. OnInitDialog makes its
// one button and posts kAct; WindowProc then notes whether the owner is enabled and carries out
// the action.
class ScriptedDialog final : public AppFrame::Dialog
{
public:
    enum class Action
    {
        PressOk,
        Close,
        End
    };
    ScriptedDialog(AppFrame::Wnd* owner, Action action) : Dialog(L"Scripted", SIZE{200, 80}, owner), m_action(action) {}

    BOOL OnInitDialog() override
    {
        // For a child window the menu argument is the control's id, so a click arrives at the
        // dialog as the command IDOK.
        button = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 10, 80, 24, m_hWnd,
                                 reinterpret_cast<HMENU>(IDOK), GetModuleHandleW(nullptr), nullptr);
        PostMessage(kAct);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kAct)
        {
            // Read before the action, because ending the dialog enables the owner again. Without
            // an owner handle the answer is TRUE, which the test would report as a failure.
            ownerEnabledWhileModal = m_ownerWindow ? IsWindowEnabled(m_ownerWindow) : TRUE;
            switch (m_action)
            {
            // BM_CLICK makes the button notify its parent as a real click does, so this covers the
            // path from the command to the answer and does not call EndDialog directly.
            case Action::PressOk:
                ::SendMessageW(button, BM_CLICK, 0, 0);
                break;
            case Action::Close:
                SendMessage(WM_CLOSE);
                break;
            case Action::End:
                // 7 differs from IDOK (1) and IDCANCEL (2), so it can come out of DoModal only if
                // the code is passed through.
                EndDialog(7);
                break;
            }
            return 0;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }

    HWND m_ownerWindow = nullptr;
    HWND button = nullptr;
    BOOL ownerEnabledWhileModal = TRUE;

private:
    Action m_action;
};

// The empty override keeps the frame from deleting itself after its window: the tests hold it on
// the stack.
class KeptFrame final : public AppFrame::FrameWnd
{
public:
    void PostNcDestroy() override {}
};

TEST(Dialog, ModalDialogDisablesItsOwnerAndAnswersHowItEnded)
{
    KeptFrame owner;
    ASSERT_TRUE(owner.Create(nullptr, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    struct Case
    {
        const char* name;
        ScriptedDialog::Action action;
        INT_PTR answer;
    };
    const Case cases[] = {{"OK button", ScriptedDialog::Action::PressOk, IDOK},
                          {"closed", ScriptedDialog::Action::Close, IDCANCEL},
                          {"ended with a code", ScriptedDialog::Action::End, 7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedDialog dialog(&owner, c.action);
        // The raw handle is handed over before DoModal, since the dialog looks at it while DoModal
        // is still running.
        dialog.m_ownerWindow = owner.m_hWnd;
        EXPECT_EQ(dialog.DoModal(), c.answer);
        EXPECT_FALSE(dialog.ownerEnabledWhileModal);
        EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
        EXPECT_EQ(dialog.m_hWnd, nullptr);
    }
    owner.DestroyWindow();
    // The wx side of a frame outlives its window until idle time, so the pending work runs before
    // the failed checks are counted.
    AppFrameTest::PumpPending();
    EXPECT_EQ(AppFrameTest::FailedChecks(), 0);
}

// These ids must agree with the dialog template in the test program's resources, whose label reads
// "Label".
constexpr UINT kTemplate = 300, kLabel = 1000, kEdit = 1001;

// Counts the WM_SETTEXT messages that reach the object, which shows that binding routes the
// control's messages through WindowProc.
class RecordingEdit final : public AppFrame::Wnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETTEXT)
            ++texts;
        return Wnd::WindowProc(message, wParam, lParam);
    }
    int texts = 0;
};

// A template dialog that records its initialisation and, once its loop runs, does what the test
// asks.
class TemplateDialog final : public AppFrame::Dialog
{
public:
    using Act = std::function<void(TemplateDialog&)>;
    TemplateDialog(AppFrame::Wnd* owner, Act act) : Dialog(kTemplate, owner), m_act(std::move(act)) {}

    BOOL OnInitDialog() override
    {
        // The edit must be bound by the time this returns: the text set below is the WM_SETTEXT
        // that the edit object has to count.
        const BOOL answer = Dialog::OnInitDialog();
        wchar_t text[32] = L"";
        ::GetWindowTextW(GetDlgItem(kLabel), text, 32);
        labelAtInit = text;
        ::SetWindowTextW(GetDlgItem(kEdit), L"typed");
        PostMessage(kAct);
        return answer;
    }
    void DoDataExchange() override { bound = BindControl(kEdit, edit); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kAct)
        {
            ownerEnabledWhileModal = owner ? IsWindowEnabled(owner) : TRUE;
            m_act(*this);
            return 0;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }

    // Set by the test after construction; while it is null, ownerEnabledWhileModal stays TRUE and
    // says nothing.
    HWND owner = nullptr;
    std::wstring labelAtInit;
    BOOL bound = FALSE;
    BOOL ownerEnabledWhileModal = TRUE;
    RecordingEdit edit;

private:
    Act m_act;
};

// Posts the key instead of sending it, so that it passes through the dialog's message loop, where
// Enter and Escape get their dialog meaning. The key-up value 0xC0000001 is a repeat count of 1
// with bits 30 and 31 set: the key was down and is being released.
void PostKey(HWND window, UINT key)
{
    ::PostMessageW(window, WM_KEYDOWN, key, 1);
    ::PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

TEST(TemplateDialog, RunsModallyFromItsResourceAndAnswersHowItEnded)
{
    KeptFrame owner;
    ASSERT_TRUE(owner.Create(nullptr, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    struct Case
    {
        const char* name;
        TemplateDialog::Act act;
        INT_PTR answer;
    };
    const Case cases[] = {
        {"OK button", [](TemplateDialog& d) { ::SendMessageW(d.GetDlgItem(IDOK), BM_CLICK, 0, 0); }, IDOK},
        {"Enter in the edit: the default button", [](TemplateDialog& d) { PostKey(d.edit.m_hWnd, VK_RETURN); }, IDOK},
        {"Escape in the edit", [](TemplateDialog& d) { PostKey(d.edit.m_hWnd, VK_ESCAPE); }, IDCANCEL},
        {"closed", [](TemplateDialog& d) { d.SendMessage(WM_CLOSE); }, IDCANCEL},
        {"ended with a code", [](TemplateDialog& d) { d.EndDialog(7); }, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemplateDialog dialog(&owner, c.act);
        dialog.owner = owner.m_hWnd;
        EXPECT_EQ(dialog.DoModal(), c.answer);
        EXPECT_EQ(dialog.labelAtInit, L"Label");
        EXPECT_TRUE(dialog.bound);
        EXPECT_GE(dialog.edit.texts, 1) << "the bound control's messages reach its object";
        EXPECT_FALSE(dialog.ownerEnabledWhileModal);
        EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
        EXPECT_EQ(dialog.m_hWnd, nullptr);
        // The edit is a member and outlives its window, so it too must have let go of its handle.
        EXPECT_EQ(dialog.edit.m_hWnd, nullptr);
    }
    owner.DestroyWindow();
    AppFrameTest::PumpPending();
}

// The modal loop takes the quit message, ends the dialog as if cancelled and posts the message
// again with its code, so that an outer loop ends as well.
TEST(TemplateDialog, AQuitMessageEndsItAndReachesTheLoopOutside)
{
    TemplateDialog dialog(nullptr, [](TemplateDialog&) { PostQuitMessage(5); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    MSG message;
    // Taking the message out of the queue also keeps it from ending the loops of later tests on
    // this thread.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 5u);
}

TEST(TemplateDialog, ModelessDialogIsOwnedByItsParentAndGoesWithDestroyWindow)
{
    KeptFrame owner;
    ASSERT_TRUE(owner.Create(nullptr, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    // The constructor gets no owner here; the window to be owned by is given to Create as a
    // handle.
    TemplateDialog dialog(nullptr, [](TemplateDialog&) {});
    ASSERT_TRUE(dialog.Create(0, owner.m_hWnd));
    EXPECT_FALSE(dialog.IsModal());
    EXPECT_EQ(AppFrameTest::ClassNameOf(dialog.m_hWnd), L"#32770");
    // GW_OWNER is asked because a dialog that is no child window has an owner, not a parent in
    // whose area it lies.
    EXPECT_EQ(GetWindow(dialog.m_hWnd, GW_OWNER), owner.m_hWnd);
    EXPECT_EQ(AppFrame::Wnd::FromHandlePermanent(dialog.m_hWnd), &dialog);
    EXPECT_EQ(dialog.labelAtInit, L"Label");
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd)) << "a modeless dialog leaves its owner alone";
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    owner.DestroyWindow();
    AppFrameTest::PumpPending();
    EXPECT_EQ(AppFrameTest::FailedChecks(), 0);
}

TEST(TemplateDialog, MissingTemplateMakesNoDialog)
{
    struct Missing final : AppFrame::Dialog
    {
        Missing() : Dialog(UINT(4711)) {}
    } dialog;
    // -1 tells a dialog that could not be made from one that was cancelled, which answers IDCANCEL
    // (2).
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.Create());
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}
} // namespace
