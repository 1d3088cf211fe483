#pragma once
// Holds a shared variable while its owner publishes it. Resetting eliminates the variable by its
// own name before the pointer goes, and change connections made through the holder are
// disconnected before that, so no slot can run on an owner that is being destroyed.

#include <librelay/variable.h>

#include <mutex>
#include <string>
#include <vector>

namespace telebridge {

class variable_holder
{
public:
    using value = librelay::variable::value;

    variable_holder() = default;
    variable_holder(const variable_holder&) = delete;
    variable_holder& operator=(const variable_holder&) = delete;
    // Disconnects and releases without eliminating: the owner decides with reset().
    ~variable_holder();

    // Introduces the variable with visibility 1; false (and nothing held) when the library
    // refuses, e.g. because another owner holds the name.
    bool introduce(const std::wstring& name, const value& initial, librelay::Restrictions restrictions);
    bool held() const;

    bool set(const value& v) const;
    bool set_text(const std::wstring& text) const;
    value get() const;
    // The text held, or the empty text when the variable is absent or holds another kind.
    std::wstring text() const;

    // Connects a change slot that lives as long as the variable is held.
    bool on_change(librelay::variable::change_slot slot);

    // Disconnects the slots, eliminates the variable by name and releases it.
    void reset();

private:
    std::shared_ptr<librelay::variable> current() const;
    mutable std::mutex mutex_;
    std::shared_ptr<librelay::variable> variable_;
    std::vector<librelay::scoped_connection> connections_;
};

}  // namespace telebridge
