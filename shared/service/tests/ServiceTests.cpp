/*
 * Tests the service base class without a service control manager: account rules, the dependency
 * list, the process's map and the handling of controls. TestService records which reactions ran
 * and answers pause and continue as the test tells it. Two tables of cases each feed one
 * parameterised test body. ServiceMain is not called, so no status handle exists and state changes
 * are read through CurrentState. The map is shared by the whole process, so tests that fill it
 * empty it again.
 */
#include "service/Service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Shared::Primitives::Service;

namespace
{
class TestService : public Service
{
public:
    explicit TestService(const std::wstring& name, bool* destroyed = nullptr) : m_destroyed(destroyed)
    {
        // The name has to be set before AddToProcess, which uses it as the key.
        m_name = name;
    }
    ~TestService() override
    {
        // Lets a test see the deletion after the object is gone; the flag must outlive the object.
        if (m_destroyed)
            *m_destroyed = true;
    }

    bool pauseAnswer = true;
    bool continueAnswer = true;
    std::vector<std::wstring> calls;

protected:
    bool OnPause() override
    {
        calls.push_back(L"pause");
        return pauseAnswer;
    }
    bool OnContinue() override
    {
        calls.push_back(L"continue");
        return continueAnswer;
    }
    void OnStop() override { calls.push_back(L"stop"); }
    void OnShutdown() override { calls.push_back(L"shutdown"); }

private:
    bool* m_destroyed;
};

struct AccountCase
{
    // Becomes the end of the generated test's name, so it must be unique within the table and made
    // of letters and digits.
    const char* name;
    Service::AccountKind kind;
    const wchar_t* user;
    const wchar_t* password;
    const wchar_t* account;
    const wchar_t* storedPassword;
};

class Account : public testing::TestWithParam<AccountCase>
{
};
} // namespace

TEST_P(Account, FollowsTheKind)
{
    const AccountCase& c = GetParam();
    TestService service(L"account");
    service.SetAccount(c.kind, c.user, c.password);
    EXPECT_EQ(service.Account(), c.kind);
    EXPECT_EQ(service.AccountName(), c.account);
    EXPECT_EQ(service.Password(), c.storedPassword);
}

// The first three rows pass a user, and two of them a password, that the built-in kinds must
// discard. The named users cover both separators: a backslash or an @ keeps the name whole, and
// only a name with neither gets the prefix.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Account,
    testing::Values(
        AccountCase{"LocalSystemEmptiesBoth", Service::LocalSystem, L"bob", L"secret", L"", L""},
        AccountCase{"LocalServiceWithoutPassword", Service::LocalService, L"LocalService", L"secret",
                    L"NT AUTHORITY\\LocalService", L""},
        AccountCase{"NetworkServiceWithoutPassword", Service::NetworkService, L"networkservice", nullptr,
                    L"NT AUTHORITY\\NetworkService", L""},
        AccountCase{"PlainUserOfThisComputer", Service::NamedUser, L"bob", L"secret", L".\\bob", L"secret"},
        AccountCase{"DomainUserKeptWhole", Service::NamedUser, L"CORP\\bob", L"secret", L"CORP\\bob", L"secret"},
        AccountCase{"ThisComputerNamedAlready", Service::NamedUser, L".\\bob", L"", L".\\bob", L""},
        AccountCase{"PrincipalNameKeptWhole", Service::NamedUser, L"bob@corp.example", L"secret",
                    L"bob@corp.example", L"secret"},
        AccountCase{"EmptyUserNamesNoAccount", Service::NamedUser, L"", nullptr, L".\\", L""}),
    [](const testing::TestParamInfo<AccountCase>& info) { return std::string(info.param.name); });

TEST(Dependencies, SortedOnceEachWithoutEmptyNames)
{
    TestService service(L"deps");
    for (const wchar_t* name : {L"b", L"a", L"a", L"", L"RpcSs"})
        service.AddDependency(name);
    // Capitals sort before small letters, so RpcSs leads. The length is 6 for RpcSs with its zero,
    // 4 for a and b with theirs and 1 for the closing zero; without the explicit 11 the string
    // would end at the first zero.
    EXPECT_EQ(service.DependencyList(), std::wstring(L"RpcSs\0a\0b\0\0", 11));
}

TEST(Dependencies, NoneGiveAnEmptyList)
{
    TestService service(L"deps");
    // One character long, not empty: the closing zero is written even when there are no names.
    EXPECT_EQ(service.DependencyList(), std::wstring(1, L'\0'));
}

TEST(Dependencies, AListLongerThanAnyFixedBufferStaysWhole)
{
    TestService service(L"deps");
    std::wstring expected;
    for (int i = 0; i < 200; ++i)
    {
        // Counting from 1000 keeps the numbers at four digits, so sorted order equals insertion
        // order and the expected text can grow alongside.
        const std::wstring name = L"Dependency" + std::to_wstring(1000 + i);
        service.AddDependency(name);
        expected += name + L'\0';
    }
    expected += L'\0';
    // Each entry takes 15 characters with its zero, so 200 of them and the closing zero make 3001.
    EXPECT_GT(expected.size(), 2048u);
    EXPECT_EQ(service.DependencyList(), expected);
}

TEST(ProcessServices, ANameIsServedOnce)
{
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    auto* first = new TestService(L"twice", &firstDestroyed);
    auto* second = new TestService(L"twice", &secondDestroyed);
    EXPECT_TRUE(Service::AddToProcess(first));
    EXPECT_FALSE(Service::AddToProcess(second));
    Service::DeleteAllInProcess();
    EXPECT_TRUE(firstDestroyed);
    // The rejected object still belongs to the test, which hands it to the map below and so gets
    // it deleted.
    EXPECT_FALSE(secondDestroyed);
    // The map is empty again: the name can be taken anew.
    EXPECT_TRUE(Service::AddToProcess(second));
    Service::DeleteAllInProcess();
    EXPECT_TRUE(secondDestroyed);
}

namespace
{
struct ControlCase
{
    const char* name;
    DWORD control;
    bool reactionAnswer;   // what OnPause or OnContinue answers
    DWORD answer;
    // Zero means the state must not change; no service state has that value.
    DWORD state;           // starting from running
    const wchar_t* call;   // the reaction called, or null
};

class Control : public testing::TestWithParam<ControlCase>
{
protected:
    void SetUp() override
    {
        service = new TestService(L"controls");
        // The handler ignores objects outside the map, so the service has to be entered before the
        // first control.
        ASSERT_TRUE(Service::AddToProcess(service));
        // Start as the entry routine does, without a status handle: nothing is reported.
        ASSERT_EQ(Service::ControlHandler(SERVICE_CONTROL_CONTINUE, 0, nullptr, service), DWORD(NO_ERROR));
        service->calls.clear();
    }
    // The map owns the object: this deletes it and frees the name for the next case.
    void TearDown() override { Service::DeleteAllInProcess(); }

    TestService* service = nullptr;
};
} // namespace

TEST_P(Control, AnswersAndChangesTheState)
{
    const ControlCase& c = GetParam();
    service->pauseAnswer = c.reactionAnswer;
    service->continueAnswer = c.reactionAnswer;
    // A continue is tested from the paused state. The row's answer is meant for the continue
    // alone, so the pause that prepares it must be accepted even in the refusing row.
    if (c.control == SERVICE_CONTROL_CONTINUE)
    {
        service->pauseAnswer = true;
        ASSERT_EQ(Service::ControlHandler(SERVICE_CONTROL_PAUSE, 0, nullptr, service), DWORD(NO_ERROR));
        ASSERT_EQ(service->CurrentState(), DWORD(SERVICE_PAUSED));
    }
    // Drops the preparing pause, so that only the reaction to the tested control is compared.
    service->calls.clear();
    const DWORD before = service->CurrentState();

    EXPECT_EQ(Service::ControlHandler(c.control, 0, nullptr, service), c.answer);
    // For the refused continue, state is 0 and before is SERVICE_PAUSED, so the service must still
    // be paused.
    EXPECT_EQ(service->CurrentState(), c.state == 0 ? before : c.state);
    EXPECT_EQ(service->calls, c.call ? std::vector<std::wstring>{c.call} : std::vector<std::wstring>{});
}

// Interrogate and parameter change both take the handler's default branch: no reaction runs and
// the state stays.
INSTANTIATE_TEST_SUITE_P(
    Table, Control,
    testing::Values(
        ControlCase{"StopIsPendingThenOnStop", SERVICE_CONTROL_STOP, true, NO_ERROR, SERVICE_STOP_PENDING, L"stop"},
        ControlCase{"PauseAccepted", SERVICE_CONTROL_PAUSE, true, NO_ERROR, SERVICE_PAUSED, L"pause"},
        ControlCase{"PauseRefusedKeepsTheState", SERVICE_CONTROL_PAUSE, false, NO_ERROR, 0, L"pause"},
        ControlCase{"ContinueAccepted", SERVICE_CONTROL_CONTINUE, true, NO_ERROR, SERVICE_RUNNING, L"continue"},
        ControlCase{"ContinueRefusedStaysPaused", SERVICE_CONTROL_CONTINUE, false, NO_ERROR, 0, L"continue"},
        ControlCase{"InterrogateIsNotImplemented", SERVICE_CONTROL_INTERROGATE, true, ERROR_CALL_NOT_IMPLEMENTED, 0,
                    nullptr},
        ControlCase{"ShutdownIsPendingThenOnShutdown", SERVICE_CONTROL_SHUTDOWN, true, NO_ERROR,
                    SERVICE_STOP_PENDING, L"shutdown"},
        ControlCase{"AnyOtherIsNotImplemented", SERVICE_CONTROL_PARAMCHANGE, true, ERROR_CALL_NOT_IMPLEMENTED, 0,
                    nullptr}),
    [](const testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

TEST(ControlHandler, WithoutAServiceAnswersNotImplemented)
{
    EXPECT_EQ(Service::ControlHandler(SERVICE_CONTROL_STOP, 0, nullptr, nullptr), DWORD(ERROR_CALL_NOT_IMPLEMENTED));
    // A service that has already left the process's map is not touched.
    TestService gone(L"gone");
    // This object was never entered, which looks the same to the handler as one that has left. The
    // empty call list shows that OnStop did not run.
    EXPECT_EQ(Service::ControlHandler(SERVICE_CONTROL_STOP, 0, nullptr, &gone), DWORD(ERROR_CALL_NOT_IMPLEMENTED));
    EXPECT_TRUE(gone.calls.empty());
}
