#pragma once
// Which module's resources windows and resources created on a thread belong to. Each thread runs in
// the program's own state unless a scope has switched it.
#include <windows.h>

namespace AppFrame
{
struct ModuleState
{
    HINSTANCE instance;  // the module
    HINSTANCE resources; // where its resources are looked up
};

// The program's own module state (the executable's instance).
ModuleState& AppModuleState() noexcept;

// The calling thread's current module state.
ModuleState& CurrentModuleState() noexcept;

// Switches the calling thread to a module state for the scope's lifetime.
class ModuleStateScope
{
public:
    explicit ModuleStateScope(ModuleState& state) noexcept;
    ~ModuleStateScope();
    ModuleStateScope(const ModuleStateScope&) = delete;
    ModuleStateScope& operator=(const ModuleStateScope&) = delete;

private:
    void* m_previous;
};
} // namespace AppFrame
