#pragma once
// A named variable shared with the other programs of this machine. The process that introduces
// a variable holds it; change signals are delivered on a thread of the library's own.

#include "librelay/value.h"

#include <functional>
#include <memory>
#include <string>

namespace librelay {

// 0: private to this process; any other value: served to other programs.
using Visibility = std::uint32_t;
// 1: other programs may write the variable; 2 and 3: read-only to them.
using Restrictions = std::uint32_t;

class variable;
namespace detail {
struct slot_record;
struct variable_state;
}  // namespace detail

// A link from a change signal to its slot.
class connection
{
public:
    connection() = default;
    explicit connection(std::weak_ptr<detail::slot_record> slot) : slot_(std::move(slot)) {}
    // After this returns the slot is not running on another thread and will not be called again.
    // Called from within the slot itself it returns at once.
    void disconnect();
    bool connected() const;

private:
    std::weak_ptr<detail::slot_record> slot_;
};

// Disconnects when it goes.
class scoped_connection
{
public:
    scoped_connection() = default;
    scoped_connection(connection c) : c_(std::move(c)) {}
    scoped_connection(scoped_connection&& o) noexcept : c_(std::move(o.c_)) { o.c_ = {}; }
    scoped_connection& operator=(scoped_connection&& o) noexcept;
    scoped_connection(const scoped_connection&) = delete;
    scoped_connection& operator=(const scoped_connection&) = delete;
    ~scoped_connection() { c_.disconnect(); }
    void disconnect() { c_.disconnect(); }
    bool connected() const { return c_.connected(); }

private:
    connection c_;
};

class variable : public std::enable_shared_from_this<variable>
{
public:
    using value = shared_value;
    using change_slot = std::function<void(const std::shared_ptr<variable>&, const value&)>;

    // Null when a variable of that name already exists or the value is null.
    static std::shared_ptr<variable> introduce(const std::wstring& name, const value& initial,
                                               Visibility visibility, Restrictions restrictions);
    // Takes the variable out of the registry; holders keep a detached object that no longer
    // changes. False when there was none.
    static bool eliminate(const std::wstring& name);
    static std::shared_ptr<variable> find(const std::wstring& name);

    virtual ~variable();
    // Writes the value and signals the change (also when it equals the old one: every write is
    // an order). False for a null value or an eliminated variable.
    virtual bool set_value(const value& v);

    value get_value() const;
    const std::wstring& name() const { return name_; }
    Visibility visibility() const { return visibility_; }
    Restrictions restrictions() const { return restrictions_; }
    bool writable_by_others() const { return restrictions_ == 1; }

    connection connect_on_change_signal(change_slot slot);

    variable(std::wstring name, const value& initial, Visibility visibility, Restrictions restrictions);

private:
    friend struct detail::variable_state;
    const std::wstring name_;
    const Visibility visibility_;
    const Restrictions restrictions_;
    std::shared_ptr<detail::variable_state> state_;
};

// Blocks until every change signal queued so far has been delivered (for tests and shut-down).
void drain_signals();

}  // namespace librelay
