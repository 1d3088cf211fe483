/*
 * Carries calls from set-up to clearing between two endpoints, and moves their sound while they
 * last. Public methods may be called from other threads; those that change a call's progress only
 * queue a job, and one job thread runs start_call, establish, release and finish in turn, so these
 * steps do not overlap. A call goes from setting_up to established, releasing and cleared, and may
 * skip established. mutex_ guards the manager's lists and settings, the call's own mutex its
 * state, and media_mutex the recording shared with the call's media thread.
 */
#include "voip/manager.h"
#include "voip/remote.h"
#include "voip/sound_channel.h"
#include "voip/wav_writer.h"

#include <algorithm>
#include <atomic>
#include <regex>

namespace voip {

// Shared by the call list, queued jobs and the media thread, so it can outlive its removal from
// the list. The endpoint pointers do not own; b stays null until a route has been found.
struct manager::call_entry
{
    std::shared_ptr<call> c;
    endpoint* a = nullptr;
    endpoint* b = nullptr;
    bool a_ready = false, b_ready = false;
    // Counts the legs whose release still has to be acknowledged. Only jobs touch it, so it needs
    // no lock.
    int releases_pending = 0;

    std::mutex media_mutex;  // guards the recording
    std::unique_ptr<wav_writer> recording;
    std::atomic<bool> media_stop{false};
    std::thread media;
};

namespace {

// "pc:anna" gives "pc". Without a colon the result is empty, while address_of then returns the
// whole string.
std::string prefix_of(const std::string& party)
{
    const auto colon = party.find(':');
    return colon == std::string::npos ? std::string() : party.substr(0, colon);
}

std::string address_of(const std::string& party)
{
    const auto colon = party.find(':');
    return colon == std::string::npos ? party : party.substr(colon + 1);
}

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

constexpr std::size_t frame_samples = 160;  // 20 ms at 8000 Hz

}  // namespace

manager::manager() : thread_([this] { run_jobs(); }) {}

manager::~manager()
{
    shut_down();
}

// The order matters: calls are cleared while the job thread can still do it, then that thread is
// ended, and the endpoints go last because entries and media threads point to them.
void manager::shut_down()
{
    // A second call, such as the destructor's after an explicit shutdown, finds the thread already
    // joined and does nothing.
    if (!thread_.joinable())
        return;
    clear_all_calls({end_code::shutdown, 0}, true);
    {
        std::lock_guard lock(mutex_);
        // From here on new calls get an empty token, while jobs already queued still run before
        // the thread ends.
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    // Whatever is left (a remote side that never acknowledged) ends here without notification.
    std::map<std::string, std::shared_ptr<call_entry>> left;
    {
        std::lock_guard lock(mutex_);
        left.swap(calls_);
    }
    for (auto& [token, e] : left) {
        e->media_stop = true;
        if (e->media.joinable())
            e->media.join();
    }
    endpoints_.clear();
}

void manager::add_endpoint(std::unique_ptr<endpoint> ep)
{
    std::lock_guard lock(mutex_);
    endpoints_.push_back(std::move(ep));
}

// With two endpoints of the same prefix the first added wins. The pointer stays valid until
// shut_down, since adding endpoints moves only the owning pointers.
endpoint* manager::find_endpoint(const std::string& prefix) const
{
    std::lock_guard lock(mutex_);
    for (auto& ep : endpoints_)
        if (ep->prefix() == prefix)
            return ep.get();
    return nullptr;
}

bool manager::add_route_entry(const std::string& entry)
{
    // The first equals sign divides the entry, so a pattern cannot contain one: "pc:.* = net:<da>"
    // gives "pc:.*" and "net:<da>".
    const auto eq = entry.find('=');
    if (eq == std::string::npos)
        return false;
    const std::string pattern = trim(entry.substr(0, eq)), destination = trim(entry.substr(eq + 1));
    if (pattern.empty() || destination.empty())
        return false;
    try {
        // Compiled only to reject bad syntax now, rather than when route compiles it during a
        // call's set-up.
        std::regex check(pattern);
    } catch (const std::regex_error&) {
        return false;
    }
    std::lock_guard lock(mutex_);
    routes_.emplace_back(pattern, destination);
    return true;
}

std::optional<std::string> manager::route(const std::string& source, const std::string& address) const
{
    std::vector<std::pair<std::string, std::string>> routes;
    {
        std::lock_guard lock(mutex_);
        // Matching works on a copy, so slow expressions do not hold the manager's lock.
        routes = routes_;
    }
    for (const auto& [pattern, destination] : routes) {
        // The pattern must match the whole source, not a part of it, and the earliest matching
        // entry wins.
        if (!std::regex_match(source, std::regex(pattern)))
            continue;
        std::string out = destination;
        // Searching on after each replacement: the address may itself contain "<da>".
        for (std::size_t at = out.find("<da>"); at != std::string::npos; at = out.find("<da>", at + address.size()))
            out.replace(at, 4, address);
        return out;
    }
    return std::nullopt;
}

void manager::set_silence_detection(const silence_detection& params)
{
    std::lock_guard lock(mutex_);
    silence_ = params;
}

silence_detection manager::silence_detection_params() const
{
    std::lock_guard lock(mutex_);
    return silence_;
}

void manager::set_audio_jitter_delay(unsigned minimum_ms, unsigned maximum_ms)
{
    std::lock_guard lock(mutex_);
    // A maximum below the minimum is raised to it: 50 and 20 are stored as 50 and 50.
    jitter_ = {minimum_ms, std::max(minimum_ms, maximum_ms)};
}

std::pair<unsigned, unsigned> manager::audio_jitter_delay() const
{
    std::lock_guard lock(mutex_);
    return jitter_;
}

void manager::observe_operations(std::function<void(const std::string&)> observer)
{
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void manager::note(const std::string& operation)
{
    std::function<void(const std::string&)> o;
    {
        std::lock_guard lock(mutex_);
        // The observer is copied and called without the lock, so it may call back into the
        // manager.
        o = observer_;
    }
    if (o)
        o(operation);
}

// An empty token means that party A's prefix is unknown or the manager is stopping. A missing
// route shows only later, as the call's end reason.
std::string manager::setup_call(const std::string& party_a, const std::string& party_b, void*, unsigned,
                                const string_options*)
{
    note("setup " + party_a + " " + party_b);
    endpoint* a = find_endpoint(prefix_of(party_a));
    if (!a)
        return {};
    auto e = std::make_shared<call_entry>();
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return {};
        e->c = std::make_shared<call>("call-" + std::to_string(next_token_++), party_a, party_b);
        e->a = a;
        // Listed before the job is queued, so the token can be looked up or cleared as soon as the
        // caller has it.
        calls_.emplace(e->c->token(), e);
    }
    post([this, e] { start_call(e); });
    return e->c->token();
}

std::string manager::arrive(endpoint& from, const std::string& caller, const std::string& called)
{
    auto e = std::make_shared<call_entry>();
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return {};
        e->c = std::make_shared<call>("call-" + std::to_string(next_token_++), caller, called);
        // The arriving endpoint is side A itself; the caller's prefix is not looked up.
        e->a = &from;
        calls_.emplace(e->c->token(), e);
    }
    post([this, e] { start_call(e); });
    return e->c->token();
}

// True means that the call was listed and its release has been queued, not that it has ended.
bool manager::clear_call(const std::string& token, end_reason reason)
{
    note("clear " + token);
    if (!entry(token))
        return false;
    post([this, token, reason] { release(token, reason); });
    return true;
}

void manager::clear_all_calls(end_reason reason, bool wait)
{
    note("clear all");
    post([this, reason] {
        // The tokens are collected first because release may finish a call, which locks mutex_ and
        // erases from the list being walked.
        std::vector<std::string> tokens;
        {
            std::lock_guard lock(mutex_);
            for (auto& [token, e] : calls_)
                tokens.push_back(token);
        }
        for (auto& t : tokens)
            release(t, reason);
    });
    // On the job thread waiting would block the very jobs that empty the list.
    if (!wait || std::this_thread::get_id() == thread_.get_id())
        return;
    std::unique_lock lock(mutex_);
    // A remote side that does not acknowledge within the time is given up on.
    if (!changed_.wait_for(lock, std::chrono::seconds(10), [this] { return calls_.empty(); })) {
        std::vector<std::string> tokens;
        for (auto& [token, e] : calls_)
            tokens.push_back(token);
        // post locks mutex_ itself, so it has to be free here.
        lock.unlock();
        for (auto& t : tokens)
            post([this, t] { finish(t); });
        lock.lock();
        changed_.wait_for(lock, std::chrono::seconds(2), [this] { return calls_.empty(); });
    }
}

std::shared_ptr<manager::call_entry> manager::entry(const std::string& token) const
{
    std::lock_guard lock(mutex_);
    auto it = calls_.find(token);
    return it == calls_.end() ? nullptr : it->second;
}

std::shared_ptr<call> manager::find_call(const std::string& token) const
{
    auto e = entry(token);
    return e ? e->c : nullptr;
}

std::size_t manager::call_count() const
{
    std::lock_guard lock(mutex_);
    return calls_.size();
}

void manager::post(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void manager::wait_idle()
{
    std::unique_lock lock(mutex_);
    // The joinable test lets callers through after shutdown. A job must not call this: busy_ stays
    // true until that job returns.
    changed_.wait(lock, [this] { return (jobs_.empty() && !busy_) || !thread_.joinable(); });
}

void manager::run_jobs()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Reached with an empty queue only when stopping, so jobs queued earlier are not dropped.
        if (jobs_.empty())
            return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock that takes the job, so wait_idle cannot find an empty queue
        // while the job has yet to run.
        busy_ = true;
        lock.unlock();
        try {
            job();
        } catch (...) {
            // A failing notification must not end the library's thread.
        }
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

void manager::start_call(const std::shared_ptr<call_entry>& e)
{
    call& c = *e->c;
    // A clearing may have overtaken the set-up.
    if (c.state() != call_state::setting_up)
        return;
    // A known prefix is removed before routing, so "net:55" and "55" give the same address if
    // "net" is an endpoint. An unknown prefix stays part of the address.
    const std::string address = find_endpoint(prefix_of(c.party_b())) ? address_of(c.party_b()) : c.party_b();
    const auto destination = route(c.party_a(), address);
    e->b = destination ? find_endpoint(prefix_of(*destination)) : nullptr;
    if (!e->b || e->b == e->a) {
        // Release may ask endpoints that have no leg for this call; they answer true at once, so
        // the call finishes without waiting.
        release(c.token(), {end_code::no_route, 0});
        return;
    }
    const auto a = e->a->set_up_leg(c, address_of(c.party_a()), true);
    if (a == endpoint::leg::refused) {
        release(c.token(), {end_code::no_accept, 0});
        return;
    }
    e->a_ready = a == endpoint::leg::ready;
    const auto b = e->b->set_up_leg(c, address_of(*destination), false);
    if (b == endpoint::leg::refused) {
        const bool incoming = dynamic_cast<pcss_endpoint*>(e->b) != nullptr;
        release(c.token(), {incoming ? end_code::answer_denied : end_code::no_accept, incoming ? 21u : 0u});
        return;
    }
    e->b_ready = b == endpoint::leg::ready;
    // A pending leg leaves the call in setting_up until the remote side's answer queues establish.
    if (e->a_ready && e->b_ready)
        establish(c.token());
}

void manager::establish(const std::string& token)
{
    auto e = entry(token);
    if (!e)
        return;
    e->b_ready = e->a_ready = true;
    {
        std::lock_guard lock(e->c->mutex_);
        // An answer that comes twice, or after a release, stops here. This also keeps a second
        // media thread from being assigned over a running one, which would terminate the program.
        if (e->c->state_ != call_state::setting_up)
            return;
        e->c->state_ = call_state::established;
    }
    e->a->leg_established(*e->c);
    e->b->leg_established(*e->c);
    e->media = std::thread([this, e] { media_loop(e); });
    call_established(*e->c);
}

void manager::release(const std::string& token, end_reason reason)
{
    auto e = entry(token);
    if (!e)
        return;
    {
        std::lock_guard lock(e->c->mutex_);
        // The first release decides the reason; later ones, such as a hang-up crossing a local
        // clearing, change nothing.
        if (e->c->state_ == call_state::releasing || e->c->state_ == call_state::cleared)
            return;
        e->c->state_ = call_state::releasing;
        e->c->reason_ = reason;
    }
    // The media thread has to be gone before the legs are released, because it uses the connection
    // that release_leg destroys.
    e->media_stop = true;
    if (e->media.joinable())
        e->media.join();
    {
        std::lock_guard lock(e->media_mutex);
        // Destroying the writer closes the file.
        e->recording.reset();
    }
    // An endpoint returning false will acknowledge later through finish. That acknowledgement is
    // itself a job, so even a very quick one runs only after this count is complete.
    for (endpoint* ep : {e->a, e->b})
        if (ep && !ep->release_leg(*e->c))
            ++e->releases_pending;
    if (e->releases_pending == 0)
        finish(token);
}

void manager::finish(const std::string& token)
{
    auto e = entry(token);
    if (!e)
        return;
    {
        std::lock_guard lock(e->c->mutex_);
        if (e->c->state_ == call_state::cleared)
            return;
        if (e->c->state_ != call_state::releasing) {
            // Acknowledged without a release: the remote side simply went.
            e->c->state_ = call_state::releasing;
        }
    }
    // With two legs pending, the first acknowledgement leaves one and returns, and the second goes
    // on. With none pending the call is cleared straight away.
    if (e->releases_pending > 0 && --e->releases_pending > 0)
        return;
    // Still needed here, since a call that ends without a release has its media thread running.
    e->media_stop = true;
    if (e->media.joinable())
        e->media.join();
    {
        std::lock_guard lock(e->media_mutex);
        e->recording.reset();
    }
    {
        std::lock_guard lock(e->c->mutex_);
        e->c->state_ = call_state::cleared;
    }
    // The call leaves the list only after its notification, so that a waiting clear-all returns
    // once every cleared call has been reported.
    call_cleared(*e->c);
    {
        std::lock_guard lock(mutex_);
        // Whoever still holds the call by shared_ptr can go on reading its state and reason.
        calls_.erase(token);
    }
    changed_.notify_all();
}

bool manager::start_recording(const std::string& token, const std::wstring& path, const recording_options& options)
{
    note("record " + token);
    auto e = entry(token);
    if (!e || e->c->state() != call_state::established)
        return false;
    if (options.stereo || !(options.audio_format.empty() || options.audio_format == "PCM-16"))
        return false;
    // Opened before taking the lock, so a slow disk does not hold up the sound. If opening fails,
    // a recording already running continues; otherwise the new one replaces it and the old file is
    // closed.
    auto w = std::make_unique<wav_writer>();
    if (!w->open(path))
        return false;
    std::lock_guard lock(e->media_mutex);
    e->recording = std::move(w);
    return true;
}

bool manager::stop_recording(const std::string& token)
{
    note("stop recording " + token);
    auto e = entry(token);
    if (!e)
        return false;
    std::lock_guard lock(e->media_mutex);
    const bool had = e->recording != nullptr;
    e->recording.reset();
    return had;
}

bool manager::is_recording(const std::string& token) const
{
    auto e = entry(token);
    if (!e)
        return false;
    std::lock_guard lock(e->media_mutex);
    return e->recording != nullptr;
}

// Moves sound every 20 ms: the local microphone and the remote side's sound go into the
// recording, the remote side's sound to the local player.
void manager::media_loop(std::shared_ptr<call_entry> e)
{
    std::unique_ptr<sound_channel> player, recorder;
    auto* pc = dynamic_cast<pcss_endpoint*>(e->a) ? static_cast<pcss_endpoint*>(e->a)
                                                  : dynamic_cast<pcss_endpoint*>(e->b);
    auto* remote = dynamic_cast<remote_endpoint*>(e->a) ? static_cast<remote_endpoint*>(e->a)
                                                        : dynamic_cast<remote_endpoint*>(e->b);
    // The raw pointer stays valid throughout, because release joins this thread before it drops
    // the connection.
    if (pcss_connection* conn = pc ? pc->connection_of(*e->c) : nullptr) {
        player = sound_channel::create_open("*", conn->play_device(), sound_direction::player, 1, 8000, 16);
        recorder = sound_channel::create_open("*", conn->record_device(), sound_direction::recorder, 1, 8000, 16);
        // One buffer holds one frame: 160 samples of 2 bytes are 320 bytes. Either channel may be
        // null when its device did not open, and the call goes on without it.
        for (auto* ch : {player.get(), recorder.get()})
            if (ch)
                ch->set_buffers(frame_samples * 2, conn->buffer_depth());
    }
    std::int16_t local[frame_samples], far[frame_samples], mixed[frame_samples];
    auto next = std::chrono::steady_clock::now();
    while (!e->media_stop) {
        // Both frames start as silence, so a side without a device or remote party adds nothing to
        // the mix.
        std::fill(std::begin(local), std::end(local), std::int16_t(0));
        std::fill(std::begin(far), std::end(far), std::int16_t(0));
        // A recorder that fails is dropped for the rest of the call, and so is a failing player
        // below; the call itself carries on.
        if (recorder && !recorder->read(local, sizeof local))
            recorder.reset();
        if (remote)
            remote->party().receive_audio(e->c->token(), far, frame_samples);
        if (player && !player->write(far, sizeof far))
            player.reset();
        // Added as int and limited to the 16-bit range, so loud sounds flatten instead of
        // wrapping: 30000 + 10000 is stored as 32767.
        for (std::size_t i = 0; i < frame_samples; ++i)
            mixed[i] = static_cast<std::int16_t>(std::clamp(int(local[i]) + int(far[i]), -32768, 32767));
        {
            std::lock_guard lock(e->media_mutex);
            if (e->recording)
                e->recording->write(mixed, frame_samples);
        }
        // Each deadline follows from the previous one, not from the current time, so delays do not
        // add up: if the frame due at 40 ms ends at 45, the next is still due at 60.
        next += std::chrono::milliseconds(20);
        std::this_thread::sleep_until(next);
    }
}

// Accepts by default. The handset endpoint takes any result other than now as a refusal of the
// leg.
answer manager::answer_incoming_call(connection&, const std::string&)
{
    return answer::now;
}

// The notifications run on the job thread and hold up other calls' progress until they return.
void manager::call_established(call&) {}
void manager::call_cleared(call&) {}

}  // namespace voip
