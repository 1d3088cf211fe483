#include "app/InstanceMutex.h"

namespace Harbor_Base
{
std::unique_ptr<InstanceMutex> InstanceMutex::Create(const std::wstring& name)
{
    SetLastError(ERROR_SUCCESS);
    const HANDLE handle = CreateMutexW(nullptr, TRUE, name.c_str());
    const DWORD error = GetLastError();
    if (!handle)
        return nullptr;
    return std::unique_ptr<InstanceMutex>(new InstanceMutex(handle, error == ERROR_ALREADY_EXISTS));
}

InstanceMutex::~InstanceMutex()
{
    // Owned only when this object made it; ReleaseMutex of a foreign one fails harmlessly.
    if (!m_existed)
        ReleaseMutex(m_handle);
    CloseHandle(m_handle);
}
} // namespace Harbor_Base
