#include "appframe/ModuleState.h"

namespace AppFrame
{
namespace
{
// A plain TLS slot: this is on the path of every bus call, and compiler thread_local goes through
// emulated TLS here. An empty slot stands for the program's own state.
DWORD Slot() noexcept
{
    static const DWORD slot = TlsAlloc();
    return slot;
}
} // namespace

ModuleState& AppModuleState() noexcept
{
    static ModuleState state{GetModuleHandleW(nullptr), GetModuleHandleW(nullptr)};
    return state;
}

ModuleState& CurrentModuleState() noexcept
{
    auto* state = static_cast<ModuleState*>(TlsGetValue(Slot()));
    return state ? *state : AppModuleState();
}

ModuleStateScope::ModuleStateScope(ModuleState& state) noexcept : m_previous(TlsGetValue(Slot()))
{
    TlsSetValue(Slot(), &state);
}

ModuleStateScope::~ModuleStateScope()
{
    TlsSetValue(Slot(), m_previous);
}
} // namespace AppFrame
