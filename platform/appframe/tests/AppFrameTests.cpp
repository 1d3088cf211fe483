/*
 * Checks which application object, main window and module state a thread sees. The objects live on
 * the test's stack and are read back through statics and free functions. Threads that are joined
 * at once read them too, which separates what the whole process shares from what belongs to one
 * thread. The first and the last test also check the state they start from, so anything left set
 * by an earlier test in the process makes them fail.
 */
#include "appframe/Application.h"
#include "appframe/ModuleState.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
HWND MakeHiddenWindow()
{
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}
} // namespace

TEST(Application, MainWindowIsSeenByEveryThreadButOnlyItsOwnerHasItAsThreadWindow)
{
    EXPECT_EQ(AppFrame::CurrentThreadMainWindow(), nullptr); // no application yet
    AppFrame::Application app;
    EXPECT_EQ(AppFrame::Application::Instance(), &app);
    HWND window = MakeHiddenWindow();
    ASSERT_NE(window, nullptr);
    app.SetMainWindow(window);

    EXPECT_EQ(AppFrame::CurrentThreadMainWindow(), window);
    // Both start as the handle value 1, so a thread that failed to write them could not pass for
    // one that read null.
    HWND fromOther = reinterpret_cast<HWND>(1), threadWindowOfOther = reinterpret_cast<HWND>(1);
    std::thread([&] {
        fromOther = AppFrame::Application::Instance()->MainWindow();
        threadWindowOfOther = AppFrame::CurrentThreadMainWindow();
    }).join();
    EXPECT_EQ(fromOther, window);
    EXPECT_EQ(threadWindowOfOther, nullptr);

    app.SetMainWindow(nullptr);
    EXPECT_EQ(AppFrame::CurrentThreadMainWindow(), nullptr);
    DestroyWindow(window);
}

TEST(Application, NestedObjectHandsBackToThePrevious)
{
    AppFrame::Application outer;
    {
        AppFrame::Application inner;
        EXPECT_EQ(AppFrame::Application::Instance(), &inner);
    }
    EXPECT_EQ(AppFrame::Application::Instance(), &outer);
}

TEST(ModuleState, ScopesNestAndAreLocalToTheirThread)
{
    AppFrame::ModuleState other{nullptr, nullptr}, third{nullptr, nullptr};
    EXPECT_EQ(&AppFrame::CurrentModuleState(), &AppFrame::AppModuleState());
    {
        AppFrame::ModuleStateScope a(other);
        EXPECT_EQ(&AppFrame::CurrentModuleState(), &other);
        {
            AppFrame::ModuleStateScope b(third);
            EXPECT_EQ(&AppFrame::CurrentModuleState(), &third);
        }
        EXPECT_EQ(&AppFrame::CurrentModuleState(), &other);
        AppFrame::ModuleState* seenByOther = nullptr;
        std::thread([&] { seenByOther = &AppFrame::CurrentModuleState(); }).join();
        // A new thread starts at the application's state, although `other` is still in force on
        // this one.
        EXPECT_EQ(seenByOther, &AppFrame::AppModuleState());
    }
    EXPECT_EQ(&AppFrame::CurrentModuleState(), &AppFrame::AppModuleState());
}
