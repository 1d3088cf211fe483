#pragma once
// One pointer per thread, for state read on every bus call. The first 64 slots live in the
// thread's own block (TEB::TlsSlots), which is read and written here directly: going through
// TlsSetValue costs several times a call of the bus itself. Compiler thread_local is emulated on
// this target and slower still.
#include <windows.h>
#include <winternl.h>

namespace AppFrame
{
class ThreadSlot
{
public:
    ThreadSlot() noexcept : m_index(TlsAlloc()) {}
    ~ThreadSlot() { TlsFree(m_index); }
    ThreadSlot(const ThreadSlot&) = delete;
    ThreadSlot& operator=(const ThreadSlot&) = delete;

    void* Get() const noexcept { return m_index < Direct ? Block()->TlsSlots[m_index] : TlsGetValue(m_index); }
    void Set(void* value) const noexcept
    {
        if (m_index < Direct)
            Block()->TlsSlots[m_index] = value;
        else
            TlsSetValue(m_index, value);
    }

private:
    // The calling thread's block, through its self pointer at fs:0x18 (what NtCurrentTeb reads).
    static TEB* Block() noexcept
    {
        TEB* block;
        __asm__("movl %%fs:0x18, %0" : "=r"(block));
        return block;
    }

    static constexpr DWORD Direct = 64;
    const DWORD m_index;
};
} // namespace AppFrame
