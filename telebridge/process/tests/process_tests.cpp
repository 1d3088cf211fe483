// The main routine in one process: start-up failures, and a run stopped by SIGINT.

#include "process/service_process.h"
#include "testing/log_capture.h"

#include <librelay/relay.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Logs like the device manager does when it stops.
class quiet_devices : public audio_devices::device_manager_interface
{
public:
    // The flag is atomic because init() runs on the thread of the main routine while the test
    // reads it from its own.
    explicit quiet_devices(telebridge::event_loop& loop, std::atomic<bool>* inited) : loop_(loop), inited_(inited) {}
    ~quiet_devices() override { log_info("Device manager stopped"); }
    void init() override { *inited_ = true; }
    telebridge::event_loop& event_loop() override { return loop_; }
    std::string playing_device() override { return {}; }
    std::string recording_device() override { return {}; }
    void on_call_started() override {}
    void on_call_ended() override {}

private:
    telebridge::event_loop& loop_;
    std::atomic<bool>* inited_;
};

struct ProcessTest : ::testing::Test
{
    // The factory sets created before it may throw, so a test can tell whether start-up got that
    // far. The null remote selects the shipped remote side, and port 0 asks for any free port.
    // Both created and the fixture must outlive the run.
    telebridge::process_parts parts(bool* created)
    {
        return {[this, created](telebridge::event_loop& loop) -> std::unique_ptr<audio_devices::device_manager_interface> {
                    *created = true;
                    if (fail_devices)
                        throw std::runtime_error("A01");
                    return std::make_unique<quiet_devices>(loop, &inited);
                },
                nullptr, 0};
    }
    telebridge::testing::log_capture log;
    bool fail_devices = false;
    std::atomic<bool> inited{false};
};

// The test has already initialised the library under another identity, so the process's own init
// is refused, which happens before the device factory is called. The closing term() undoes the
// test's init.
TEST_F(ProcessTest, RefusedInitialisationLogsA02AndEndsWithAFailure)
{
    ASSERT_TRUE(librelay::init(librelay::identity::create(L"other", L"Other", L"", L"", L"", librelay::Role::client), 0));
    bool created = false;
    telebridge::process p(parts(&created));
    EXPECT_EQ(p.run(), 1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[error] Runtime error (A02)"});
    EXPECT_FALSE(created);
    librelay::term();
}

// The library is initialised before the factory throws, but the call subsystem is built only after
// it, so its variable must not exist.
TEST_F(ProcessTest, DeviceManagerFailureLogsA01BeforeTheCallSideIsBuilt)
{
    fail_devices = true;
    bool created = false;
    telebridge::process p(parts(&created));
    EXPECT_EQ(p.run(), 1);
    EXPECT_TRUE(created);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"[error] Runtime error (A01)"});
    EXPECT_FALSE(librelay::variable::find(L"H323/Party"));
    // Termination is skipped on this path; the library is still up.
    EXPECT_TRUE(librelay::term());
}

TEST_F(ProcessTest, EitherSignalStopsTheRunAndShutsDownInOrder)
{
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // Without these resets the second round could pass on the log lines and the flag left by
        // the first.
        log.clear();
        inited = false;
        bool created = false;
        telebridge::process p(parts(&created));
        int result = -1;
        std::thread run([&] { result = p.run(); });
        // The peer is added last before the loop runs.
        for (int i = 0; i < 500 && librelay::peers().empty(); ++i)
            std::this_thread::sleep_for(10ms);
        // Until the join, checks must not leave the test: destroying a thread that is still
        // joinable ends the program. Hence EXPECT and ADD_FAILURE here, and the guard against an
        // empty peer list.
        EXPECT_TRUE(librelay::variable::find(L"H323/Party"));
        EXPECT_TRUE(inited);
        if (auto who = librelay::current_identity()) {
            EXPECT_EQ(who->id, L"00000000-0000-0000-0000-000000000001");
            EXPECT_EQ(who->name, L"Telebridge Service");
            EXPECT_EQ(who->role, librelay::Role::service);
        } else {
            ADD_FAILURE() << "no identity";
        }
        const auto peers = librelay::peers();
        EXPECT_EQ(peers.size(), 1u);
        EXPECT_EQ(peers.empty() ? "" : peers[0].address, "127.0.0.1");
        std::raise(signal);
        run.join();
        // The join makes this read of result safe from the other thread's write.
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(librelay::initialised());
        EXPECT_FALSE(librelay::variable::find(L"H323/Party"));
        const auto lines = log.lines();
        ASSERT_GE(lines.size(), 2u);
        // Start-up's last line is directly followed by the device manager's, so shutting down the
        // call side logs nothing between them.
        EXPECT_EQ(lines[lines.size() - 2], "[info]  VoIP subsystem initialized");
        EXPECT_EQ(lines.back(), "[info] Device manager stopped");
    }
}

}  // namespace
