// The call state against writes to "H323/Party": operations ordered, variables and log lines.

#include "call_fixture.h"

using namespace calls_test;
using namespace std::chrono_literals;

namespace {

enum class start { idle, setting_up, in_call };

struct row
{
    const char* name;
    start state;
    librelay::variable::value write;
    std::vector<std::string> operations;
    std::vector<std::string> log;
    const wchar_t* token_after;
    bool in_call_after;
    int ended_after;
};

struct CallStateTest : CallFixture
{
    void enter(start s)
    {
        remote->set_script("slow", {voip::scripted_remote::action::ignore, 0ms, {}, -1ms});
        if (s == start::in_call)
            write_party(L"alice");
        else if (s == start::setting_up)
            write_party(L"slow");
        forget();
    }
};

TEST_F(CallStateTest, WritesToParty)
{
    using V = librelay::variable::value;
    const V bob = librelay::make_value(L"bob"), empty = librelay::make_value(L""),
            number = librelay::make_value(std::int32_t(5));
    const std::string cancel = "[error] <UB> Trying to cancel a call, that was not started.",
                      clear_all = "[error] <UB> Clearing all calls...", wrong = "[error] <UB> Incorrect value type!";
    const row rows[] = {
        {"idle, party", start::idle, bob, {"setup pc:* h323:bob", "record call-1"},
         {"[info] Trying to make a call with bob", "[info] Call established <call-1>"}, L"call-1", true, 0},
        {"idle, empty", start::idle, empty, {"clear all"}, {cancel, clear_all}, L"", false, 0},
        {"idle, number", start::idle, number, {"clear all"}, {wrong, clear_all}, L"", false, 0},
        {"in call, new party", start::in_call, bob,
         {"clear call-1", "setup pc:* h323:bob", "stop recording call-1", "record call-2"},
         {"[info] Trying to clear call <call-1>", "[info] Trying to make a call with bob",
          "[info] Call terminated <call-1>. Code 0", "[info] Call established <call-2>"},
         L"call-2", true, 1},
        {"in call, empty", start::in_call, empty, {"clear call-1", "stop recording call-1"},
         {"[info] Trying to clear call <call-1>", "[info] Call terminated <call-1>. Code 0"}, L"", false, 1},
        {"in call, number", start::in_call, number, {"clear all", "stop recording call-1"},
         {wrong, clear_all, "[info] Call terminated <call-1>. Code 0"}, L"", false, 1},
        {"setting up, empty", start::setting_up, empty, {"clear all"},
         {cancel, clear_all, "[info] Call terminated <call-1>. Code 0"}, L"", false, 0},
        {"setting up, party", start::setting_up, bob, {"setup pc:* h323:bob", "record call-2"},
         {"[info] Trying to make a call with bob", "[info] Call established <call-2>"}, L"call-2", true, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh manager per row, so that tokens count from one.
        mgr.reset();
        mgr = std::make_unique<h323_iax2::internal::manager>(devices, remote = std::make_shared<voip::scripted_remote>());
        mgr->observe_operations([this](const std::string& op) {
            std::lock_guard lock(ops_mutex);
            ops.push_back(op);
        });
        devices.ended = 0;
        enter(r.state);
        write_party(r.write);
        EXPECT_EQ(operations(), r.operations);
        EXPECT_EQ(log.lines(), r.log);
        EXPECT_EQ(read(L"CallToken"), r.token_after);
        EXPECT_EQ(mgr->in_call(), r.in_call_after);
        EXPECT_EQ(read(L"Filename").empty(), !r.in_call_after);
        EXPECT_EQ(devices.ended, r.ended_after);
    }
}

TEST_F(CallStateTest, ConstructionLogsAndIntroducesTheVariables)
{
    mgr.reset();
    log.clear();
    mgr = std::make_unique<h323_iax2::internal::manager>(devices, remote);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "[info] ---------------------------", "[info] Initializing VoIP subsystem",
                               "[info] ---------------------------", "[info]  Media formats supported:",
                               "[info]  - PCM-16", "[info]  Initializing control layer", "[info]  VoIP subsystem initialized"}));
    const std::pair<const wchar_t*, unsigned> vars[] = {{L"H323/Party", 1}, {L"CallToken", 3}, {L"Filename", 3}};
    for (const auto& [name, restrictions] : vars) {
        auto v = librelay::variable::find(name);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->restrictions(), restrictions);
        EXPECT_EQ(v->visibility(), 1u);
        EXPECT_EQ(*librelay::text_of(v->get_value()), L"");
    }
    EXPECT_EQ(mgr->route("pc:*", "bob"), "h323:bob");
    EXPECT_EQ(mgr->route("h323:alice", "*"), "pc:*");
    const auto s = mgr->silence_detection_params();
    EXPECT_EQ(s.detection, voip::silence_detection::mode::none);
    EXPECT_EQ(std::tie(s.threshold, s.signal_deadband, s.silence_deadband, s.adaptive_period),
              std::make_tuple(0u, 10u, 400u, 600u));
    EXPECT_EQ(mgr->audio_jitter_delay(), std::make_pair(50u, 250u));
}

TEST_F(CallStateTest, DestructionEliminatesTheVariablesAndStopsListening)
{
    auto party = librelay::variable::find(L"H323/Party");
    write_party(L"alice");
    mgr.reset();
    for (auto name : {L"H323/Party", L"CallToken", L"Filename"})
        EXPECT_FALSE(librelay::variable::find(name));
    log.clear();
    EXPECT_FALSE(party->set_value(librelay::make_value(L"bob")));
    librelay::drain_signals();
    EXPECT_TRUE(log.lines().empty());
    mgr = std::make_unique<h323_iax2::internal::manager>(devices, remote);
}

}  // namespace
