/*
 * Loads the skeleton module from a folder beside the test program, looks up HB_QueryModule by its
 * undecorated name and expects HB_NOTIMPL with a null object.
 */
#include <windows.h>
#include <gtest/gtest.h>
#include <harbor/HBStatus.h>
#include <string>

namespace
{
std::wstring ModulePath(const wchar_t* file)
{
    wchar_t self[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    // Keeps the last separator, so the folder can be appended directly.
    path.resize(path.find_last_of(L"\\/") + 1);
    return path + HB_TEST_MODULE_DIR + L"\\" + file;
}
} // namespace

TEST(SkeletonModule, LoadsAndAnswersThroughPlainExport)
{
    HMODULE module = LoadLibraryW(ModulePath(L"skeleton_module.hbm").c_str());
    ASSERT_NE(module, nullptr) << GetLastError();
    using QueryModule = HBSTATUS(__cdecl*)(void**);
    auto query = reinterpret_cast<QueryModule>(reinterpret_cast<void*>(GetProcAddress(module, "HB_QueryModule")));
    ASSERT_NE(query, nullptr);
    // Starts as non-null, so the null check below proves that the call wrote to it.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(query(&object), HB_NOTIMPL);
    EXPECT_EQ(object, nullptr);
    FreeLibrary(module);
}
