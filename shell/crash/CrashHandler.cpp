#include "crash/CrashHandler.h"

#include <dbghelp.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <new>

namespace Harbor_Base
{
namespace
{
using MiniDumpWriteDumpProc = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                            PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);
using PureCallHandler = void(__cdecl*)();
using InvalidParameterHandler = void(__cdecl*)(const wchar_t*, const wchar_t*, const wchar_t*, unsigned int, uintptr_t);
using SetPureCallHandlerProc = PureCallHandler(__cdecl*)(PureCallHandler);
using SetInvalidParameterHandlerProc = InvalidParameterHandler(__cdecl*)(InvalidParameterHandler);
using SetAbortBehaviorProc = unsigned int(__cdecl*)(unsigned int, unsigned int);
using RuntimeNewHandler = int(__cdecl*)(std::size_t);
using SetRuntimeNewHandlerProc = RuntimeNewHandler(__cdecl*)(RuntimeNewHandler);

// The DLL's operator new (which modules sharing the run-time call) asks this one; its answer 0
// would mean "do not retry", but the handler does not return.
int __cdecl OnRuntimeAllocationFailure(std::size_t) noexcept
{
    HB_CrashHandler::OnAllocationFailure();
    return 0;
}

constexpr unsigned int kCallReportFault = 0x2;

// The thread that writes the dump; 0 while there is none.
std::atomic<DWORD> g_fatalThread{0};

[[noreturn]] void Terminate() noexcept
{
    TerminateProcess(GetCurrentProcess(), 1);
    for (;;)
        Sleep(INFINITE);
}

// Lets exactly one thread go on to write the dump. The same thread coming back means the dump
// writer itself failed: end without a second attempt. Any other thread waits for the end that
// the writing thread brings.
void EnterFatalError() noexcept
{
    const DWORD self = GetCurrentThreadId();
    DWORD none = 0;
    if (g_fatalThread.compare_exchange_strong(none, self))
        return;
    if (none == self)
        Terminate();
    for (;;)
        Sleep(INFINITE);
}

[[noreturn]] void EndWithDump(EXCEPTION_POINTERS* pointers) noexcept
{
    WriteCrashDump(pointers);
    Terminate();
}

bool IsFileNameCharacter(wchar_t c)
{
    return c >= 0x20 && !std::wcschr(L"<>:\"/\\|?*", c);
}

// The run-time library here is msvcrt.dll with static additions; the DLL's own setters (where
// the system's msvcrt.dll has them) reach the checks inside the DLL as well.
HMODULE RuntimeLibrary()
{
    return GetModuleHandleW(L"msvcrt.dll");
}

template <typename Proc>
Proc RuntimeProc(const char* name)
{
    const HMODULE runtime = RuntimeLibrary();
    return runtime ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(runtime, name))) : nullptr;
}
} // namespace

LONG WINAPI HB_CrashHandler::OnUnhandledException(EXCEPTION_POINTERS* pointers) noexcept
{
    EnterFatalError();
    EndWithDump(pointers);
}

void __cdecl HB_CrashHandler::OnPureCall() noexcept
{
    EnterFatalError();
    EXCEPTION_POINTERS* pointers;
    CaptureExceptionPointers(pointers);
    EndWithDump(pointers);
}

void HB_CrashHandler::OnAllocationFailure() noexcept
{
    EnterFatalError();
    EXCEPTION_POINTERS* pointers;
    CaptureExceptionPointers(pointers);
    EndWithDump(pointers);
}

void __cdecl HB_CrashHandler::OnInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned int,
                                                 uintptr_t) noexcept
{
    EnterFatalError();
    EXCEPTION_POINTERS* pointers;
    CaptureExceptionPointers(pointers);
    EndWithDump(pointers);
}

void __cdecl HB_CrashHandler::OnSignal(int) noexcept
{
    EnterFatalError();
    EXCEPTION_POINTERS* pointers;
    CaptureExceptionPointers(pointers);
    EndWithDump(pointers);
}

void InstallCrashHandlers() noexcept
{
    SetUnhandledExceptionFilter(&HB_CrashHandler::OnUnhandledException);

    _set_purecall_handler(&HB_CrashHandler::OnPureCall);
    if (const auto setPureCall = RuntimeProc<SetPureCallHandlerProc>("_set_purecall_handler"))
        setPureCall(&HB_CrashHandler::OnPureCall);

    std::set_new_handler(&HB_CrashHandler::OnAllocationFailure);
    if (const auto setNewHandler = RuntimeProc<SetRuntimeNewHandlerProc>("?_set_new_handler@@YAP6AHI@ZP6AHI@Z@Z"))
        setNewHandler(&OnRuntimeAllocationFailure);

    _set_invalid_parameter_handler(&HB_CrashHandler::OnInvalidParameter);
    if (const auto setInvalidParameter = RuntimeProc<SetInvalidParameterHandlerProc>("_set_invalid_parameter_handler"))
        setInvalidParameter(&HB_CrashHandler::OnInvalidParameter);

    if (const auto setAbortBehavior = RuntimeProc<SetAbortBehaviorProc>("_set_abort_behavior"))
        setAbortBehavior(kCallReportFault, kCallReportFault);

    std::signal(SIGABRT, &HB_CrashHandler::OnSignal);
    std::signal(SIGINT, &HB_CrashHandler::OnSignal);
    std::signal(SIGTERM, &HB_CrashHandler::OnSignal);
}

void CrashDumpFileName(const wchar_t* version, const SYSTEMTIME& time, wchar_t (&name)[kCrashDumpNameLength]) noexcept
{
    std::size_t at = 0;
    const auto append = [&](const wchar_t* text) {
        while (*text)
            name[at++] = *text++;
    };
    const auto appendNumber = [&](unsigned value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            name[at + static_cast<std::size_t>(i)] = static_cast<wchar_t>(L'0' + value % 10);
        at += static_cast<std::size_t>(digits);
    };
    append(L"minidump_");
    for (std::size_t i = 0; version && i + 1 < HB_CrashHandler::kProductVersionLength && version[i]; ++i)
        name[at++] = IsFileNameCharacter(version[i]) ? version[i] : L'_';
    const struct
    {
        const wchar_t* before;
        unsigned value;
        int digits;
    } stamp[] = {{L"_", time.wYear, 4},   {L".", time.wMonth, 2},  {L".", time.wDay, 2},
                 {L"_", time.wHour, 2},   {L".", time.wMinute, 2}, {L".", time.wSecond, 2}};
    for (const auto& part : stamp)
    {
        append(part.before);
        appendNumber(part.value, part.digits);
    }
    append(L".dmp");
    name[at] = L'\0';
}

void WriteCrashDump(EXCEPTION_POINTERS* pointers) noexcept
{
    // By full path: the current directory, where the dumps go, is no place to load code from.
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + 13 >= MAX_PATH)
        return;
    std::wcscpy(path + length, L"\\dbghelp.dll");
    const HMODULE dbghelp = LoadLibraryW(path);
    if (!dbghelp)
        return;

    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t name[kCrashDumpNameLength];
    CrashDumpFileName(HB_CrashHandler::productVersion, now, name);
    const HANDLE file =
        CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const auto writeDump =
        reinterpret_cast<MiniDumpWriteDumpProc>(reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpWriteDump")));
    if (!writeDump)
        return;

    MINIDUMP_EXCEPTION_INFORMATION exception = {GetCurrentThreadId(), pointers, FALSE};
    // No callback record at all: some dbghelp versions call the routine of any record they get.
    if (writeDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal, &exception, nullptr, nullptr))
    {
        CloseHandle(file);
        FreeLibrary(dbghelp);
    }
}
} // namespace Harbor_Base
