#pragma once
// The shell's one record of a fatal error: a minidump in the current directory, after which the
// process ends at once with exit code 1. The handlers cover unhandled structured exceptions, pure
// calls, failed allocations, invalid run-time parameters and SIGABRT, SIGINT and SIGTERM.
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace Harbor_Base
{
class HB_CrashHandler
{
public:
    // Characters of the product-version text, terminator included.
    static constexpr std::size_t kProductVersionLength = 16;
    // The product version in dump names. Zero until start-up fills it from the string table
    // (HB_StringTable::SetProductVersionString); static storage, so usable from the first static
    // constructor on.
    static inline wchar_t productVersion[kProductVersionLength] = {};

    HB_CrashHandler() noexcept = default;
    // Leaves the handlers installed.
    virtual ~HB_CrashHandler() = default;
    HB_CrashHandler(const HB_CrashHandler&) = delete;
    HB_CrashHandler& operator=(const HB_CrashHandler&) = delete;

    // The handlers. Each writes one dump and ends the process with 1; none returns. A second
    // fatal error while a dump is being written ends the process without another dump.
    static LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) noexcept;
    static void __cdecl OnPureCall() noexcept;
    static void OnAllocationFailure() noexcept;
    static void __cdecl OnInvalidParameter(const wchar_t* expression, const wchar_t* function, const wchar_t* file,
                                           unsigned int line, uintptr_t reserved) noexcept;
    static void __cdecl OnSignal(int signal) noexcept;
};

// Installs the process-wide handlers of HB_CrashHandler, in this order: the unhandled-exception
// filter, the pure-call handler, the new handler, the invalid-parameter handler, the abort
// behaviour (fault reporting on, other flags kept), and SIGABRT, SIGINT and SIGTERM. The run-time
// handlers go to the program's own static run-time and, where msvcrt.dll has the setter, to the
// DLL as well, which the modules share.
void InstallCrashHandlers() noexcept;

// Writes "minidump_<version>_<local date and time>.dmp" into the current directory through
// dbghelp from the system folder. Nothing happens when dbghelp, the file or the dump call fails.
void WriteCrashDump(EXCEPTION_POINTERS* pointers) noexcept;

// "minidump_" + 15 version characters + "_yyyy.mm.dd_hh.mm.ss.dmp" + terminator, with room to spare.
constexpr std::size_t kCrashDumpNameLength = 64;
// The dump's file name for a version text and a local time, built without the heap (the
// allocation handler calls it). Characters that cannot stand in a file name are replaced by '_';
// the version is read up to its terminator or 15 characters.
void CrashDumpFileName(const wchar_t* version, const SYSTEMTIME& time, wchar_t (&name)[kCrashDumpNameLength]) noexcept;

// Exception information for handlers that get none from the system: the caller's registers,
// a record with code 0 at the caller's instruction. Inlined, so that the registers are those of
// the handler that calls it. The blocks live in static storage (a handler may run because memory
// ran out) and are shared: only the one thread that writes the dump may call it.
__attribute__((always_inline)) inline void CaptureExceptionPointers(EXCEPTION_POINTERS*& pointers) noexcept
{
    static CONTEXT context;
    static EXCEPTION_RECORD record;
    static EXCEPTION_POINTERS captured;
    RtlCaptureContext(&context);
    context.ContextFlags = CONTEXT_CONTROL;   // 0x10001
    record = {};
    record.ExceptionAddress = reinterpret_cast<void*>(static_cast<uintptr_t>(context.Eip));
    captured.ExceptionRecord = &record;
    captured.ContextRecord = &context;
    pointers = &captured;
}
} // namespace Harbor_Base
