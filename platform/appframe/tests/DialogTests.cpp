// Modal dialogs: the owner is disabled while they run; they answer the code they were ended with.
#include "GuiTestSupport.h"

#include "appframe/Dialog.h"
#include "appframe/FrameWnd.h"

#include <gtest/gtest.h>

namespace
{
constexpr UINT kAct = WM_APP + 1;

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
        button = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 10, 80, 24, m_hWnd,
                                 reinterpret_cast<HMENU>(IDOK), GetModuleHandleW(nullptr), nullptr);
        PostMessage(kAct);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kAct)
        {
            ownerEnabledWhileModal = m_ownerWindow ? IsWindowEnabled(m_ownerWindow) : TRUE;
            switch (m_action)
            {
            case Action::PressOk:
                ::SendMessageW(button, BM_CLICK, 0, 0);
                break;
            case Action::Close:
                SendMessage(WM_CLOSE);
                break;
            case Action::End:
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
        dialog.m_ownerWindow = owner.m_hWnd;
        EXPECT_EQ(dialog.DoModal(), c.answer);
        EXPECT_FALSE(dialog.ownerEnabledWhileModal);
        EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
        EXPECT_EQ(dialog.m_hWnd, nullptr);
    }
    owner.DestroyWindow();
    AppFrameTest::PumpPending();
    EXPECT_EQ(AppFrameTest::FailedChecks(), 0);
}
} // namespace
