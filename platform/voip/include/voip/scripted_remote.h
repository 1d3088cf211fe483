#pragma once
// A remote party for tests: answers, refuses or hangs up by a script per party, acknowledges
// releases (optionally late), places incoming calls, and records what the library asked of it.

#include "voip/remote.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace voip {

class scripted_remote : public remote_party
{
public:
    enum class action { answer, refuse, ignore };
    struct script
    {
        action what = action::answer;
        std::chrono::milliseconds delay{0};
        end_reason refusal{end_code::refusal, 21};
        // After answering, hang up this much later (negative: never).
        std::chrono::milliseconds hang_up_after{-1};
    };

    scripted_remote();
    ~scripted_remote() override;

    // Parties without a script are answered at once.
    void set_script(const std::string& party, script s);
    void set_release_delay(std::chrono::milliseconds delay);
    void set_audio_sample(std::int16_t sample);

    // Acting by hand, as the remote side.
    void answer(const std::string& token);
    void hang_up(const std::string& token, end_reason reason = {end_code::remote_user, 16});
    std::string place_incoming(const std::string& caller, const std::string& called = "*");

    // "dial <party>", "accepted <token>", "release <token>", "stop", in order.
    std::vector<std::string> events() const;
    // The token of the last call dialled to the party, or empty.
    std::string token_of(const std::string& party) const;
    // Blocks until no scripted step is waiting.
    void wait_idle();

    void attach(remote_events* events) override;
    void dial(const std::string& token, const std::string& party) override;
    void accepted(const std::string& token) override;
    void release(const std::string& token) override;
    void receive_audio(const std::string& token, std::int16_t* frame, std::size_t samples) override;
    void stop() override;

private:
    void later(std::chrono::milliseconds delay, std::function<void()> step);
    void record(std::string event);
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    remote_events* events_ = nullptr;
    std::map<std::string, script> scripts_;
    std::map<std::string, std::string> tokens_;
    std::vector<std::string> log_;
    std::chrono::milliseconds release_delay_{0};
    std::int16_t sample_ = 0;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> steps_;
    bool running_step_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace voip
