#pragma once
// Inside the library: the variables of this process, slots and the signal thread.

#include "librelay/variable.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace librelay::detail {

struct slot_record
{
    // Held while the slot runs; recursive so that a slot may disconnect itself.
    std::recursive_mutex call_mutex;
    std::atomic<bool> active{true};
    variable::change_slot fn;
};

struct variable_state
{
    std::mutex mutex;
    variable::value current;
    bool eliminated = false;
    std::vector<std::shared_ptr<slot_record>> slots;
};

// The library's own thread: change signals are delivered on it, one after another.
class signal_thread
{
public:
    signal_thread();
    ~signal_thread();
    void post(std::function<void()> job);
    void drain();
    bool on_this_thread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void run();
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
signal_thread& signals();

// Watchers of every visible variable (the loopback server): called on the signal thread with the new
// value, or with null when the variable was eliminated.
using observer = std::function<void(const std::wstring& name, const shared_value& v)>;
int add_observer(observer o);
void remove_observer(int id);

}  // namespace librelay::detail
