/*
 * Checks FileVersionInfo against sample DLLs and a program lying next to the test executable, and
 * ChooseTranslation against a table of language lists. The file tests cover full, partial and
 * failed reads, with ExpectReset checking the state after a failure. The translation tests need no
 * files, because the function works on plain numbers.
 */
#include "fileversion/FileVersionInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using Shared::Utils::FileVersionInfo;

namespace
{
// Builds the path from the executable's own folder, so the tests do not depend on the current
// directory.
std::wstring BesideTest(const std::wstring& relative)
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    // Keeps the last separator. With no separator npos + 1 wraps to 0, and the relative path is
    // used alone.
    path.resize(path.find_last_of(L"\\/") + 1);
    return path + relative;
}

std::wstring Sample(const wchar_t* name)
{
    return BesideTest(std::wstring(L"testdata\\fileversion\\") + name + L".dll");
}

void ExpectReset(const FileVersionInfo& info)
{
    const VS_FIXEDFILEINFO zero{};
    // Compares the block byte by byte, so a leftover in a field without an accessor is noticed
    // too.
    EXPECT_EQ(std::memcmp(&info.FixedInfo(), &zero, sizeof(zero)), 0);
    EXPECT_EQ(info.ProductVersionMajor(), 0u);
    EXPECT_EQ(info.ProductVersionMinor(), 0u);
    EXPECT_EQ(info.CompanyName(), L"");
    EXPECT_EQ(info.ProductName(), L"");
    EXPECT_EQ(info.LegalCopyright(), L"");
    EXPECT_EQ(info.SpecialBuild(), L"");
}
} // namespace

TEST(FileVersionInfo, ReadsTheFixedBlockAndAllTwelveTexts)
{
    FileVersionInfo info;
    ASSERT_TRUE(info.Create(Sample(L"english").c_str()));
    EXPECT_EQ(info.FixedInfo().dwSignature, 0xFEEF04BDu);
    // The high word is the first number and the low word the second: 0x00030007 is 3.7, and
    // 0x00010002 below is 1.2.
    EXPECT_EQ(info.FixedInfo().dwFileVersionMS, 0x00030007u);
    EXPECT_EQ(info.FixedInfo().dwProductVersionLS, 0x00010002u);
    EXPECT_EQ(info.ProductVersionMajor(), 3u);
    EXPECT_EQ(info.ProductVersionMinor(), 7u);
    // The twelve expected texts all differ, so an accessor whose index does not match its key in
    // kKeys fails here.
    const std::vector<std::pair<std::wstring, std::wstring>> texts{
        {info.CompanyName(), L"Sample Company"},     {info.FileDescription(), L"Sample description"},
        {info.FileVersion(), L"3.7.1.2"},            {info.InternalName(), L"english"},
        {info.LegalCopyright(), L"Copyright (C) Sample"}, {info.OriginalFileName(), L"english.dll"},
        {info.ProductName(), L"Sample Product"},     {info.ProductVersion(), L"3.7"},
        {info.Comments(), L"Some comments"},         {info.LegalTrademarks(), L"Trade"},
        {info.PrivateBuild(), L"Private"},           {info.SpecialBuild(), L"Special"},
    };
    for (const auto& [read, expected] : texts)
        EXPECT_EQ(read, expected);
}

TEST(FileVersionInfo, ReadsTheShellsOwnResource)
{
    FileVersionInfo info;
    // Needs harbor.exe in the same folder as the test program.
    ASSERT_TRUE(info.Create(BesideTest(L"harbor.exe").c_str()));
    EXPECT_EQ(info.CompanyName(), L"Harbor Systems");
    EXPECT_EQ(info.ProductName(), L"Harbor");
    EXPECT_EQ(info.LegalCopyright(), L"Copyright (C) 2026 Harbor Systems");
    EXPECT_EQ(info.ProductVersionMajor(), 1u);
    EXPECT_EQ(info.ProductVersionMinor(), 0u);
}

TEST(FileVersionInfo, UsesAForeignOnlyTranslation)
{
    FileVersionInfo info;
    // When a file lists one translation, entry 0 is chosen whatever the user's language, so the
    // result does not vary with the machine.
    ASSERT_TRUE(info.Create(Sample(L"german").c_str()));
    EXPECT_EQ(info.CompanyName(), L"Deutsche Firma");
    EXPECT_EQ(info.ProductName(), L"Produkt");
    EXPECT_EQ(info.FileDescription(), L"");   // a missing item stays empty
    EXPECT_EQ(info.ProductVersionMajor(), 2u);
    EXPECT_EQ(info.ProductVersionMinor(), 5u);
}

TEST(FileVersionInfo, IgnoresARootBlockOfAnotherLengthButReadsTheTexts)
{
    FileVersionInfo info;
    ASSERT_TRUE(info.Create(Sample(L"oddroot").c_str()));
    // Create skips the fixed block because of its length but goes on to the translations, so the
    // numbers are 0 and the company name is still filled.
    EXPECT_EQ(info.FixedInfo().dwSignature, 0u);
    EXPECT_EQ(info.ProductVersionMajor(), 0u);
    EXPECT_EQ(info.CompanyName(), L"Odd");
}

TEST(FileVersionInfo, FailsResetWithoutAVersionResource)
{
    // The three paths cover a sample without version data, a file that does not exist and an empty
    // path.
    const std::wstring paths[] = {Sample(L"none"), BesideTest(L"no-such-file.dll"), L""};
    for (const std::wstring& path : paths)
    {
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        FileVersionInfo info;
        // Filling the object first matters: on a fresh one ExpectReset would pass even if a failed
        // Create cleared nothing.
        ASSERT_TRUE(info.Create(Sample(L"english").c_str()));
        EXPECT_FALSE(info.Create(path.c_str()));   // also clears what the earlier read left
        ExpectReset(info);
    }
    FileVersionInfo info;
    // A null path is turned into size 0 before any system call.
    EXPECT_FALSE(info.Create(nullptr));
    ExpectReset(info);
}

TEST(FileVersionInfo, CreateForProgramReadsTheRunningExecutable)
{
    // The test program has no version resource of its own.
    FileVersionInfo info;
    EXPECT_FALSE(info.CreateForProgram());
    // The result is the same whether the path lookup or the read failed, as both ways reset the
    // object.
    ExpectReset(info);
}

namespace
{
struct TranslationCase
{
    const char* label;
    std::vector<DWORD> entries;
    LANGID user;
    // An index into entries, not a language id.
    std::size_t expected;
};

DWORD Entry(WORD language, WORD codePage = 1200)
{
    // Same layout as the resource's list: language in the low word, code page in the high word.
    return MAKELONG(language, codePage);
}

class ChooseTranslation : public testing::TestWithParam<TranslationCase>
{
};

TEST_P(ChooseTranslation, PicksTheBestSuitedEntry)
{
    const TranslationCase& c = GetParam();
    EXPECT_EQ(FileVersionInfo::ChooseTranslation(c.entries.data(), c.entries.size(), c.user), c.expected);
}

// Most rows put the wanted entry after a weaker one, so returning the first entry would fail. User
// 0x0419 shares no low byte with 0x0409 or 0x0000, so the neutral rule decides and gives 1. For
// 0x0407, 0x0009, 0x0409 plain 0x0009 wins at 1. With 0x0407 and 0x040C no rule matches, and the
// answer falls back to 0.
const TranslationCase kTranslationCases[] = {
    {"ExactUserLanguage", {Entry(0x0409), Entry(0x0809), Entry(0x0000)}, 0x0809, 1},
    {"SamePrimaryLanguage", {Entry(0x0407), Entry(0x0409)}, 0x0809, 1},
    {"ExactBeforePrimary", {Entry(0x0409), Entry(0x0809)}, 0x0809, 1},
    {"NeutralBeforeEnglish", {Entry(0x0409), Entry(0x0000)}, 0x0419, 1},
    {"NeutralSublanguage", {Entry(0x0409), Entry(0x0400)}, 0x0419, 1},
    {"NeutralExactBeforeSublanguage", {Entry(0x0400), Entry(0x0000)}, 0x0419, 1},
    {"EnglishNeutral", {Entry(0x0407), Entry(0x0009), Entry(0x0409)}, 0x0419, 1},
    {"AnyEnglish", {Entry(0x0407), Entry(0x0C09)}, 0x0419, 1},
    {"FirstWhenNothingFits", {Entry(0x0407), Entry(0x040C)}, 0x0419, 0},
    {"CodePageIsNotCompared", {Entry(0x0419, 1251)}, 0x0419, 0},
};

// Labels become test names, so they must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, ChooseTranslation, testing::ValuesIn(kTranslationCases),
                         [](const testing::TestParamInfo<TranslationCase>& info) { return std::string(info.param.label); });
} // namespace
