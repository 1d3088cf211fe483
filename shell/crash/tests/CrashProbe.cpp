// A program that installs the crash handlers during static construction, as the shell does, and
// then fails in the way its first argument names. A second argument, when given, becomes the
// product version through the string table first.
//
// Files in the current directory tell the test what else ran: "after" when the program went on
// past the failure, "destructed" when static destruction ran.
#include "crash/CrashHandler.h"
#include "fileversion/FileVersionInfo.h"
#include "strings/StringTable.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

// Outside the unnamed namespace and not final, so that the compiler cannot see every override and
// drop the call of the pure slot.
struct PureBase
{
    PureBase();
    virtual void Pure() = 0;
    virtual ~PureBase() = default;
};
__attribute__((noipa)) void CallPure(PureBase* object)
{
    object->Pure();
}
PureBase::PureBase()
{
    CallPure(this);   // still a PureBase: the call reaches the pure slot
}
struct PureDerived : PureBase
{
    void Pure() override {}
};

namespace
{
void Mark(const char* name)
{
    if (FILE* file = std::fopen(name, "wb"))
        std::fclose(file);
}

// Stands in for the application object: installs the handlers when constructed.
struct ApplicationStandIn
{
    ApplicationStandIn() { Harbor_Base::InstallCrashHandlers(); }
    ~ApplicationStandIn() { Mark("destructed"); }
} g_application;

volatile int* volatile g_null = nullptr;
void* volatile g_kept = nullptr;
volatile std::size_t g_tooMuch = 0xFFFFFF00u;   // more than a 32-bit process can have

void AccessViolation()
{
    *g_null = 1;
}

// Both threads fault at the same moment; one dump is complete, the process ends with 1.
void TwoThreads()
{
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread first([go] { WaitForSingleObject(go, INFINITE); AccessViolation(); });
    std::thread second([go] { WaitForSingleObject(go, INFINITE); std::raise(SIGTERM); });
    Sleep(50);
    SetEvent(go);
    first.join();
    second.join();
}

// Exception information that the dump writer cannot read: it faults inside the writer.
void FaultInsideTheWriter()
{
    EXCEPTION_POINTERS unreadable = {reinterpret_cast<EXCEPTION_RECORD*>(16), reinterpret_cast<CONTEXT*>(16)};
    Harbor_Base::HB_CrashHandler::OnUnhandledException(&unreadable);
}

void Fail(const std::wstring& way)
{
    if (way == L"access")
        AccessViolation();
    else if (way == L"purecall")
        PureDerived derived;
    else if (way == L"purecall-handler")
    {
        // What code built against the run-time's own pure-call check reaches.
        const _purecall_handler handler = _set_purecall_handler(nullptr);
        _set_purecall_handler(handler);
        if (handler)
            handler();
    }
    else if (way == L"alloc")
        g_kept = ::operator new(g_tooMuch);
    else if (way == L"invalid")
    {
        // What the run-time's parameter checks call.
        if (const _invalid_parameter_handler handler = _get_invalid_parameter_handler())
            handler(L"buffer != nullptr", L"Fail", L"CrashProbe.cpp", 1, 0);
    }
    else if (way == L"abort")
        std::abort();
    else if (way == L"sigabrt")
        std::raise(SIGABRT);
    else if (way == L"sigint")
        std::raise(SIGINT);
    else if (way == L"sigterm")
        std::raise(SIGTERM);
    else if (way == L"throw")
        throw std::runtime_error("nobody catches this");
    else if (way == L"threads")
        TwoThreads();
    else if (way == L"writer")
        FaultInsideTheWriter();
}
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc > 2)
    {
        HB_StringTable table{Shared::Utils::FileVersionInfo()};
        table.SetString(L"System.Product.Version", argv[2]);
        table.SetProductVersionString(L"", Harbor_Base::HB_CrashHandler::productVersion);
    }
    Fail(argc > 1 ? argv[1] : L"");
    Mark("after");
    return 0;
}
