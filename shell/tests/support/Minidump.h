#pragma once
// Test support: the minidumps a program left in a folder, and whether one was written whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace HarborTesting
{
// The names of the ".dmp" files in the folder.
std::vector<std::wstring> DumpFiles(const std::wstring& folder);

// "MDMP", every stream of the directory inside the file, and the thread list, the module list and
// the exception among them.
testing::AssertionResult IsCompleteMinidump(const std::wstring& path);
} // namespace HarborTesting
