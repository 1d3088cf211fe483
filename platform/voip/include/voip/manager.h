#pragma once
// The call manager: endpoints, the route table, calls and their recordings. Set-up, clearing
// and the remote side's events run on the library's own thread, and so do the notifications.

#include "voip/call.h"
#include "voip/endpoint.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace voip {

struct silence_detection
{
    enum class mode { none, fixed, adaptive };
    mode detection = mode::adaptive;
    unsigned threshold = 0;
    unsigned signal_deadband = 80;
    unsigned silence_deadband = 3200;
    unsigned adaptive_period = 4800;
};

struct recording_options
{
    bool stereo = false;
    std::string audio_format;  // empty: 16-bit PCM
};

using string_options = std::map<std::string, std::string>;

enum class answer { now, refuse };

class manager
{
public:
    manager();
    virtual ~manager();
    manager(const manager&) = delete;
    manager& operator=(const manager&) = delete;

    // Endpoints belong to the manager from here on.
    template <typename E, typename... A>
    E& create_endpoint(A&&... args)
    {
        auto ep = std::make_unique<E>(*this, std::forward<A>(args)...);
        E& ref = *ep;
        add_endpoint(std::move(ep));
        return ref;
    }
    endpoint* find_endpoint(const std::string& prefix) const;

    // "pattern = destination": calls whose source address matches the regular expression go to
    // the destination, in which "<da>" stands for the destination address. False for bad text.
    bool add_route_entry(const std::string& entry);
    // The destination of a call from `source` to `address`, by the first matching entry.
    std::optional<std::string> route(const std::string& source, const std::string& address) const;

    void set_silence_detection(const silence_detection& params);
    silence_detection silence_detection_params() const;
    void set_audio_jitter_delay(unsigned minimum_ms, unsigned maximum_ms);
    std::pair<unsigned, unsigned> audio_jitter_delay() const;

    // Starts a call from party A to party B and answers its token; the empty text when no
    // endpoint serves party A.
    std::string setup_call(const std::string& party_a, const std::string& party_b, void* user_data = nullptr,
                           unsigned options = 0, const string_options* extra = nullptr);
    // False when no call has that token.
    bool clear_call(const std::string& token, end_reason reason);
    // With wait, returns once every call has been cleared (never on the library's own thread).
    void clear_all_calls(end_reason reason, bool wait);

    // Records an established call into a WAV file (mono, 16-bit PCM, 8000 Hz).
    bool start_recording(const std::string& token, const std::wstring& path, const recording_options& options);
    bool stop_recording(const std::string& token);
    bool is_recording(const std::string& token) const;

    std::shared_ptr<call> find_call(const std::string& token) const;
    std::size_t call_count() const;

    // Blocks until the library's thread has nothing left to do (tests, shut-down).
    void wait_idle();
    // Every operation ordered through this interface, as a line of text (tests).
    void observe_operations(std::function<void(const std::string&)> observer);

    // Notifications, on the library's thread.
    virtual answer answer_incoming_call(connection& c, const std::string& caller);
    virtual void call_established(call& c);
    virtual void call_cleared(call& c);

protected:
    // Ends every call and the library's threads; a derived manager calls it first in its
    // destructor, so that no notification reaches a half-destroyed object.
    void shut_down();

private:
    friend class remote_endpoint;
    friend class pcss_endpoint;
    struct call_entry;

    void add_endpoint(std::unique_ptr<endpoint> ep);
    void post(std::function<void()> job);
    void run_jobs();
    void note(const std::string& operation);

    // Steps of a call, on the library's thread.
    void start_call(const std::shared_ptr<call_entry>& e);
    void establish(const std::string& token);
    void release(const std::string& token, end_reason reason);
    void finish(const std::string& token);
    std::string arrive(endpoint& from, const std::string& caller, const std::string& called);
    void media_loop(std::shared_ptr<call_entry> e);

    std::shared_ptr<call_entry> entry(const std::string& token) const;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<endpoint>> endpoints_;
    std::vector<std::pair<std::string, std::string>> routes_;
    silence_detection silence_;
    std::pair<unsigned, unsigned> jitter_{50, 250};
    std::map<std::string, std::shared_ptr<call_entry>> calls_;
    unsigned next_token_ = 1;
    std::function<void(const std::string&)> observer_;

    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace voip
