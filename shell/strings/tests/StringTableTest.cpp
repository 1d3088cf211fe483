/*
 * Checks the string table from its defaults through reference resolution and read limits to the
 * settings' version. Most tests build a Fresh table, write to it with SetString and compare what
 * Read returns, so they do not affect each other. Two parameterized suites run one body over a
 * list of cases. The shared state is the process-wide table, which is only read here, and the
 * global settings object, which the last test changes and then clears.
 */
#include "strings/StringTable.h"

#include "AppSettings.h"
#include "StringSets.h"
#include "fileversion/FileVersionInfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Turns the pointer into an optional, so that comparisons look at the text and still tell "no
// value" from an empty text.
std::optional<std::wstring> Read(const HB_StringTable& table, const wchar_t* name)
{
    const std::shared_ptr<std::wstring> text = table.GetString(name);
    if (!text)
        return std::nullopt;
    return *text;
}

// A table whose version-resource defaults come from a file without a version resource.
struct Fresh
{
    // Must stay declared before `table`: members are initialized in this order, and the table's
    // constructor reads it.
    Shared::Utils::FileVersionInfo noResource;
    HB_StringTable table{noResource};
};
} // namespace

// The first four expectations rest on the version resource built into the test program. The
// caption and the registry key are expected in evaluated form, which shows that references to
// those four entries resolve.
TEST(StringTableDefaults, HoldsTheThirtyBuiltInTextsAndTheProgramsVersionResource)
{
    // Uses the process-wide table, so another test writing to it would break the exact texts and
    // the count below.
    const HB_StringTable& table = HB_StringTable::Instance();
    EXPECT_EQ(&table, &HB_StringTable::Instance());
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"System.Vendor.Name", L"Test Vendor"},
        {L"System.Product.Name", L"Strings Test"},
        {L"System.Product.Version", L"4.2"},
        {L"System.Product.Copyright", L"(C) Test Vendor"},
        {L"System.Settings.Loading", L"Loading application settings..."},
        {L"System.Settings.Saving", L"Saving application settings..."},
        {L"System.Modules.Loading", L"Loading extensions..."},
        {L"System.Modules.Unloading", L"Unloading extensions..."},
        {L"System.Module.Initialize", L"Initializing..."},
        {L"System.Module.SetupDependencies", L"Setting up dependencies..."},
        {L"System.Module.Serialize", L"Serializing..."},
        {L"System.Module.PostInitialize", L"Final initialization..."},
        {L"System.Module.Shutdown", L"Shutting down..."},
        {L"System.Application.Starting", L"Starting application..."},
        {L"System.Application.Closing", L"Closing application..."},
        {L"System.Application.CreatingEnvironment", L"Creating application environment..."},
        {L"System.Application.SureToClose", L"Are you sure you want to close this application?"},
        {L"System.GUI.Settings", L"Settings"},
        {L"System.GUI.SettingsDesc", L"Allows you to tune application and loaded modules settings"},
        {L"System.Application.RegistryKey", L"Test Vendor\\Strings Test"},
        {L"System.GUI.MainWindowCaption", L"Strings Test 4.2"},
        {L"System.GUI.MDITabView.CloseThis", L"Close"},
        {L"System.GUI.MDITabView.CloseThisDesc", L"Close tab"},
        {L"System.GUI.MDITabView.CloseAllButThis", L"Close All But This"},
        {L"System.GUI.MDITabView.CloseAllButThisDesc", L"Close all tabs but the current one"},
        {L"System.GUI.LOPWnd.Caption", L"Time-consuming operation is in progress..."},
        {L"System.GUI.Settings.Category", L"Category"},
        {L"System.GUI.Settings.SelectGroup", L"Please, choose the group element."},
        {L"System.GUI.ChangedDocs.Save", L"Save changes to documents?"},
        {L"System.GUI.ChangedDocs", L"Documents"},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(Read(table, name), std::optional<std::wstring>(text)) << std::wstring(name);
    // The exact count shows that the references among the defaults created no additional entries.
    EXPECT_EQ(table.Size(), std::size(expected));
    EXPECT_EQ(Read(table, L"system.gui.settings"), std::nullopt);   // names are case-sensitive
    EXPECT_EQ(Read(table, L"System.GUI.StatusBar.Idle"), std::nullopt);
    EXPECT_EQ(table.GetString(nullptr), nullptr);
}

TEST(StringTableDefaults, WithoutAVersionResourceTheVersionIsZeroAndTheNamesHaveNoValue)
{
    // The resource object was never filled, so its names are empty and its version numbers zero.
    Fresh fresh;
    EXPECT_EQ(Read(fresh.table, L"System.Product.Version"), L"0.0");
    EXPECT_EQ(Read(fresh.table, L"System.Vendor.Name"), std::nullopt);
    // The name is known although it reads as nothing: an empty text set on a new entry leaves the
    // has-value bit clear.
    EXPECT_NE(fresh.table.Find(L"System.Vendor.Name"), nullptr);
    // The version alone would give " 0.0", but one reference without value voids the whole
    // caption.
    EXPECT_EQ(Read(fresh.table, L"System.GUI.MainWindowCaption"), std::nullopt);
    EXPECT_EQ(Read(fresh.table, L"System.Application.RegistryKey"), std::nullopt);

    // Only the product name is written. The caption was parsed with the defaults and picks up the
    // name at its next read.
    fresh.table.SetString(L"System.Product.Name", L"Noctis");   // a string set fills it later
    EXPECT_EQ(Read(fresh.table, L"System.GUI.MainWindowCaption"), L"Noctis 0.0");
}

namespace
{
// One row of the table below: the writes applied to a fresh table, the name then read, and the
// text expected, or nullopt for no value.
struct ResolutionCase
{
    const char* label;
    // The order matters: some cases write a referrer before its target or write the same name
    // twice.
    std::vector<std::pair<const wchar_t*, const wchar_t*>> writes;   // SetString, in order
    const wchar_t* read;
    std::optional<std::wstring> expected;
};

class StringResolution : public testing::TestWithParam<ResolutionCase>
{
};

TEST_P(StringResolution, ReadsTheEvaluatedText)
{
    // The writes go on top of the built-in defaults, which is why a case can replace a default or
    // read the caption.
    const ResolutionCase& c = GetParam();
    Fresh fresh;
    for (const auto& [name, text] : c.writes)
        fresh.table.SetString(name, text);
    EXPECT_EQ(Read(fresh.table, c.read), c.expected);
    EXPECT_EQ(Read(fresh.table, c.read), c.expected);   // reads change nothing
}

// Some results are easy to misjudge. In "$($(B))" only the inner reference is valid, so the outer
// "$(" and ")" stay literal around b. "$(D)(B)" yields "$(B)" as final text, since the output is
// not parsed again. An entry whose first text is empty has no value, but one emptied after holding
// a text reads as empty, also through a reference. "$(M)$(M)" opens M twice in succession and not
// inside itself, so it is no cycle.
const ResolutionCase kResolutionCases[] = {
    {"PlainText", {{L"X", L"plain"}}, L"X", L"plain"},
    {"ReferenceBetweenLiterals", {{L"B", L"b"}, {L"X", L"a$(B)c"}}, L"X", L"abc"},
    {"DollarBeforeReference", {{L"B", L"b"}, {L"X", L"$$(B)"}}, L"X", L"$b"},
    {"BlankInsideParentheses", {{L"B", L"b"}, {L"X", L"$(B )"}}, L"X", L"$(B )"},
    {"MissingClosingParenthesis", {{L"B", L"b"}, {L"X", L"$(B"}}, L"X", L"$(B"},
    {"EmptyName", {{L"X", L"$()"}}, L"X", L"$()"},
    {"ReferenceInsideDollarParenthesis", {{L"B", L"b"}, {L"X", L"$($(B))"}}, L"X", L"$(b)"},
    {"NameWithDigitsUnderscoresPoints", {{L"a_1.B", L"v"}, {L"X", L"[$(a_1.B)]"}}, L"X", L"[v]"},
    {"ReferenceToNameNobodySets", {{L"X", L"$(Nobody)"}}, L"X", std::nullopt},
    {"NoPartialTextOnMissingReference", {{L"B", L"b"}, {L"X", L"$(B)$(Nobody)$(B)"}}, L"X", std::nullopt},
    {"NameSetAfterReferrer", {{L"X", L"<$(Late)>"}, {L"Late", L"late"}}, L"X", L"<late>"},
    {"ReferrerSeesChangedTarget", {{L"B", L"b"}, {L"X", L"$(B)"}, {L"B", L"new $(C)"}, {L"C", L"c"}}, L"X", L"new c"},
    {"NewEntryWithEmptyTextHasNoValue", {{L"E", L""}, {L"X", L"$(E)"}}, L"X", std::nullopt},
    {"EmptiedEntryReadsEmpty", {{L"V", L"v"}, {L"V", L""}}, L"V", L""},
    {"ReferenceToEmptiedEntry", {{L"V", L"$(B)"}, {L"B", L"b"}, {L"V", L""}, {L"X", L"[$(V)]"}}, L"X", L"[]"},
    {"SelfReference", {{L"A", L"x$(A)"}}, L"A", std::nullopt},
    {"MutualReference", {{L"A", L"$(B)"}, {L"B", L"$(A)"}}, L"B", std::nullopt},
    {"ReferrerOfCycle", {{L"A", L"$(B)"}, {L"B", L"$(A)"}, {L"X", L"x$(A)"}}, L"X", std::nullopt},
    {"SameEntryTwiceIsNoCycle", {{L"B", L"b"}, {L"M", L"$(B)-$(B)"}, {L"X", L"$(M)$(M)"}}, L"X", L"b-bb-b"},
    {"ResultIsNotScannedAgain", {{L"D", L"$"}, {L"B", L"b"}, {L"X", L"$(D)(B)"}}, L"X", L"$(B)"},
    {"CaseSensitiveReference", {{L"B", L"b"}, {L"X", L"$(b)"}}, L"X", std::nullopt},
    {"ReplacesADefault", {{L"System.GUI.Settings", L"Настройки"}}, L"System.GUI.Settings", L"Настройки"},
    {"VersionTextsFeedTheCaption", {{L"System.Product.Name", L"P"}, {L"System.Product.Version", L"2.1"}},
     L"System.GUI.MainWindowCaption", L"P 2.1"},
    {"UnknownName", {}, L"Nobody", std::nullopt},
};

// The label becomes part of the test's name, so it must be unique in the list and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Table, StringResolution, testing::ValuesIn(kResolutionCases),
                         [](const testing::TestParamInfo<ResolutionCase>& info) { return std::string(info.param.label); });
} // namespace

TEST(StringTable, ReadingANameNeverCreatesIt)
{
    Fresh fresh;
    // Taken after construction, so the defaults are already counted.
    const std::size_t before = fresh.table.Size();
    EXPECT_EQ(Read(fresh.table, L"Nobody"), std::nullopt);
    EXPECT_EQ(fresh.table.Size(), before);

    fresh.table.SetString(L"X", L"$(Nobody)");   // a reference creates its target without value
    // Find returns the entry itself, whereas GetString would give the same empty pointer for an
    // unknown name and for an entry without value.
    ASSERT_NE(fresh.table.Find(L"Nobody"), nullptr);
    EXPECT_FALSE(fresh.table.Find(L"Nobody")->flags & HB_TString::kHasValue);
    // Two more: X and the Nobody it refers to.
    EXPECT_EQ(fresh.table.Size(), before + 2);
}

// A duplicate made while parsing would go unnoticed in a plain read, as either entry gives no
// value. The test therefore compares the pointers and then uses the has-value bit as a second
// witness.
TEST(StringTable, ANewSelfReferencingEntryIsTheOneInTheTable)
{
    Fresh fresh;
    fresh.table.SetString(L"A", L"$(A)");
    const std::shared_ptr<HB_TString> entry = fresh.table.Find(L"A");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->parts.size(), 1u);
    // The reference leads back to the very object that Find returns, so parsing found the entry
    // already in the set.
    EXPECT_EQ(entry->parts[0].target, entry);
    EXPECT_EQ(Read(fresh.table, L"A"), std::nullopt);
    // The entry that was parsed keeps its value: emptied, it reads empty rather than no value.
    fresh.table.SetString(L"A", L"");
    // An entry that never held a text would read as no value here; the empty string shows that the
    // bit set by "$(A)" is still there.
    EXPECT_EQ(Read(fresh.table, L"A"), L"");
    // Replacing the text also ends the self-reference, as Parse clears the old parts first.
    fresh.table.SetString(L"A", L"a");
    EXPECT_EQ(Read(fresh.table, L"A"), L"a");
}

// Drives each of the three limits of a read in turn: depth with a chain, expansions with doubling,
// and length with two long halves. The texts themselves can be set without trouble, as parsing
// does not follow references.
TEST(StringTable, HostileReferencesAreCutOff)
{
    Fresh fresh;
    HB_StringTable& table = fresh.table;
    // A chain: N0 is plain, every further Nk refers to N(k-1).
    const std::size_t chain = 5000;
    // Writing in ascending order means each target already exists when its referrer is parsed.
    table.SetString(L"N0", L"x");
    for (std::size_t k = 1; k <= chain; ++k)
        table.SetString((L"N" + std::to_wstring(k)).c_str(), (L"$(N" + std::to_wstring(k - 1) + L")").c_str());
    // N64 opens the 64 entries N64 to N1, exactly the limit, and N0 is plain and does not count.
    // N65 would need a 65th.
    EXPECT_EQ(Read(table, (L"N" + std::to_wstring(HB_StringTable::kMaxDepth)).c_str()), L"x");
    EXPECT_EQ(Read(table, (L"N" + std::to_wstring(HB_StringTable::kMaxDepth + 1)).c_str()), std::nullopt);
    EXPECT_EQ(Read(table, (L"N" + std::to_wstring(chain)).c_str()), std::nullopt);

    // Doubling: Gk = G(k-1) twice. Small ones read, large ones stop instead of growing.
    const auto doubling = [&](const wchar_t* seed, int levels) {
        // Writing G0 again reseeds the whole pyramid, because the upper levels refer to it and
        // hold no copy of its text.
        table.SetString(L"G0", seed);
        for (int k = 1; k <= levels; ++k)
        {
            // G1 becomes "$(G0)$(G0)", G2 becomes "$(G1)$(G1)" and so on, so Gk holds the seed 2^k
            // times.
            const std::wstring previous = L"$(G" + std::to_wstring(k - 1) + L")";
            table.SetString((L"G" + std::to_wstring(k)).c_str(), (previous + previous).c_str());
        }
    };
    // Reading Gk follows 2^(k+1) - 2 references: 2046 for G10, well within the 65536 allowed.
    // Sixty levels stay below the depth limit, so G60 is stopped by the expansion count.
    doubling(L"ab", 60);
    std::wstring g10;
    for (int i = 0; i < 1024; ++i)
        g10 += L"ab";
    // 2^10 = 1024 copies of "ab", the string built by the loop above.
    EXPECT_EQ(Read(table, L"G10"), g10);
    EXPECT_EQ(Read(table, L"G60"), std::nullopt);
    // G0 held "ab" before and so keeps its has-value bit when emptied; on a new entry the empty
    // seed would have no value, and G12 would fail for that reason instead.
    doubling(L"", 60);   // empty texts grow nothing but still cost a visit each
    // 8190 references are followed for an empty result. G60 then fails although its length stays
    // zero, which shows that the expansion limit works on its own.
    EXPECT_EQ(Read(table, L"G12"), L"");
    EXPECT_EQ(Read(table, L"G60"), std::nullopt);

    // Length: two references to a long text exceed what one read may build.
    table.SetString(L"Long", std::wstring(HB_StringTable::kMaxLength / 2 + 1, L'y').c_str());
    // Each half has 524289 characters, so both need 1048578, two more than the limit of 1048576.
    // One half alone still reads.
    table.SetString(L"Twice", L"$(Long)$(Long)");
    EXPECT_EQ(Read(table, L"Long")->size(), HB_StringTable::kMaxLength / 2 + 1);
    EXPECT_EQ(Read(table, L"Twice"), std::nullopt);
}

namespace
{
// One row for the version tests: what the table holds before, the version text from the settings,
// and what the table and the crash text hold afterwards.
struct VersionCase
{
    const char* label;
    const wchar_t* stringSetVersion;   // written before, as a string set would; null for none
    const wchar_t* settingsVersion;
    std::optional<std::wstring> productVersion;
    std::wstring crashText;
};

class ProductVersion : public testing::TestWithParam<VersionCase>
{
};

// Runs SetProductVersionString once for each case and checks both of its results, the table entry
// and the fixed-size crash text.
TEST_P(ProductVersion, SetsTheVersionAndTheCrashHandlersText)
{
    const VersionCase& c = GetParam();
    Fresh fresh;
    // Gives the caption its other half. Without a product name it would have no value, whatever
    // the version.
    fresh.table.SetString(L"System.Product.Name", L"P");
    if (c.stringSetVersion)
        fresh.table.SetString(L"System.Product.Version", c.stringSetVersion);
    // The marker tells a buffer that was left alone from one that was written with an empty text.
    wchar_t crash[HB_StringTable::kCrashVersionLength] = L"untouched";
    fresh.table.SetProductVersionString(c.settingsVersion, crash);
    EXPECT_EQ(Read(fresh.table, L"System.Product.Version"), c.productVersion);
    EXPECT_EQ(std::wstring(crash), c.crashText);
    // Skipped when no version is expected, as the caption has no value then either.
    if (c.productVersion)
    {
        // The caption was parsed before and shows the new version.
        EXPECT_EQ(Read(fresh.table, L"System.GUI.MainWindowCaption"), L"P " + *c.productVersion);
    }
}

// "v.3" has no digits before the point, so its major number is 0, while "1." has none after it and
// gets minor 0. A version text from the settings is reduced to two numbers, but one from a string
// set is kept word for word, as "2.0 beta" shows. The 19-character value stays whole in the table
// and only its first 15 characters reach the crash text, leaving room for the terminator.
const VersionCase kVersionCases[] = {
    {"ThreeNumbers", nullptr, L"3.4.5", L"3.4", L"3.4"},
    {"OneNumber", nullptr, L"7", L"7.0", L"7.0"},
    {"TrailingPoint", nullptr, L"1.", L"1.0", L"1.0"},
    {"LeadingDigitsOnly", nullptr, L"12abc.5x", L"12.5", L"12.5"},
    {"NoLeadingNumber", nullptr, L"v.3", L"0.3", L"0.3"},
    {"HugeNumberSaturates", nullptr, L"99999999999.1", L"4294967295.1", L"4294967295.1"},
    {"EmptyKeepsTheDefault", nullptr, L"", L"0.0", L"0.0"},
    {"EmptyKeepsTheStringSet", L"2.0 beta", L"", L"2.0 beta", L"2.0 beta"},
    {"SettingsVersionBeatsTheStringSet", L"2.0 beta", L"5.6", L"5.6", L"5.6"},
    {"LongValueCutForTheCrashHandler", L"1234567890abcdefXYZ", L"", L"1234567890abcdefXYZ", L"1234567890abcde"},
    {"NoValueLeavesTheCrashText", L"$(Nobody)", L"", std::nullopt, L"untouched"},
};

// Gives the version cases readable names in the same way as the resolution cases.
INSTANTIATE_TEST_SUITE_P(Table, ProductVersion, testing::ValuesIn(kVersionCases),
                         [](const testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.label); });
} // namespace

// Follows the start-up order: string sets first, then the version from the global settings, and
// only then the reads.
TEST(StringTable, TakesTheSettingsStringSetsAndVersion)
{
    Fresh fresh;
    std::vector<HB_StringSet_Settings> sets(2);
    sets[0].Namespace = L"System.GUI";
    sets[0].strings.resize(2);
    sets[0].strings[0].id = L"Settings";
    sets[0].strings[0].Expression = L"Настройки";
    sets[0].strings[1].id = L"MainWindowCaption";
    // Refers to one name from the other set and one from the defaults, so the caption needs all
    // three sources.
    sets[0].strings[1].Expression = L"$(App.Name) $(System.Product.Version)";
    sets[1].Namespace = L"App";
    sets[1].strings.resize(1);
    sets[1].strings[0].id = L"Name";
    sets[1].strings[0].Expression = L"Noctis";
    fresh.table.CopyStringSets(sets);   // a set may refer to names of a later set

    // The overload without a version argument reads this process-wide object, so the value has to
    // be placed there.
    HB_GlobalAppSettings::Instance().version = L"2.7.1";
    wchar_t crash[HB_StringTable::kCrashVersionLength] = L"";
    fresh.table.SetProductVersionString(crash);
    EXPECT_EQ(Read(fresh.table, L"System.GUI.Settings"), L"Настройки");
    // App.Name had no value when the caption was parsed and got one from the second set; "2.7.1"
    // was cut to its first two numbers.
    EXPECT_EQ(Read(fresh.table, L"System.GUI.MainWindowCaption"), L"Noctis 2.7");
    EXPECT_EQ(std::wstring(crash), L"2.7");
    // The object outlives this test, so the version is emptied again for whatever runs after it in
    // the same process.
    HB_GlobalAppSettings::Instance().version.clear();
}
