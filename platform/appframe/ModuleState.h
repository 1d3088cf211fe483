#pragma once
// Which module's resources windows and resources created on a thread belong to. Each thread runs in
// the program's own state unless a scope has switched it. Switching is on the path of every bus
// call, so it is inline and writes nothing when the state does not change.
#include "appframe/ThreadSlot.h"

namespace AppFrame
{
struct ModuleState
{
    HINSTANCE instance;  // the module
    HINSTANCE resources; // where its resources are looked up
};

// The program's own module state (the executable's instance).
inline ModuleState& AppModuleState() noexcept
{
    static ModuleState state{GetModuleHandleW(nullptr), GetModuleHandleW(nullptr)};
    return state;
}

namespace Detail
{
// Holds the thread's state when it is not the program's own (empty otherwise).
inline const ThreadSlot& ModuleStateSlot() noexcept
{
    static const ThreadSlot slot;
    return slot;
}

inline void* SlotValueFor(ModuleState& state) noexcept
{
    return &state == &AppModuleState() ? nullptr : &state;
}
} // namespace Detail

// The calling thread's current module state.
inline ModuleState& CurrentModuleState() noexcept
{
    auto* state = static_cast<ModuleState*>(Detail::ModuleStateSlot().Get());
    return state ? *state : AppModuleState();
}

// Switches the calling thread to a module state for the scope's lifetime.
class ModuleStateScope
{
public:
    explicit ModuleStateScope(ModuleState& state) noexcept
        : m_previous(Detail::ModuleStateSlot().Get()), m_value(Detail::SlotValueFor(state))
    {
        if (m_value != m_previous)
            Detail::ModuleStateSlot().Set(m_value);
    }
    ~ModuleStateScope()
    {
        if (m_value != m_previous)
            Detail::ModuleStateSlot().Set(m_previous);
    }
    ModuleStateScope(const ModuleStateScope&) = delete;
    ModuleStateScope& operator=(const ModuleStateScope&) = delete;

private:
    void* const m_previous;
    void* const m_value;
};
} // namespace AppFrame
