/*
 * Checks crash dumps at two levels. The file-name builder is called directly with a fixed time.
 * The handlers end their process, so those cases start crash_probe.exe as a child and judge it
 * from outside, by its exit code, its dump files and the marker files "after" and "destructed".
 * Run has to come before the checks, because they read what the child left in the test's folder.
 */
#include "crash/CrashHandler.h"
#include "strings/StringTable.h"

#include "ChildProcess.h"
#include "Minidump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Harbor_Base::HB_CrashHandler;

// The string table fills the crash handler's text directly; the two must agree on its size.
static_assert(HB_CrashHandler::kProductVersionLength == HB_StringTable::kCrashVersionLength);

namespace
{
// Returns a std::wstring so that EXPECT_EQ compares characters instead of addresses; the
// conversion stops at the terminator in the buffer.
std::wstring Name(const wchar_t* version, const SYSTEMTIME& time)
{
    wchar_t name[Harbor_Base::kCrashDumpNameLength];
    Harbor_Base::CrashDumpFileName(version, time, name);
    return name;
}

// SYSTEMTIME puts the day of the week before the day of the month: 4 is Thursday, 17 the date. The
// single digits 5 and 9 bring out the zero padding in "13.05.09".
constexpr SYSTEMTIME kDecember17 = {2026, 12, 4, 17, 13, 5, 9, 0};
} // namespace

TEST(CrashDumpName, FollowsTheVersionAndLocalTime)
{
    EXPECT_EQ(Name(L"1.1", kDecember17), L"minidump_1.1_2026.12.17_13.05.09.dmp");
    EXPECT_EQ(Name(L"", kDecember17), L"minidump__2026.12.17_13.05.09.dmp");
    EXPECT_EQ(Name(L"123456789012345", kDecember17), L"minidump_123456789012345_2026.12.17_13.05.09.dmp");
    // A text that filled all 16 characters without a terminator is still read as 15.
    const wchar_t unterminated[16] = {L'a', L'b', L'c', L'd', L'e', L'f', L'g', L'h',
                                      L'i', L'j', L'k', L'l', L'm', L'n', L'o', L'p'};
    EXPECT_EQ(Name(unterminated, kDecember17), L"minidump_abcdefghijklmno_2026.12.17_13.05.09.dmp");
}

TEST(CrashDumpName, ReplacesWhatCannotStandInAFileName)
{
    // The dot is kept; the slash and the colon each become one underscore, so the text keeps its
    // length.
    EXPECT_EQ(Name(L"1.0/beta:2", kDecember17), L"minidump_1.0_beta_2_2026.12.17_13.05.09.dmp");
    EXPECT_EQ(Name(L"a\\b*c?d\"e<f>g|h", kDecember17), L"minidump_a_b_c_d_e_f_g_h_2026.12.17_13.05.09.dmp");
    EXPECT_EQ(Name(L"x\ty", kDecember17), L"minidump_x_y_2026.12.17_13.05.09.dmp");
}

namespace
{
struct Failure
{
    const char* name;
    const wchar_t* way;
};

// Runs the probe in a folder of its own and reads what it left there.
class CrashProbe : public testing::TestWithParam<Failure>
{
protected:
    void SetUp() override { m_folder = HarborTesting::FreshTestFolder(L"crashtests"); }

    HarborTesting::ChildResult Run(const std::wstring& way, const std::wstring& version = {})
    {
        std::wstring command = HarborTesting::Quoted(HarborTesting::ProgramFolder() + L"\\crash_probe.exe") + L" " + way;
        // Without a version the child gets one argument, skips the string table and leaves
        // productVersion zero.
        if (!version.empty())
            command += L" " + HarborTesting::Quoted(version);
        return HarborTesting::RunChild(command, m_folder);
    }

    std::vector<std::wstring> Dumps() const { return HarborTesting::DumpFiles(m_folder); }
    bool Exists(const wchar_t* name) const { return fs::exists(fs::path(m_folder) / name); }
    ::testing::AssertionResult IsCompleteMinidump(const std::wstring& name) const
    {
        return HarborTesting::IsCompleteMinidump((fs::path(m_folder) / name).wstring());
    }

    // The version becomes part of a regular expression, so callers escape it: L"2\\.7" matches a
    // literal dot only. A failing ASSERT leaves this helper but not the test that called it.
    void ExpectOneDumpAndNothingElse(const HarborTesting::ChildResult& result, const std::wstring& version)
    {
        ASSERT_TRUE(result.started);
        ASSERT_TRUE(result.finished) << "the probe hung";
        EXPECT_EQ(result.exitCode, 1u);
        const std::vector<std::wstring> dumps = Dumps();
        // Has to be fatal: the checks below index dumps[0].
        ASSERT_EQ(dumps.size(), 1u);
        const std::wregex pattern(L"minidump_" + version + L"_\\d{4}\\.\\d{2}\\.\\d{2}_\\d{2}\\.\\d{2}\\.\\d{2}\\.dmp");
        EXPECT_TRUE(std::regex_match(dumps[0], pattern)) << fs::path(dumps[0]).string();
        EXPECT_TRUE(IsCompleteMinidump(dumps[0]));
        EXPECT_FALSE(Exists(L"after")) << "the program went on after the failure";
        EXPECT_FALSE(Exists(L"destructed")) << "static destruction ran";
    }

    std::wstring m_folder;
};
} // namespace

TEST_P(CrashProbe, WritesOneDumpAndEndsWithOne)
{
    ExpectOneDumpAndNothingElse(Run(GetParam().way, L"2.7"), L"2\\.7");
}

// The lambda turns each Failure's name into the test's suffix, so names must be unique and made of
// letters and digits. The way must match a branch of the probe's Fail; an unknown one would end
// normally with 0.
INSTANTIATE_TEST_SUITE_P(EveryWay, CrashProbe,
                         testing::Values(Failure{"AccessViolation", L"access"}, Failure{"PureCall", L"purecall"},
                                         Failure{"PureCallHandler", L"purecall-handler"},
                                         Failure{"FailedAllocation", L"alloc"},
                                         Failure{"InvalidParameter", L"invalid"}, Failure{"Abort", L"abort"},
                                         Failure{"SigAbrt", L"sigabrt"}, Failure{"SigInt", L"sigint"},
                                         Failure{"SigTerm", L"sigterm"}, Failure{"UncaughtException", L"throw"},
                                         Failure{"TwoThreadsAtOnce", L"threads"}),
                         [](const testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

// Tests declared with TEST_F run once and have no parameter, so they must not call GetParam.
TEST_F(CrashProbe, BeforeTheVersionIsSetTheVersionPartIsEmpty)
{
    ExpectOneDumpAndNothingElse(Run(L"access"), L"");
}

TEST_F(CrashProbe, VersionCharactersThatNoFileNameTakesAreReplaced)
{
    ExpectOneDumpAndNothingElse(Run(L"sigterm", L"3.0 beta/2"), L"3\\.0 beta_2");
}

TEST_F(CrashProbe, AFaultInsideTheDumpWriterEndsWithOneWithoutRecursion)
{
    const HarborTesting::ChildResult result = Run(L"writer", L"2.7");
    ASSERT_TRUE(result.finished) << "the probe hung";
    EXPECT_EQ(result.exitCode, 1u);
    // The failed attempt stays as it is: no second attempt wrote a dump over it.
    const std::vector<std::wstring> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_FALSE(IsCompleteMinidump(dumps[0]));
    EXPECT_FALSE(Exists(L"after"));
    EXPECT_FALSE(Exists(L"destructed"));
}

// The control case: "none" matches no branch in the probe, so both markers must appear. That gives
// their absence in the failure tests its meaning.
TEST_F(CrashProbe, WithoutAFailureTheProgramEndsNormally)
{
    const HarborTesting::ChildResult result = Run(L"none", L"2.7");
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(Dumps().empty());
    EXPECT_TRUE(Exists(L"after"));
    EXPECT_TRUE(Exists(L"destructed"));
}
