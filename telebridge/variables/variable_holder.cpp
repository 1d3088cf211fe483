/*
 * Publishes a variable for its owner and keeps the change connections made on it. introduce()
 * comes first; until it succeeds, setters and on_change() answer false and reads come back empty.
 * The mutex guards only the pointer and the connection list: methods copy or move these out and
 * call the library without the lock.
 */
#include "variables/variable_holder.h"

namespace telebridge {

variable_holder::~variable_holder()
{
    std::vector<librelay::scoped_connection> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    // Leaving the scope disconnects, outside the lock: a running slot may read this holder.
}

bool variable_holder::introduce(const std::wstring& name, const value& initial, librelay::Restrictions restrictions)
{
    auto v = librelay::variable::introduce(name, initial, 1, restrictions);
    std::lock_guard lock(mutex_);
    variable_ = v;
    return v != nullptr;
}

// The copy keeps the variable alive for the caller even if reset() runs right after the lock is
// released.
std::shared_ptr<librelay::variable> variable_holder::current() const
{
    std::lock_guard lock(mutex_);
    return variable_;
}

bool variable_holder::held() const
{
    return current() != nullptr;
}

bool variable_holder::set(const value& nv) const
{
    auto v = current();
    return v && v->set_value(nv);
}

bool variable_holder::set_text(const std::wstring& text) const
{
    return set(librelay::make_value(text));
}

variable_holder::value variable_holder::get() const
{
    auto v = current();
    return v ? v->get_value() : nullptr;
}

std::wstring variable_holder::text() const
{
    const auto* t = librelay::text_of(get());
    return t ? *t : std::wstring();
}

bool variable_holder::on_change(librelay::variable::change_slot slot)
{
    auto v = current();
    if (!v)
        return false;
    auto c = v->connect_on_change_signal(std::move(slot));
    std::lock_guard lock(mutex_);
    connections_.emplace_back(std::move(c));
    return true;
}

void variable_holder::reset()
{
    std::vector<librelay::scoped_connection> connections;
    std::shared_ptr<librelay::variable> v;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
        v = std::move(variable_);
        variable_.reset();
    }
    // Slots go before the variable, and outside the lock, since a running slot may call back into
    // this holder and need the mutex.
    connections.clear();
    // Null when nothing was held, so a second reset() or one after a refused introduce()
    // eliminates nothing.
    if (v)
        librelay::variable::eliminate(v->name());
}

}  // namespace telebridge
