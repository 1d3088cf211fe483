#pragma once
// A call manager wired to a fake device manager, a scripted remote party and fake sound.

#include "calls/call_manager.h"
#include "testing/log_capture.h"

#include <librelay/variable.h>
#include <voip/fake_sound.h>
#include <voip/scripted_remote.h>

#include <gtest/gtest.h>

namespace calls_test {

// The names are guarded and the counters atomic because the call manager may use them from the
// library's threads while a test reads or changes them.
class fake_devices : public audio_devices::device_manager_interface
{
public:
    void init() override {}
    telebridge::event_loop& event_loop() override { return loop; }
    std::string playing_device() override
    {
        std::lock_guard lock(m);
        return playing;
    }
    std::string recording_device() override
    {
        std::lock_guard lock(m);
        return recording;
    }
    void on_call_started() override { ++started; }
    void on_call_ended() override { ++ended; }
    void set_names(std::string play, std::string record)
    {
        std::lock_guard lock(m);
        playing = std::move(play);
        recording = std::move(record);
    }

    telebridge::event_loop loop;
    std::atomic<int> started{0}, ended{0};

private:
    std::mutex m;
    std::string playing, recording;
};

struct CallFixture : ::testing::Test
{
    CallFixture() { make_manager(); }
    // A new manager (tokens count from one again) that reports its operations.
    void make_manager()
    {
        // The old manager goes first, so that two of them never hold the same variables at once.
        mgr.reset();
        mgr = std::make_unique<h323_iax2::internal::manager>(devices, remote);
        mgr->observe_operations([this](const std::string& op) {
            std::lock_guard lock(ops_mutex);
            ops.push_back(op);
        });
    }
    ~CallFixture() override
    {
        settle();
        mgr.reset();
    }

    // Runs every thread's pending work until nothing is left.
    void settle()
    {
        // Work passes from stage to stage: a variable change posts a loop job, the job reaches the
        // remote side, and its reply notifies the manager, which may start more. One pass could
        // miss such follow-up work, hence several rounds.
        for (int round = 0; round < 6; ++round) {
            librelay::drain_signals();
            // A loop that ran out of work counts as stopped, and poll would run nothing without
            // this.
            devices.loop.restart();
            devices.loop.poll();
            remote->wait_idle();
            mgr->wait_idle();
        }
    }
    void write_party(librelay::variable::value v)
    {
        librelay::variable::find(L"H323/Party")->set_value(v);
        settle();
    }
    void write_party(const wchar_t* text) { write_party(librelay::make_value(text)); }
    static std::wstring read(const wchar_t* name) { return *librelay::text_of(librelay::variable::find(name)->get_value()); }
    std::vector<std::string> operations()
    {
        std::lock_guard lock(ops_mutex);
        return ops;
    }
    void forget()
    {
        // Settling first keeps late operations of earlier steps out of the cleared lists.
        settle();
        {
            std::lock_guard lock(ops_mutex);
            ops.clear();
        }
        log.clear();
    }

    std::shared_ptr<voip::fake_sound_backend> sound = std::make_shared<voip::fake_sound_backend>(
        std::vector<std::string>{"Speakers", "Handset Out"}, std::vector<std::string>{"Microphone", "Handset In"});
    voip::scoped_sound_backend installed{sound};
    telebridge::testing::log_capture log;
    fake_devices devices;
    std::shared_ptr<voip::scripted_remote> remote = std::make_shared<voip::scripted_remote>();
    // The observer writes to the two members below, which are destroyed before this one; the
    // destructor therefore resets the manager explicitly.
    std::unique_ptr<h323_iax2::internal::manager> mgr;
    std::mutex ops_mutex;
    std::vector<std::string> ops;
};

}  // namespace calls_test
