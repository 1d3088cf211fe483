/*
 * Keeps a process-wide registry of named variables and tells slots and observers of their changes
 * on one worker thread. Introducing, eliminating and writing change state under a mutex, release
 * it, and then post a job. The worker runs jobs one at a time in the order posted, calling a
 * variable's slots before the observers. Registry and state mutexes are not held during those
 * calls, so callbacks may use the variables themselves.
 */
#include "librelay/variable.h"
#include "registry.h"

namespace librelay {
namespace detail {

// The thread may enter run() at once, so the mutex, condition variables, queue and flags must be
// initialised before thread_.
signal_thread::signal_thread() : thread_([this] { run(); }) {}

// Jobs already queued still run, because run() returns only once the queue is empty. Since this
// joins the thread, it must not be called from a job.
signal_thread::~signal_thread()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void signal_thread::post(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

// Waits until the queue is empty and no job is running. On the signal thread it returns at once,
// since a job waiting for its own end would never wake.
void signal_thread::drain()
{
    if (on_this_thread())
        return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void signal_thread::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // The wait ended with nothing queued, so stopping_ must be set.
        if (jobs_.empty())
            return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the removal; otherwise drain() could see an empty queue and
        // return before this job had run.
        busy_ = true;
        // Jobs run unlocked so that they can post further jobs.
        lock.unlock();
        try {
            job();
        } catch (...) {
            // A slot's failure must not end the delivery of the others.
        }
        lock.lock();
        busy_ = false;
        if (jobs_.empty())
            idle_.notify_all();
    }
}

signal_thread& signals()
{
    static signal_thread instance;
    return instance;
}

namespace {

// The mutex guards all the other members. The map shares ownership of each variable until it is
// eliminated, and observer ids count up from 1 without reuse.
struct registry
{
    std::mutex mutex;
    std::map<std::wstring, std::shared_ptr<variable>> variables;
    std::map<int, observer> observers;
    int next_observer = 1;
};

registry& the_registry()
{
    static registry r;
    return r;
}

// Calls a copy of the list with the mutex released, so an observer may add or remove observers or
// look up variables. One removed after the copy was made can still get this call. A null value
// means the variable is gone.
void tell_observers(const std::wstring& name, const shared_value& v)
{
    std::vector<observer> copy;
    {
        auto& r = the_registry();
        std::lock_guard lock(r.mutex);
        for (auto& [id, o] : r.observers)
            copy.push_back(o);
    }
    for (auto& o : copy)
        o(name, v);
}

}  // namespace

int add_observer(observer o)
{
    auto& r = the_registry();
    std::lock_guard lock(r.mutex);
    const int id = r.next_observer++;
    r.observers.emplace(id, std::move(o));
    return id;
}

void remove_observer(int id)
{
    auto& r = the_registry();
    std::lock_guard lock(r.mutex);
    r.observers.erase(id);
}

}  // namespace detail

// Once this returns on another thread, the slot does not run again: queued deliveries test active
// under the same call_mutex. A second call finds slot_ empty and does nothing.
void connection::disconnect()
{
    auto slot = slot_.lock();
    slot_.reset();
    if (!slot)
        return;
    // Waits for a delivery in progress on the signal thread; the same thread re-enters.
    std::lock_guard lock(slot->call_mutex);
    slot->active = false;
    slot->fn = nullptr;
}

bool connection::connected() const
{
    auto slot = slot_.lock();
    return slot && slot->active;
}

scoped_connection& scoped_connection::operator=(scoped_connection&& o) noexcept
{
    // Without this test, a self-move would disconnect the slot it is meant to keep.
    if (this != &o) {
        c_.disconnect();
        c_ = std::move(o.c_);
        o.c_ = {};
    }
    return *this;
}

variable::variable(std::wstring name, const value& initial, Visibility visibility, Restrictions restrictions)
    : name_(std::move(name)), visibility_(visibility), restrictions_(restrictions),
      state_(std::make_shared<detail::variable_state>())
{
    state_->current = initial;
}

variable::~variable() = default;

std::shared_ptr<variable> variable::introduce(const std::wstring& name, const value& initial,
                                              Visibility visibility, Restrictions restrictions)
{
    // Null is refused as a value because observers are told null when a variable is eliminated.
    if (!initial || name.empty())
        return nullptr;
    auto v = std::make_shared<variable>(name, initial, visibility, restrictions);
    auto& r = detail::the_registry();
    {
        std::lock_guard lock(r.mutex);
        if (!r.variables.emplace(name, v).second)
            return nullptr;
    }
    // Private variables are not shown to the watchers of other programs.
    if (visibility != 0)
        detail::signals().post([name, initial] { detail::tell_observers(name, initial); });
    return v;
}

// Frees the name but not the object: holders can still read the last value, while set_value
// returns false from then on.
bool variable::eliminate(const std::wstring& name)
{
    std::shared_ptr<variable> v;
    {
        auto& r = detail::the_registry();
        std::lock_guard lock(r.mutex);
        auto it = r.variables.find(name);
        if (it == r.variables.end())
            return false;
        // Taking the pointer out of the map keeps the variable alive and lets the registry lock go
        // before the state lock is taken.
        v = std::move(it->second);
        r.variables.erase(it);
    }
    {
        std::lock_guard lock(v->state_->mutex);
        v->state_->eliminated = true;
    }
    if (v->visibility() != 0)
        detail::signals().post([name] { detail::tell_observers(name, nullptr); });
    return true;
}

std::shared_ptr<variable> variable::find(const std::wstring& name)
{
    auto& r = detail::the_registry();
    std::lock_guard lock(r.mutex);
    auto it = r.variables.find(name);
    return it == r.variables.end() ? nullptr : it->second;
}

// Does not compare with the old value, so writing the same value twice is delivered twice. True
// means stored and queued, not yet delivered.
bool variable::set_value(const value& v)
{
    if (!v)
        return false;
    std::vector<std::shared_ptr<detail::slot_record>> slots;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->eliminated)
            return false;
        state_->current = v;
        // Copied under the same lock as the write, so a slot connected later is not called for
        // this value.
        slots = state_->slots;
    }
    // Keeps the variable alive until the job has run; the object must therefore be owned by a
    // shared_ptr.
    auto self = shared_from_this();
    detail::signals().post([self, v, slots] {
        for (auto& slot : slots) {
            // Makes the test and the call one step, so disconnect() cannot come in between.
            std::lock_guard lock(slot->call_mutex);
            if (slot->active && slot->fn)
                slot->fn(self, v);
        }
        if (self->visibility_ != 0)
            detail::tell_observers(self->name_, v);
    });
    return true;
}

variable::value variable::get_value() const
{
    std::lock_guard lock(state_->mutex);
    return state_->current;
}

connection variable::connect_on_change_signal(change_slot slot)
{
    // The variable's list owns the record, and the connection only refers to it weakly, so
    // dropping a plain connection does not keep the slot from being called.
    auto record = std::make_shared<detail::slot_record>();
    record->fn = std::move(slot);
    std::lock_guard lock(state_->mutex);
    // Disconnected slots are dropped here rather than on every delivery.
    std::erase_if(state_->slots, [](const std::shared_ptr<detail::slot_record>& s) { return !s->active; });
    state_->slots.push_back(record);
    return connection(record);
}

void drain_signals()
{
    detail::signals().drain();
}

}  // namespace librelay
