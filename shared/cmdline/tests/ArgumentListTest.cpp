/*
 * Checks ArgumentList mainly through a table: a row holds a command line, an option syntax and the
 * stop flag, together with the counts, values and positionals expected from them. One
 * parameterised test builds a list from a row and compares the results by letter or by long name.
 * Separate tests cover what a single parse cannot show: defaults, parsing again, replacing the
 * command line, IndexOf and the process-wide GlobalOptions.
 */
#include "cmdline/ArgumentList.h"
#include "cmdline/ShellOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Shared::Utils::ArgumentList;

namespace
{
// One option to check: by letter when `letter` is set, else by long name.
struct Expect
{
    // Zero selects the lookup by name; the name is then required, while rows with a letter leave
    // it null.
    wchar_t letter;
    const wchar_t* name;
    std::uint32_t count;
    // L"" stands for no value as well as an empty one, since GetValue without a default returns an
    // empty text for both.
    const wchar_t* value;
};

struct Case
{
    // Becomes part of the test's name, so it must be unique in the table and hold just letters,
    // digits or underscores.
    const char* label;
    const wchar_t* commandLine;
    const wchar_t* optionSyntax;
    bool stopAtPositional;
    // Options not listed here go unchecked, so a row that must show an option was not set has to
    // list it with count 0.
    std::vector<Expect> options;
    // Compared in full and in order; an empty list therefore demands that no positional was found.
    std::vector<std::wstring> positionals;
};

// These hold addresses of arrays defined in another unit. Such addresses are constants, so
// building the table does not depend on the order in which units are initialised.
const wchar_t* const kGlobal = Shared::Utils::kGlobalOptionSyntax;
const wchar_t* const kVerbs = Shared::Utils::kServiceVerbSyntax;

// In "-sl x" the flag s lets the cluster go on and l, with nothing after it, takes x; in "-ls" the
// letter l takes "s". "x -s y" with the stop flag keeps just x, while "x --stop y" without it
// keeps x and y. C++ escapes halve the backslashes: D:\\dir in the source is D:\dir on the command
// line, and unquoted it ends up as D:dir. In the blank-letter row a plain search for ' ' would hit
// index 1 of the global syntax, --user, which is why that option is expected to count 0.
const Case kCases[] = {
    {"LetterThenValue", L"harbor -l file.xml", kGlobal, true, {{L'l', nullptr, 1, L"file.xml"}, {0, L"layout", 1, L"file.xml"}}, {}},
    {"ValueGluedToLetter", L"harbor -lfile.xml", kGlobal, true, {{0, L"layout", 1, L"file.xml"}}, {}},
    {"LongNameThenValue", L"harbor --layout file.xml", kGlobal, true, {{L'l', nullptr, 1, L"file.xml"}}, {}},
    {"EqualsBelongsToName", L"harbor --layout=file.xml", kGlobal, true, {{L'l', nullptr, 0, L""}}, {}},
    {"FlagThenValueInCluster", L"harbor -sl x", kGlobal, true, {{L's', nullptr, 1, L""}, {L'l', nullptr, 1, L"x"}}, {}},
    {"ValueSwallowsRestOfCluster", L"harbor -ls", kGlobal, true, {{L's', nullptr, 0, L""}, {L'l', nullptr, 1, L"s"}}, {}},
    {"TrailingValueOption", L"harbor --layout", kGlobal, true, {{L'l', nullptr, 1, L""}}, {}},
    {"TrailingValueLetter", L"harbor -s -l", kGlobal, true, {{L's', nullptr, 1, L""}, {L'l', nullptr, 1, L""}}, {}},
    {"RepeatedFlag", L"harbor -s -s", kGlobal, true, {{L's', nullptr, 2, L""}, {0, L"service", 2, L""}}, {}},
    {"RepeatedValuesJoinedByLineFeed", L"harbor --user a --user b", kGlobal, true, {{0, L"user", 2, L"a\nb"}}, {}},
    {"RepeatedLetterValues", L"harbor -la -l b", kGlobal, true, {{L'l', nullptr, 2, L"a\nb"}}, {}},
    {"ValueMayLookLikeOption", L"harbor --user -s", kGlobal, true, {{0, L"user", 1, L"-s"}, {L's', nullptr, 0, L""}}, {}},
    {"StopAtFirstPositional", L"harbor x -s y", kGlobal, true, {{L's', nullptr, 0, L""}}, {L"x"}},
    {"OptionBeforePositional", L"harbor -s x", kGlobal, true, {{L's', nullptr, 1, L""}}, {L"x"}},
    {"PositionalsKeepGoingWithoutStop", L"harbor x --stop y", kVerbs, false, {{0, L"stop", 1, L""}}, {L"x", L"y"}},
    {"DoubleDashEndsOptions", L"harbor -- -s", kGlobal, true, {{L's', nullptr, 0, L""}}, {L"-s"}},
    {"LoneDashIsPositional", L"harbor - -s", kVerbs, false, {}, {L"-"}},
    {"UnknownLetterSkippedInCluster", L"harbor -xsz", kGlobal, true, {{L's', nullptr, 1, L""}}, {}},
    {"UnknownLongNameIgnored", L"harbor --verbose -p", kGlobal, true, {{L'p', nullptr, 1, L""}}, {}},
    {"LongNameCaseCounts", L"harbor --Service", kGlobal, true, {{L's', nullptr, 0, L""}}, {}},
    {"FlagsWithoutLetterOrName", L"harbor -p --no-splash -h", kGlobal, true,
     {{L'p', nullptr, 1, L""}, {0, L"no-splash", 1, L""}, {0, L"help", 1, L""}}, {}},
    {"UnquotedBackslashesVanish", L"harbor -l D:\\dir\\file.xml", kGlobal, true, {{L'l', nullptr, 1, L"D:dirfile.xml"}}, {}},
    {"DoubleQuotedPathKept", L"harbor -l \"D:\\dir\\file.xml\"", kGlobal, true, {{L'l', nullptr, 1, L"D:\\dir\\file.xml"}}, {}},
    {"SingleQuotedPathKept", L"harbor -l 'D:\\my dir\\f.xml'", kGlobal, true, {{L'l', nullptr, 1, L"D:\\my dir\\f.xml"}}, {}},
    {"DoubledBackslashesGiveOne", L"harbor -l D:\\\\dir\\\\f.xml", kGlobal, true, {{L'l', nullptr, 1, L"D:\\dir\\f.xml"}}, {}},
    {"BackslashMakesQuoteAndBlankOrdinary", L"harbor -l \\\"a\\ b", kGlobal, true, {{L'l', nullptr, 1, L"\"a b"}}, {}},
    {"BackslashAtEndStays", L"harbor -l x\\", kGlobal, true, {{L'l', nullptr, 1, L"x\\"}}, {}},
    {"QuotedPiecesJoin", L"harbor -l a\"b c\"'d e'f", kGlobal, true, {{L'l', nullptr, 1, L"ab cd ef"}}, {}},
    {"UnclosedQuoteRunsToEnd", L"harbor -l \"abc def", kGlobal, true, {{L'l', nullptr, 1, L"abc def"}}, {}},
    {"QuotedProgramPathDropped", L"\"C:\\Program Files\\harbor.exe\" -s", kGlobal, true, {{L's', nullptr, 1, L""}}, {}},
    {"AllWhitespaceKinds", L"harbor\t-s\r\n-l\vx\f", kGlobal, true, {{L's', nullptr, 1, L""}, {L'l', nullptr, 1, L"x"}}, {}},
    {"EmptyQuotedArgumentIsPositional", L"harbor \"\" -s", kGlobal, false, {{L's', nullptr, 1, L""}}, {L""}},
    {"OnlyProgramPath", L"harbor", kGlobal, true, {{L's', nullptr, 0, L""}, {L'l', nullptr, 0, L""}}, {}},
    {"EmptyCommandLine", L"", kGlobal, true, {{L's', nullptr, 0, L""}}, {}},
    // A blank letter marks options without a letter in the table; it must not reach them.
    {"BlankLetterNamesNoOption", L"harbor \"- \" \"-p \"", kGlobal, true, {{0, L"user", 0, L""}, {L'p', nullptr, 1, L""}}, {}},
    {"ServiceVerbs", L"harbor -i --timeout 30 --silent --wait", kVerbs, false,
     {{0, L"install", 1, L""}, {0, L"timeout", 1, L"30"}, {0, L"silent", 1, L""}, {0, L"wait", 1, L""}, {L'u', nullptr, 0, L""}}, {}},
    {"AttachedOnlyTakesEmptyRest", L"harbor -a x", L"a;b.", false, {{L'a', nullptr, 1, L""}}, {L"x"}},
    {"AttachedOnlyTakesGluedRest", L"harbor -avalue -b", L"a;b.", false, {{L'a', nullptr, 1, L"value"}, {L'b', nullptr, 1, L""}}, {}},
    {"AttachedOnlyByNameTakesNext", L"harbor --all x", L"a-all;", false, {{L'a', nullptr, 1, L"x"}}, {}},
    {"EmptyValueStillJoins", L"harbor -a -ab", L"a;", false, {{L'a', nullptr, 2, L"\nb"}}, {}},
    {"FlagsEndedByNextEntry", L"harbor -cab", L"abc", false,
     {{L'a', nullptr, 1, L""}, {L'b', nullptr, 1, L""}, {L'c', nullptr, 1, L""}}, {}},
    {"FirstOptionWithLetterWins", L"harbor -x", L"x-one.x-two.", false, {{0, L"one", 1, L""}, {0, L"two", 0, L""}}, {}},
};

class ArgumentListCases : public testing::TestWithParam<Case>
{
};

TEST_P(ArgumentListCases, SortsOptionsAndPositionals)
{
    const Case& c = GetParam();
    // The constructor splits and parses in one go, so the getters can be read at once.
    ArgumentList list(c.commandLine, c.optionSyntax, c.stopAtPositional);
    for (const Expect& e : c.options)
    {
        // The argument's type picks the overload: a wchar_t goes through IndexOfLetter, a pointer
        // through IndexOfName.
        if (e.letter)
        {
            SCOPED_TRACE(std::wstring(1, e.letter));
            EXPECT_EQ(list.GetCount(e.letter), e.count);
            // HasLetter is derived from GetCount; checking both keeps the pair consistent.
            EXPECT_EQ(list.HasLetter(e.letter), e.count != 0);
            EXPECT_EQ(list.GetValue(e.letter), e.value);
        }
        else
        {
            SCOPED_TRACE(std::wstring(e.name));
            EXPECT_EQ(list.GetCount(e.name), e.count);
            EXPECT_EQ(list.HasName(e.name), e.count != 0);
            EXPECT_EQ(list.GetValue(e.name), e.value);
        }
    }
    // Outside the loop, so rows without expected options, such as the lone dash, still check
    // something.
    EXPECT_EQ(list.PositionalTexts(), c.positionals);
}

// Names the instances after their labels instead of numbers, so a failure points to its row.
INSTANTIATE_TEST_SUITE_P(Table, ArgumentListCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.label); });

TEST(ArgumentList, DefaultsForMissingValuesAndUnknownOptions)
{
    // --user comes last and has no argument to take: its count is 1 but its value stays empty, so
    // the default applies below.
    ArgumentList list(L"harbor -s --user", Shared::Utils::kGlobalOptionSyntax, true);
    EXPECT_EQ(list.GetValue(L'l', L"default.xml"), L"default.xml");   // not given
    EXPECT_EQ(list.GetValue(L"user", L"nobody"), L"nobody");          // given without value
    EXPECT_EQ(list.GetValue(L'q', L"x"), L"x");                       // not in the option syntax
    // A null default is turned into an empty text and never reaches the std::wstring constructor.
    EXPECT_EQ(list.GetValue(L"layout", nullptr), L"");
    EXPECT_EQ(list.GetCount(L'q'), 0u);
    EXPECT_EQ(list.GetCount(L""), 0u);   // options without a name have an empty one
    EXPECT_EQ(list.GetCount(static_cast<const wchar_t*>(nullptr)), 0u);
    // Index 0 is the first entry of the syntax text, here s, which was given once.
    EXPECT_EQ(list.GetCountAt(0), 1u);
    // The global syntax has seven entries, so 99 lies past the tables and gives zero or the
    // default.
    EXPECT_EQ(list.GetCountAt(99), 0u);
    EXPECT_EQ(list.GetValueAt(99, L"d"), L"d");
}

TEST(ArgumentList, ParseAgainResortsTheSameArguments)
{
    // Under the global syntax --install is unknown and skipped without becoming a positional, so
    // -s is still reached.
    ArgumentList list(L"harbor --install -s x", Shared::Utils::kGlobalOptionSyntax, true);
    EXPECT_EQ(list.GetCount(L's'), 1u);
    EXPECT_EQ(list.GetCount(L"install"), 0u);

    // Parse resets counts, values and positionals before sorting the stored arguments again. The
    // verb syntax has no letter s, so the earlier count of 1 must drop to 0.
    list.Parse(Shared::Utils::kServiceVerbSyntax, false);
    EXPECT_EQ(list.GetCount(L"install"), 1u);
    EXPECT_EQ(list.GetCount(L's'), 0u);
    EXPECT_EQ(list.PositionalTexts(), (std::vector<std::wstring>{L"x"}));
}

TEST(ArgumentList, SetCommandLineMakesEveryArgumentPositional)
{
    ArgumentList list(L"harbor -s", Shared::Utils::kGlobalOptionSyntax, true);
    list.SetCommandLine(L"other -p a");
    // The program word "other" is dropped, so index 0 is "-p". Option-like words count as
    // positionals too until they are parsed.
    EXPECT_EQ(list.Arguments(), (std::vector<std::wstring>{L"-p", L"a"}));
    EXPECT_EQ(list.Positionals(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(list.GetCount(L's'), 0u);   // letters are gone until the next Parse
    // True because "a" remains a positional: p is a flag and takes no value.
    EXPECT_TRUE(list.Parse(Shared::Utils::kGlobalOptionSyntax, false));
    EXPECT_EQ(list.GetCount(L'p'), 1u);
}

TEST(ArgumentList, IndexOfIsExactAndAnswersLargestIntWhenAbsent)
{
    const std::vector<std::wstring> entries{L"a", L"B", L"a"};
    // "a" stands at 0 and 2; the first position is the answer.
    EXPECT_EQ(ArgumentList::IndexOf(entries, L"a"), 0u);
    EXPECT_EQ(ArgumentList::IndexOf(entries, L"B"), 1u);
    // Spelt as a number rather than kNotFound, so that a change of the constant shows up here.
    EXPECT_EQ(ArgumentList::IndexOf(entries, L"b"), 2147483647u);
}

TEST(GlobalOptions, IsParsedFromTheProcessCommandLine)
{
    const ArgumentList& options = Shared::Utils::GlobalOptions();
    // Equal addresses show that both calls return the same object and do not parse anew.
    EXPECT_EQ(&options, &Shared::Utils::GlobalOptions());
    // Holds as long as the test program is started without these options. Runner arguments such as
    // --gtest_filter=X are unknown long names to this syntax and are ignored.
    EXPECT_EQ(options.GetCount(Shared::Utils::Option::Service), 0u);
    EXPECT_EQ(options.GetCount(Shared::Utils::Option::NoSplash), 0u);
}
} // namespace
