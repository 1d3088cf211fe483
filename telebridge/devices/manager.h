#pragma once
// Finds the one USB handset the service uses, opens it and polls it on the device thread, and
// hands it the call notifications on the event loop.

#include "audio/sound_system.h"
#include "calls/device_manager_interface.h"
#include "devices/plugin.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace audio_devices {

struct manager_timing {
    std::chrono::milliseconds poll_period{40};
    std::chrono::milliseconds rescan_period{1000};
};

class manager final : public device_manager_interface {
public:
    // The supported handsets, in probe order: both Tarvel models, then the Yealink phone.
    explicit manager(telebridge::event_loop& loop, sound_system& sound = system_sound(), manager_timing timing = {});
    // Raises "A01" when the list is empty.
    manager(telebridge::event_loop& loop, std::vector<std::shared_ptr<plugin>> plugins, manager_timing timing = {});
    ~manager() override;
    manager(const manager&) = delete;
    manager& operator=(const manager&) = delete;

    void init() override;
    telebridge::event_loop& event_loop() override { return loop_; }
    std::string playing_device() override;
    std::string recording_device() override;
    void on_call_started() override;
    void on_call_ended() override;

    std::shared_ptr<plugin> current() const;

private:
    void run();
    void stop_thread();
    // Sleeps unless interrupted; false when interrupted.
    bool sleep_for(std::chrono::milliseconds d);
    void set_current(std::shared_ptr<plugin> p);

    std::thread thread_;
    std::vector<std::shared_ptr<plugin>> plugins_;
    mutable std::mutex current_lock_;
    std::shared_ptr<plugin> current_;
    telebridge::event_loop& loop_;
    manager_timing timing_;

    std::mutex stop_lock_;
    std::condition_variable stop_signal_;
    bool stop_ = false;
};

std::unique_ptr<device_manager_interface> make_device_manager(telebridge::event_loop& loop);

}  // namespace audio_devices
