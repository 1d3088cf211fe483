// Gives a Wine prefix a PostScript printer on the FILE: port and makes it the default, so that
// printing and print preview can be tested (a fresh prefix has no printer). Exit code 0 when the
// printer is there.
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>

namespace
{
const wchar_t kPrinter[] = L"HarborTestPrinter";
const wchar_t kDriver[] = L"Wine PostScript Driver";
const wchar_t kEnvironment[] = L"Windows NT x86";

// The generic PPD that Wine's spooler carries as its resource "PPDFILE" 1, written to a file.
bool WritePpd(const std::wstring& path)
{
    const HMODULE spooler = LoadLibraryExW(L"winspool.drv", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    const HRSRC resource = spooler ? FindResourceW(spooler, MAKEINTRESOURCEW(1), L"PPDFILE") : nullptr;
    const HGLOBAL loaded = resource ? LoadResource(spooler, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return false;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const DWORD size = SizeofResource(spooler, resource);
    const bool ok = WriteFile(file, data, size, &written, nullptr) && written == size;
    CloseHandle(file);
    return ok;
}
} // namespace

int wmain()
{
    // The driver's files are looked up in the spooler's driver folder of the version.
    wchar_t folder[MAX_PATH] = {};
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, const_cast<wchar_t*>(kEnvironment), 1, reinterpret_cast<BYTE*>(folder),
                                    sizeof(folder), &needed))
    {
        std::fprintf(stderr, "GetPrinterDriverDirectoryW failed: %lu\n", GetLastError());
        return 1;
    }
    const std::wstring versionFolder = std::wstring(folder) + L"\\3";
    CreateDirectoryW(versionFolder.c_str(), nullptr);
    const std::wstring ppd = versionFolder + L"\\harbor-test-printer.ppd";
    if (!WritePpd(ppd))
    {
        std::fputs("no PPD in the spooler's resources\n", stderr);
        return 1;
    }
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<wchar_t*>(kDriver);
    driver.pEnvironment = const_cast<wchar_t*>(kEnvironment);
    driver.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
    driver.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
    driver.pDataFile = const_cast<wchar_t*>(ppd.c_str());
    driver.pDefaultDataType = const_cast<wchar_t*>(L"RAW");
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES) &&
        GetLastError() != ERROR_PRINTER_DRIVER_ALREADY_INSTALLED)
    {
        std::fprintf(stderr, "AddPrinterDriverExW failed: %lu\n", GetLastError());
        return 1;
    }
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<wchar_t*>(kPrinter);
    info.pPortName = const_cast<wchar_t*>(L"FILE:");
    info.pDriverName = const_cast<wchar_t*>(kDriver);
    info.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
    info.pDatatype = const_cast<wchar_t*>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    if (const HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info)))
        ClosePrinter(printer);
    else if (GetLastError() != ERROR_PRINTER_ALREADY_EXISTS)
    {
        std::fprintf(stderr, "AddPrinterW failed: %lu\n", GetLastError());
        return 1;
    }
    if (!SetDefaultPrinterW(kPrinter))
    {
        std::fprintf(stderr, "SetDefaultPrinterW failed: %lu\n", GetLastError());
        return 1;
    }
    return 0;
}
