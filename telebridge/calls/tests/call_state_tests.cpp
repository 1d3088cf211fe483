// The call state against writes to "H323/Party": operations ordered, variables and log lines.

#include "call_fixture.h"

using namespace calls_test;
using namespace std::chrono_literals;

namespace {

enum class start { idle, setting_up, in_call };

// One write to "H323/Party" made from a given state, with the exact operations and log lines it
// must cause and what is left afterwards.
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
        // The remote party ignores "slow", so a call to it remains in setup for as long as the
        // test needs.
        remote->set_script("slow", {voip::scripted_remote::action::ignore, 0ms, {}, -1ms});
        if (s == start::in_call)
            write_party(L"alice");
        else if (s == start::setting_up)
            write_party(L"slow");
        // Drops what reaching the state has logged and ordered, so that a row lists the effects of
        // its own write alone.
        forget();
    }
};

// Runs each kind of write (a party, an empty text, a value of the wrong type) against the states
// idle, setting up and in call. Both lists are compared whole and in order, so an extra or swapped
// step fails the row.
TEST_F(CallStateTest, WritesToParty)
{
    using V = librelay::variable::value;
    const V bob = librelay::make_value(L"bob"), empty = librelay::make_value(L""),
            number = librelay::make_value(std::int32_t(5));
    const std::string cancel = "[error] <UB> Trying to cancel a call, that was not started.",
                      clear_all = "[error] <UB> Clearing all calls...", wrong = "[error] <UB> Incorrect value type!";
    // What gets cleared depends on the published token, which exists only once a call is
    // established. An empty write during a call clears call-1 by name; during setup there is no
    // token, so it is logged as an error and clears everything. A new party during a call first
    // clears call-1, then sets up bob, and the recording of call-1 stops before that of call-2
    // starts. A new party during setup clears nothing and simply becomes call-2.
    const row rows[] = {
        {"idle, party", start::idle, bob, {"setup pc:* h323:bob", "record call-1"},
         {"[info] Trying to make a call with bob", "[info] Call established <call-1>"}, L"call-1", true, 0},
        {"idle, party naming the route's placeholder", start::idle, librelay::make_value(L"<da>"),
         {"setup pc:* h323:<da>", "record call-1"},
         {"[info] Trying to make a call with <da>", "[info] Call established <call-1>"}, L"call-1", true, 0},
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
        // The new manager needs a new remote party as well, so that no script or pending event of
        // the previous row reaches it.
        remote = std::make_shared<voip::scripted_remote>();
        make_manager();
        // The device counter outlives the manager, so it is set back by hand.
        devices.ended = 0;
        enter(r.state);
        write_party(r.write);
        EXPECT_EQ(operations(), r.operations);
        EXPECT_EQ(log.lines(), r.log);
        EXPECT_EQ(read(L"CallToken"), r.token_after);
        EXPECT_EQ(mgr->in_call(), r.in_call_after);
        // "Filename" is filled exactly when a call is up, so the row needs no column of its own
        // for it.
        EXPECT_EQ(read(L"Filename").empty(), !r.in_call_after);
        EXPECT_EQ(devices.ended, r.ended_after);
    }
}

TEST_F(CallStateTest, ConstructionLogsAndIntroducesTheVariables)
{
    // The fixture has already built a manager. It is destroyed and the log cleared so that the
    // lines of a single construction can be compared.
    mgr.reset();
    log.clear();
    make_manager();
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
    // An outgoing call goes from the PC side to the H.323 party named, and an incoming one from
    // any H.323 party ends at the PC side.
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
    // Taken before the manager goes, because the variable can no longer be found by name
    // afterwards. The pointer keeps the object itself alive for the write below.
    auto party = librelay::variable::find(L"H323/Party");
    write_party(L"alice");
    mgr.reset();
    for (auto name : {L"H323/Party", L"CallToken", L"Filename"})
        EXPECT_FALSE(librelay::variable::find(name));
    log.clear();
    // Writing to an eliminated variable fails, and the manager that used to listen must not react
    // to it.
    EXPECT_FALSE(party->set_value(librelay::make_value(L"bob")));
    // Delivers whatever is still queued, otherwise an empty log would prove nothing.
    librelay::drain_signals();
    EXPECT_TRUE(log.lines().empty());
    make_manager();
}

}  // namespace

namespace {

// "CallToken" held by someone else: the manager cannot publish the token, and a new order
// during the call finds none.
TEST_F(CallStateTest, CallWithoutTokenIsClearedAltogether)
{
    // The manager has to go first, since it holds the name "CallToken" that the test wants to
    // take.
    mgr.reset();
    auto foreign = librelay::variable::introduce(L"CallToken", librelay::make_value(L""), 1, 3);
    make_manager();
    write_party(L"alice");
    // The call is up although its token could not be published: being in a call does not depend on
    // the variable.
    ASSERT_TRUE(mgr->in_call());
    forget();
    write_party(L"bob");
    const auto lines = log.lines();
    // Guards the slice of three lines below. Later lines are left unchecked.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{"[error] <UB> Missing call token", "[error] <UB> Clearing all calls...",
                                        "[info] Trying to make a call with bob"}));
    ASSERT_FALSE(operations().empty());
    EXPECT_EQ(operations().front(), "clear all");
    mgr.reset();
    // The manager must leave alone a variable it did not introduce. The test then eliminates it,
    // which frees the name for the next manager.
    EXPECT_EQ(librelay::variable::find(L"CallToken"), foreign);
    librelay::variable::eliminate(L"CallToken");
    make_manager();
}

}  // namespace
