// Scripted sequences with the remote party.

#include "call_fixture.h"

#include <filesystem>

using namespace calls_test;
using namespace std::chrono_literals;

namespace {

using CallSequence = CallFixture;

// Comparing the whole log shows that the refusal adds these two lines and nothing else. The token,
// file name and device count then show that alice's call went on untouched.
TEST_F(CallSequence, IncomingCallDuringACallIsRefusedAndLeavesTheCallAlone)
{
    write_party(L"alice");
    const std::wstring recording = read(L"Filename");
    ASSERT_FALSE(recording.empty());
    forget();
    const std::string refused = remote->place_incoming("mallory");
    settle();
    // The logged code packs two numbers into one, the second multiplied by 256: 2 + 256 * 21 =
    // 5378.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[error] <UB> Rejecting call from mallory",
                                                     "[info] Call terminated <" + refused + ">. Code " +
                                                         std::to_string(2 + 256 * 21)}));
    EXPECT_TRUE(mgr->in_call());
    EXPECT_EQ(read(L"CallToken"), L"call-1");
    EXPECT_EQ(read(L"Filename"), recording);
    EXPECT_EQ(devices.ended, 0);
    EXPECT_TRUE(std::filesystem::exists(recording));
}

// The old call's end may come before or after the new call is established.
TEST_F(CallSequence, NewPartyDuringACallWhicheverNotificationComesFirst)
{
    // With 0 ms the release of alice's call can arrive before bob's call is established, with 300
    // ms it arrives well after. The late one must not wipe the token and file name, which by then
    // belong to bob's call.
    for (auto release_delay : {0ms, 300ms}) {
        SCOPED_TRACE(release_delay.count());
        write_party(L"");
        remote->set_release_delay(0ms);
        write_party(L"alice");
        const std::wstring old_token = read(L"CallToken");
        // Set once alice's call is up, so that it applies to the release that writing bob causes.
        remote->set_release_delay(release_delay);
        write_party(L"bob");
        // Outlasts the delayed release by 50 ms, 350 ms in the second pass. Checking sooner would
        // miss what a late release does to the new call.
        std::this_thread::sleep_for(release_delay + 50ms);
        settle();
        const std::wstring new_token = read(L"CallToken");
        EXPECT_NE(new_token, old_token);
        EXPECT_FALSE(new_token.empty());
        EXPECT_TRUE(mgr->in_call());
        EXPECT_FALSE(read(L"Filename").empty());
        const auto current = mgr->find_call(librelay::to_utf8(new_token));
        ASSERT_TRUE(current);
        EXPECT_EQ(current->state(), voip::call_state::established);
        EXPECT_FALSE(mgr->find_call(librelay::to_utf8(old_token)));
    }
}

TEST_F(CallSequence, RemoteHangUpEndsTheCall)
{
    write_party(L"carol");
    EXPECT_EQ(read(L"CallToken"), L"call-1");
    EXPECT_EQ(devices.started, 1);
    remote->hang_up("call-1");
    settle();
    EXPECT_EQ(read(L"CallToken"), L"");
    EXPECT_EQ(read(L"Filename"), L"");
    EXPECT_FALSE(mgr->in_call());
    EXPECT_EQ(devices.ended, 1);
    EXPECT_EQ(log.lines().back(), "[info] Call terminated <call-1>. Code " + std::to_string(3 + 256 * 16));
    // No reader holds the file open here, so the end of the call is enough to empty the list.
    EXPECT_TRUE(mgr->recordings().paths().empty());
}

// The devices hear of an end only for a call that was established, so a refusal during setup
// leaves both counters at zero.
TEST_F(CallSequence, RefusedOutgoingCallNeverCountsAsACall)
{
    remote->set_script("dave", {voip::scripted_remote::action::refuse, 10ms, {voip::end_code::refusal, 17}, -1ms});
    write_party(L"dave");
    // Outlasts the 10 ms that the script gives the refusal.
    std::this_thread::sleep_for(30ms);
    settle();
    EXPECT_EQ(log.lines().back(), "[info] Call terminated <call-1>. Code " + std::to_string(4 + 256 * 17));
    EXPECT_FALSE(mgr->in_call());
    EXPECT_EQ(devices.started, 0);
    EXPECT_EQ(devices.ended, 0);
}

TEST_F(CallSequence, IncomingCallsAreAcceptedWhileIdleOrOnlySettingUp)
{
    // An ignored call stays in setup, which does not count as being in a call, so erin is accepted
    // where mallory was refused.
    remote->set_script("slow", {voip::scripted_remote::action::ignore, 0ms, {}, -1ms});
    write_party(L"slow");
    const std::string first = remote->place_incoming("erin");
    settle();
    EXPECT_EQ(read(L"CallToken"), librelay::from_utf8(first).value());
    EXPECT_NE(std::find(log.lines().begin(), log.lines().end(), "[info] Accepting call from erin"), log.lines().end());
    EXPECT_EQ(remote->events().back(), "accepted " + first);
}

TEST_F(CallSequence, OutsideNamesAreLoggedWithoutControlCharacters)
{
    forget();
    write_party(L"bob\n2026-Jan-01 00:00:00 [info] Call established <x>");
    remote->place_incoming("eve\x1b[2K\x08\x08\x08[error] forged");
    settle();
    // The cast to unsigned char matters: bytes from 0x80 up would be negative as plain char and
    // fail the comparison.
    for (const auto& line : log.raw_lines())
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](unsigned char c) { return c < 0x20; })) << line;
    const auto lines = log.lines();
    // The line feed appears as the four characters \x0A, so the forged entry stays inside the one
    // line that reports the name.
    EXPECT_EQ(lines[0], "[info] Trying to make a call with bob\\x0A2026-Jan-01 00:00:00 [info] Call established <x>");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[error] <UB> Rejecting call from eve\\x1B[2K\\x08\\x08\\x08[error] forged"),
              lines.end())
        << ::testing::PrintToString(lines);
}

}  // namespace
