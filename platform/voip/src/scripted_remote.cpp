/*
 * Plays a remote party from a script: a dialled party is ignored, refused or answered after a
 * delay, and may hang up later. Delayed steps are kept in order of time and run one by one on a
 * thread of its own. The mutex guards the scripts, log, steps and the attached listener.
 */
#include "voip/scripted_remote.h"

namespace voip {

scripted_remote::scripted_remote() : thread_([this] { run(); }) {}

scripted_remote::~scripted_remote()
{
    {
        std::lock_guard lock(mutex_);
        // Steps still waiting at this point are dropped; one that is running is completed before
        // the join returns.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void scripted_remote::set_script(const std::string& party, script s)
{
    std::lock_guard lock(mutex_);
    scripts_[party] = s;
}

void scripted_remote::set_release_delay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(mutex_);
    release_delay_ = delay;
}

void scripted_remote::set_audio_sample(std::int16_t sample)
{
    std::lock_guard lock(mutex_);
    sample_ = sample;
}

void scripted_remote::later(std::chrono::milliseconds delay, std::function<void()> step)
{
    {
        std::lock_guard lock(mutex_);
        steps_.emplace(std::chrono::steady_clock::now() + delay, std::move(step));
    }
    wake_.notify_all();
}

void scripted_remote::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_)
            return;
        if (steps_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const auto due = steps_.begin()->first;
        if (std::chrono::steady_clock::now() < due) {
            // A new step or the destructor can end this wait early, so the loop starts over and
            // looks at the earliest step again.
            wake_.wait_until(lock, due);
            continue;
        }
        auto step = std::move(steps_.begin()->second);
        steps_.erase(steps_.begin());
        running_step_ = true;
        // Steps lock the mutex themselves and may schedule others, so it is released while they
        // run.
        lock.unlock();
        step();
        lock.lock();
        running_step_ = false;
        if (steps_.empty())
            idle_.notify_all();
    }
}

void scripted_remote::wait_idle()
{
    std::unique_lock lock(mutex_);
    // A step that schedules another does so before it counts as finished, so this waits for the
    // whole chain, including a delayed hang-up.
    idle_.wait(lock, [this] { return steps_.empty() && !running_step_; });
}

void scripted_remote::record(std::string event)
{
    std::lock_guard lock(mutex_);
    log_.push_back(std::move(event));
}

std::vector<std::string> scripted_remote::events() const
{
    std::lock_guard lock(mutex_);
    return log_;
}

std::string scripted_remote::token_of(const std::string& party) const
{
    std::lock_guard lock(mutex_);
    auto it = tokens_.find(party);
    return it == tokens_.end() ? std::string() : it->second;
}

void scripted_remote::attach(remote_events* events)
{
    std::lock_guard lock(mutex_);
    events_ = events;
}

void scripted_remote::answer(const std::string& token)
{
    // The lock is held during the callback, so attach(nullptr) cannot return while the endpoint is
    // still being called. The callbacks must not wait for anything that needs this object.
    std::lock_guard lock(mutex_);
    if (events_)
        events_->answered(token);
}

void scripted_remote::hang_up(const std::string& token, end_reason reason)
{
    std::lock_guard lock(mutex_);
    if (events_)
        events_->ended(token, reason);
}

std::string scripted_remote::place_incoming(const std::string& caller, const std::string& called)
{
    std::lock_guard lock(mutex_);
    return events_ ? events_->incoming(caller, called) : std::string();
}

void scripted_remote::dial(const std::string& token, const std::string& party)
{
    // A party without a script is handled with the default values of script.
    script s;
    {
        std::lock_guard lock(mutex_);
        log_.push_back("dial " + party);
        tokens_[party] = token;
        if (auto it = scripts_.find(party); it != scripts_.end())
            s = it->second;
    }
    switch (s.what) {
    case action::ignore: break;
    case action::refuse: later(s.delay, [this, token, s] { hang_up(token, s.refusal); }); break;
    case action::answer:
        later(s.delay, [this, token, s] {
            answer(token);
            // A negative time means that the party does not hang up; zero hangs up as soon as the
            // answer has been passed on.
            if (s.hang_up_after.count() >= 0)
                later(s.hang_up_after, [this, token] { hang_up(token); });
        });
        break;
    }
}

void scripted_remote::accepted(const std::string& token)
{
    record("accepted " + token);
}

void scripted_remote::release(const std::string& token)
{
    std::chrono::milliseconds delay;
    {
        std::lock_guard lock(mutex_);
        log_.push_back("release " + token);
        delay = release_delay_;
    }
    // The acknowledgement comes from the script's thread even with no delay, so release returns
    // before it is sent.
    later(delay, [this, token] {
        std::lock_guard lock(mutex_);
        if (events_)
            events_->released(token);
    });
}

void scripted_remote::receive_audio(const std::string&, std::int16_t* frame, std::size_t samples)
{
    std::lock_guard lock(mutex_);
    std::fill(frame, frame + samples, sample_);
}

void scripted_remote::stop()
{
    record("stop");
}

}  // namespace voip
