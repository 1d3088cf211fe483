#pragma once
// The named mutex that keeps a second windowed shell from starting: created owned, held until
// the application's exit.
#include <windows.h>

#include <memory>
#include <string>

namespace Harbor_Base
{
class InstanceMutex
{
public:
    // Null when the mutex cannot be created.
    static std::unique_ptr<InstanceMutex> Create(const std::wstring& name);
    ~InstanceMutex();
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;

    // Another process (or object) held a mutex of this name already.
    bool AlreadyExisted() const noexcept { return m_existed; }

private:
    InstanceMutex(HANDLE handle, bool existed) noexcept : m_handle(handle), m_existed(existed) {}
    HANDLE m_handle;
    bool m_existed;
};
} // namespace Harbor_Base
