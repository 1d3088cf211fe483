/*
 * Turns text written to a shared variable into call setup and clearing, and publishes the state of
 * the resulting call. A change of the party variable is judged on the library's thread, but the
 * call operations it leads to are posted to the device manager's event loop. The library then
 * reports back through call_established and call_cleared, which update the current token, the
 * recording and the published variables together under one mutex and notify the device manager
 * after releasing it. The subsystem object creates the single global manager and tears it down.
 */
#include "calls/call_manager.h"

#include "calls/unplaced_remote.h"
#include "process/log.h"

#include <windows.h>

#include <filesystem>
#include <random>

namespace h323_iax2 {

std::shared_ptr<internal::manager> manager_instance;

namespace internal {
namespace {

// Every clearing the service orders carries code 0 and Q.931 cause 0.
constexpr voip::end_reason service_reason{voip::end_code::local_user, 0};

std::string narrow(const std::wstring& text)
{
    return librelay::to_utf8(text);
}

// Text that is not valid UTF-8 is widened byte by byte, so a token is still published instead of
// being lost.
std::wstring widen(const std::string& text)
{
    auto w = librelay::from_utf8(text);
    return w ? *w : std::wstring(text.begin(), text.end());
}

// The temporary folder joined with "%%%%-%%%%-%%%%-%%%%.wav", each % a random hex digit.
std::wstring recording_path()
{
    // The generator is shared by all callers and is not thread-safe, so the digits are drawn under
    // the lock. Only the % signs are replaced; the dashes stay.
    static std::mutex m;
    static std::mt19937 random(std::random_device{}());
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring name = L"%%%%-%%%%-%%%%-%%%%";
    {
        std::lock_guard lock(m);
        for (auto& c : name)
            if (c == L'%')
                c = digits[random() % 16];
    }
    // The system's temporary folder as configured, also when it does not exist: the recording
    // then fails to start instead of landing in the current folder. Without a folder (the
    // configured one is too long) there is no path, which fails the same way.
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    if (n == 0 || n > MAX_PATH)
        return {};
    return (std::filesystem::path(folder) / (name + L".wav")).wstring();
}

}  // namespace

manager::manager(audio_devices::device_manager_interface& devices, std::shared_ptr<voip::remote_party> remote)
    : devices_(devices)
{
    log_info("---------------------------");
    log_info("Initializing VoIP subsystem");
    log_info("---------------------------");
    add_route_entry("pc:.* = h323:<da>");
    add_route_entry("h323:.* = pc:<da>");
    voip::silence_detection silence;
    silence.detection = voip::silence_detection::mode::none;
    silence.threshold = 0;
    silence.signal_deadband = 10;
    silence.silence_deadband = 400;
    silence.adaptive_period = 600;
    set_silence_detection(silence);
    set_audio_jitter_delay(50, 250);
    h323_ = &create_endpoint<voip::remote_endpoint>("h323", remote ? remote : std::make_shared<unplaced_remote>());
    pcss_ = &create_endpoint<pcss_ep>(devices_);
    log_media_formats();
    log_info(" Initializing control layer");
    party_.introduce(L"H323/Party", librelay::make_value(L""), 1);
    party_.on_change([this](const std::shared_ptr<librelay::variable>&, const librelay::variable::value& v) {
        // The handler uses the endpoints created above, so it is attached after them.
        on_party_changed(v, "h323:");
    });
    call_token_.introduce(L"CallToken", librelay::make_value(L""), 3);
    filename_.introduce(L"Filename", librelay::make_value(L""), 3);
    log_info(" VoIP subsystem initialized");
}

manager::~manager()
{
    // No order from outside and no notification may reach the parts being destroyed.
    party_.reset();
    // Runs while this class's overrides and members still exist, so a call_cleared that arrives
    // now can still stop its recording and write the two variables, which are released only
    // afterwards.
    shut_down();
    call_token_.reset();
    filename_.reset();
}

void manager::log_media_formats()
{
    log_info(" Media formats supported:");
    for (const auto& f : pcss_->media_formats())
        log_info(" - " + f);
}

// The job runs later on the loop, never inside this call, so it must own copies of its data. Jobs
// also capture the manager, which has to be alive when they run.
template <typename F>
void manager::post(F&& job)
{
    boost::asio::post(devices_.event_loop(), std::forward<F>(job));
}

// A new value replaces the current call: with a call up, writing "bob" queues the clearing of the
// current token and then a setup to "h323:bob", while an empty text only clears. Values that make
// no sense, such as a non-text one or an empty one without a call, clear everything.
void manager::on_party_changed(const librelay::variable::value& value, const std::string& prefix)
{
    const std::wstring* text = librelay::text_of(value);
    if (!text) {
        log_error("<UB> Incorrect value type!");
        clear_all_calls();
        return;
    }
    const std::string party = narrow(*text);
    if (in_call()) {
        const std::string token = narrow(call_token_.text());
        if (!token.empty()) {
            log_info("Trying to clear call <" + token + ">");
            // The token is copied because the published one may have changed by the time the job
            // runs.
            post([this, token] { clear_call(token, service_reason); });
        } else {
            log_error("<UB> Missing call token");
            clear_all_calls();
        }
        if (!party.empty())
            make_call(party, prefix);
        return;
    }
    if (party.empty()) {
        log_error("<UB> Trying to cancel a call, that was not started.");
        clear_all_calls();
        return;
    }
    make_call(party, prefix);
}

void manager::make_call(const std::string& party, const std::string& prefix)
{
    log_info("Trying to make a call with " + printable(party));
    post([this, to = prefix + party] { setup_call("pc:*", to); });
}

void manager::clear_all_calls()
{
    log_error("<UB> Clearing all calls...");
    // The qualified name reaches the base class version, which this method hides.
    post([this] { voip::manager::clear_all_calls(service_reason, true); });
}

voip::answer manager::answer_incoming_call(voip::connection&, const std::string& caller)
{
    if (in_call()) {
        log_error("<UB> Rejecting call from " + printable(caller));
        return voip::answer::refuse;
    }
    log_info("Accepting call from " + printable(caller));
    return voip::answer::now;
}

// The newest established call becomes the current one, even when the previous call has not been
// reported as cleared yet.
void manager::call_established(voip::call& c)
{
    log_info("Call established <" + c.token() + ">");
    const std::wstring path = recording_path();
    {
        std::lock_guard lock(current_mutex_);
        in_call_.exchange(1);
        current_token_ = c.token();
        call_token_.set_text(widen(c.token()));
        // Only a recording that really started is remembered and published, so call_cleared stops
        // no other and readers see an empty name on failure.
        const bool started = start_recording(c.token(), path, voip::recording_options{false, ""});
        if (started)
            recorded_.insert(c.token());
        filename_.set_text(started ? path : std::wstring());
    }
    // Added after the start, since a purge drops paths without a file and another call's cleanup
    // could otherwise discard this one too early. A path whose recording failed is dropped by a
    // later purge.
    recordings_.add(path);
    devices_.on_call_started();
}

// If call B was established while A was still ending, the current token is B; clearing A then
// stops only A's recording and leaves the variables, the flag and the handset alone.
void manager::call_cleared(voip::call& c)
{
    log_info("Call terminated <" + c.token() + ">. Code " + std::to_string(c.reason().value()));
    bool current;
    {
        std::lock_guard lock(current_mutex_);
        current = c.token() == current_token_;
        if (recorded_.erase(c.token()))
            stop_recording(c.token());
        if (current) {
            in_call_.exchange(0);
            current_token_.clear();
            call_token_.set_text(L"");
            filename_.set_text(L"");
        }
    }
    // Follows stop_recording, so the file just released can be deleted now; if someone still holds
    // it, a later purge tries again.
    recordings_.cleanup();
    if (current)
        devices_.on_call_ended();
}

}  // namespace internal

subsystem::subsystem(audio_devices::device_manager_interface& devices, std::shared_ptr<voip::remote_party> remote)
{
    // While a manager exists, a further subsystem changes nothing and its arguments go unused.
    if (!manager_instance)
        manager_instance = std::make_shared<internal::manager>(devices, std::move(remote));
}

subsystem::~subsystem()
{
    if (!manager_instance)
        return;
    // Calls the base version directly: the manager's own method would only queue a job, which
    // might not run before the manager is released below.
    manager_instance->voip::manager::clear_all_calls({voip::end_code::local_user, 0}, true);
    manager_instance->h323().remove_listener(nullptr);
    manager_instance.reset();
}

}  // namespace h323_iax2
