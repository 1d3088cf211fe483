#pragma once
// Base of the shell's own threads: a subclass supplies the body; the base starts the thread,
// carries the stop request, waits for the end and owns the handle.
#include <windows.h>

#include <atomic>
#include <cstdint>

namespace Shared::Primitives
{
class Thread
{
public:
    Thread() noexcept = default;
    // Closes the handle; neither stops nor waits for the thread.
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread once; true when it runs. With autoDelete the thread destroys this object
    // when the body returns, and the caller must not touch the object after Start.
    bool Start(bool autoDelete = false) noexcept;
    // Only sets the stop request; a body that blocks needs its own wake-up.
    void Stop() noexcept { m_stopRequest.store(1, std::memory_order_release); }
    // True when there is no thread or it ended within the time-out.
    bool Wait(DWORD timeoutMs = INFINITE) noexcept;
    // Waits for the end while serving the calling thread's windows.
    void WaitPumping() noexcept;
    // Releases the handle; the thread runs on.
    void Close() noexcept;

    // Takes effect when the body returns; the object is then gone.
    void SetAutoDelete(bool autoDelete) noexcept { m_autoDelete.store(autoDelete ? 1 : 0, std::memory_order_release); }

    HANDLE Handle() const noexcept { return m_handle; }
    DWORD ThreadId() const noexcept { return m_threadId; }

protected:
    // The body; its answer becomes the exit code (0xFFFF when it throws).
    virtual uint32_t Run() = 0;
    bool StopRequested() const noexcept { return m_stopRequest.load(std::memory_order_acquire) != 0; }

private:
    static unsigned __stdcall Entry(void* self) noexcept;

    std::atomic<uint32_t> m_stopRequest{0};
    HANDLE m_handle = nullptr;
    DWORD m_threadId = 0;
    std::atomic<uint32_t> m_autoDelete{0};
};
} // namespace Shared::Primitives
