/*
 * Runs whole calls through the manager without sound hardware or a network. The fixture joins a pc
 * endpoint on the fake sound backend to an h323 endpoint on a scripted remote, with routes in both
 * directions. Calls move on in the background, so a test starts something, lets both sides settle,
 * and then compares the notes that test_manager took with the events of the remote. Delays set in
 * a script need a sleep of their own before settling.
 */
#include "voip/fake_sound.h"
#include "voip/manager.h"
#include "voip/scripted_remote.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace voip;
using namespace std::chrono_literals;

namespace {

// Answers true to both prompts, so calls go ahead without a user.
class test_pc : public pcss_endpoint
{
public:
    using pcss_endpoint::pcss_endpoint;
    bool show_incoming(pcss_connection&) override { return true; }
    bool show_outgoing(pcss_connection&) override { return true; }
};

// Records the notifications; refuses incoming calls while `refuse` is set.
class test_manager : public manager
{
public:
    // Shut down here, while the overrides and the notes still exist. In the base destructor they
    // would already be gone, and a late notification could not reach them.
    ~test_manager() override { shut_down(); }
    answer answer_incoming_call(connection&, const std::string& caller) override
    {
        add("answer " + caller);
        return refuse ? answer::refuse : answer::now;
    }
    void call_established(call& c) override { add("established " + c.token()); }
    void call_cleared(call& c) override
    {
        // A slow handler shows whether a waiting clear-all returns before every report.
        std::this_thread::sleep_for(cleared_delay);
        add("cleared " + c.token() + " " + std::to_string(c.reason().value()));
    }

    // Returns a copy taken under the lock, so a test can compare it while notifications still come
    // in.
    std::vector<std::string> seen() const
    {
        std::lock_guard lock(m);
        return notes;
    }
    bool refuse = false;
    std::chrono::milliseconds cleared_delay{0};

private:
    void add(std::string s)
    {
        std::lock_guard lock(m);
        notes.push_back(std::move(s));
    }
    mutable std::mutex m;
    std::vector<std::string> notes;
};

// The order of the members matters. They are destroyed from the bottom up, so the manager goes
// first, while the remote and the fake backend are still there for its last calls.
struct CallTest : ::testing::Test
{
    CallTest()
    {
        mgr.add_route_entry("pc:.* = h323:<da>");
        mgr.add_route_entry("h323:.* = pc:<da>");
        pc = &mgr.create_endpoint<test_pc>("pc");
        mgr.create_endpoint<remote_endpoint>("h323", remote);
    }
    void settle()
    {
        // Work on one side can give the other something new to do, so one wait for each would not
        // be enough.
        for (int i = 0; i < 3; ++i) {
            remote->wait_idle();
            mgr.wait_idle();
        }
    }
    std::shared_ptr<fake_sound_backend> sound =
        std::make_shared<fake_sound_backend>(std::vector<std::string>{"Out A", "Out B"}, std::vector<std::string>{"In A"});
    scoped_sound_backend installed{sound};
    std::shared_ptr<scripted_remote> remote = std::make_shared<scripted_remote>();
    test_manager mgr;
    test_pc* pc = nullptr;
};

TEST_F(CallTest, OutgoingCallAnsweredRecordedAndCleared)
{
    pc->set_sound_channel_play_device("Out B");
    pc->set_sound_channel_record_device("In A");
    // The two directions get different values, 100 from the microphone and -30 from the remote, so
    // that their sum in the recording shows both were mixed in.
    sound->set_recorded_sample(100);
    remote->set_audio_sample(-30);
    const auto token = mgr.setup_call("pc:*", "h323:bob");
    ASSERT_FALSE(token.empty());
    settle();
    EXPECT_EQ(remote->events(), std::vector<std::string>{"dial bob"});
    ASSERT_EQ(mgr.seen(), std::vector<std::string>{"established " + token});

    const auto path = (std::filesystem::temp_directory_path() / L"voip-call.wav").wstring();
    ASSERT_TRUE(mgr.start_recording(token, path, {}));
    EXPECT_TRUE(mgr.is_recording(token));
    // A second recording of the same call is refused while the first one runs.
    EXPECT_FALSE(mgr.start_recording(token, path + L"2", {true, ""}));
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(mgr.clear_call(token, {}));
    settle();
    EXPECT_EQ(mgr.seen().back(), "cleared " + token + " 0");
    EXPECT_EQ(mgr.call_count(), 0u);
    // The token is no longer known once the call has been cleared.
    EXPECT_FALSE(mgr.clear_call(token, {}));

    const auto f = voip::testing::wav_file::read(path);
    EXPECT_TRUE(f.consistent());
    EXPECT_GT(f.samples.size(), 0u);
    // The recording holds whole frames of 160 samples, 20 ms each at 8000 Hz.
    EXPECT_EQ(f.samples.size() % 160, 0u);
    // 100 + -30 = 70 in every sample; a frame with one side missing would show 100 or -30.
    for (auto s : f.samples)
        ASSERT_EQ(s, 70);
    std::filesystem::remove(path);

    // The call's sound went through the devices chosen when it was made.
    bool played_on_b = false, recorded_on_a = false;
    for (const auto& ch : sound->channels()) {
        played_on_b |= ch.device == "Out B" && ch.direction == sound_direction::player && !ch.written.empty();
        recorded_on_a |= ch.device == "In A" && ch.bytes_read > 0;
        EXPECT_EQ(ch.buffer_count, 2u);
        // Clearing the call must also have closed its sound channels.
        EXPECT_FALSE(ch.open);
    }
    EXPECT_TRUE(played_on_b);
    EXPECT_TRUE(recorded_on_a);
}

TEST_F(CallTest, RemoteRefusalAndHangUpCarryTheirReasons)
{
    // Carol refuses at once with cause 21. Dave answers at once and hangs up 50 ms later, which
    // the sleep of 150 ms below leaves time for.
    remote->set_script("carol", {scripted_remote::action::refuse, 0ms, {end_code::refusal, 21}, -1ms});
    remote->set_script("dave", {scripted_remote::action::answer, 0ms, {}, 50ms});
    const auto refused = mgr.setup_call("pc:*", "h323:carol");
    settle();
    const auto hung = mgr.setup_call("pc:*", "h323:dave");
    std::this_thread::sleep_for(150ms);
    settle();
    // The value of a reason is its code plus 256 times its cause: refusal with 21 gives 4 + 5376 =
    // 5380, and the hang-up gives 3 + 4096 = 4099. The refused call has no "established" note.
    EXPECT_EQ(mgr.seen(), (std::vector<std::string>{"cleared " + refused + " " + std::to_string(4 + 256 * 21),
                                                     "established " + hung,
                                                     "cleared " + hung + " " + std::to_string(3 + 256 * 16)}));
    EXPECT_FALSE(mgr.start_recording(refused, L"x.wav", {}));
}

TEST_F(CallTest, IncomingCallsAnsweredOrRefused)
{
    const auto in = remote->place_incoming("alice");
    ASSERT_FALSE(in.empty());
    settle();
    // Changed only after settling, so that the first call has been answered before the switch.
    mgr.refuse = true;
    const auto second = remote->place_incoming("mallory");
    settle();
    EXPECT_EQ(mgr.seen(), (std::vector<std::string>{"answer alice", "established " + in, "answer mallory",
                                                     "cleared " + second + " " + std::to_string(2 + 256 * 21)}));
    // Refusing the second caller must leave the first call up.
    EXPECT_EQ(mgr.find_call(in)->state(), call_state::established);
    const auto ev = remote->events();
    EXPECT_EQ(ev.front(), "accepted " + in);
}

TEST_F(CallTest, ClearAllWaitsForLateAcknowledgements)
{
    // The remote confirms late and the handler below is slow as well, so a clear-all that returned
    // too early would find fewer than two reports.
    remote->set_release_delay(100ms);
    mgr.cleared_delay = 30ms;
    const auto a = mgr.setup_call("pc:*", "h323:a");
    const auto b = mgr.setup_call("pc:*", "h323:b");
    settle();
    // No settle follows: the waiting form alone has to guarantee that both calls are gone and
    // reported.
    mgr.clear_all_calls({}, true);
    EXPECT_EQ(mgr.call_count(), 0u);
    const auto seen = mgr.seen();
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](auto& s) { return s.rfind("cleared", 0) == 0; }), 2);
}

TEST_F(CallTest, UnknownPartiesAndStoppedListener)
{
    // No endpoint has the prefix "sip", so not even a token is given out.
    EXPECT_EQ(mgr.setup_call("sip:x", "h323:bob"), "");
    test_manager unrouted;
    unrouted.create_endpoint<test_pc>("pc");
    const auto t = unrouted.setup_call("pc:*", "h323:bob");
    unrouted.wait_idle();
    // Here the calling endpoint exists but no route does, and the failure arrives as a cleared
    // report with reason 7.
    EXPECT_EQ(unrouted.seen(), std::vector<std::string>{"cleared " + t + " 7"});
    auto& h323 = static_cast<remote_endpoint&>(*mgr.find_endpoint("h323"));
    // Without a listener the remote cannot place a call, and its token is empty.
    h323.remove_listener(nullptr);
    EXPECT_EQ(remote->place_incoming("alice"), "");
}

}  // namespace
