/*
 * Checks two text helpers against tables of inputs and expected results, without touching files or
 * loading modules. MakeElementName turns a display text into an element name, and ParsePluginsDirs
 * splits the plug-in setting into folder and pattern pairs. The last test feeds the parser a very
 * long text.
 */
#include "modules/ElementName.h"
#include "modules/PluginsDirs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Harbor_Base::MakeElementName;
using Harbor_Base::ParsePluginsDirs;

TEST(MakeElementName, KeepsLettersAndDigitsAndPrefixesADigit)
{
    // Only ASCII letters and digits survive, and the first character is looked at after the
    // filtering: "Карта 2" shrinks to "2" and then becomes "S2". An empty result gets no prefix.
    // Different names can give the same element, as "Map 1" and "Map-1" do.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"9 Map-View", L"S9MapView"}, {L"Map 1", L"Map1"},   {L"Map-1", L"Map1"},     {L"Plain", L"Plain"},
        {L"a_b.c", L"abc"},           {L"Карта 2", L"S2"},   {L"Карта", L""},         {L"-+!", L""},
        {L"", L""},                   {L"007", L"S007"},     {L"x9", L"x9"},
    };
    for (const auto& [name, element] : cases)
        EXPECT_EQ(MakeElementName(name), element) << std::wstring(name);
    EXPECT_EQ(MakeElementName(nullptr), L"");
}

namespace
{
// One setting text and the pairs expected from it, in order of appearance.
struct PluginsCase
{
    const char* label;
    std::wstring text;
    std::vector<std::pair<std::wstring, std::wstring>> folders;
};

class PluginsDirsCases : public testing::TestWithParam<PluginsCase>
{
};

TEST_P(PluginsDirsCases, FindsFolderAndPatternPairs)
{
    // Copied into pairs because std::pair brings the comparison and the readable failure output.
    std::vector<std::pair<std::wstring, std::wstring>> found;
    for (const Harbor_Base::ModuleFolder& entry : ParsePluginsDirs(GetParam().text))
        found.emplace_back(entry.folder, entry.pattern);
    EXPECT_EQ(found, GetParam().folders);
}

// One semicolon directly after a complete pair is a separator; others belong to the next folder,
// hence ";b". A pair needs text on both sides, so "a()" yields nothing. A second opening
// parenthesis restarts the search: "a(b(*.x)" gives only folder b.
const PluginsCase kPluginsCases[] = {
    {"Shipped", L"modules(*.hbm)", {{L"modules", L"*.hbm"}}},
    {"Separated", L"a(*.x);b(*.y)", {{L"a", L"*.x"}, {L"b", L"*.y"}}},
    {"Adjacent", L"a(*.x)b(*.y)", {{L"a", L"*.x"}, {L"b", L"*.y"}}},
    {"BlankBelongsToFolder", L"a(*.x) b(*.y)", {{L"a", L"*.x"}, {L" b", L"*.y"}}},
    {"StrayClosingParenthesisSkipped", L")a(*.x)", {{L"a", L"*.x"}}},
    {"TextWithoutParentheses", L"modules", {}},
    {"Empty", L"", {}},
    {"NoFolder", L"(*.x);b(*.y)", {{L";b", L"*.y"}}},
    {"EmptyPattern", L"a()b(*.y)", {{L"b", L"*.y"}}},
    {"DoubleOpening", L"a((*.x)", {}},
    {"NestedOpening", L"a(b(*.x)", {{L"b", L"*.x"}}},
    {"UnclosedLast", L"a(*.x);b(*.y", {{L"a", L"*.x"}}},
    {"DoubleSemicolon", L"a(*.x);;b(*.y)", {{L"a", L"*.x"}, {L";b", L"*.y"}}},
    {"PathsAndBlanks", L"C:\\My Modules(*.hbm);..\\shared(x?.dll)", {{L"C:\\My Modules", L"*.hbm"}, {L"..\\shared", L"x?.dll"}}},
};

INSTANTIATE_TEST_SUITE_P(Table, PluginsDirsCases, testing::ValuesIn(kPluginsCases),
                         [](const testing::TestParamInfo<PluginsCase>& info) { return std::string(info.param.label); });
} // namespace

// The folder and the pattern have 200,000 characters each; a matcher that recursed once per
// character could exhaust the stack.
TEST(PluginsDirs, LongHostileTextIsScannedWithoutRecursion)
{
    const std::wstring text = std::wstring(200000, L'a') + L"(" + std::wstring(200000, L'b') + L")";
    const auto folders = ParsePluginsDirs(text);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].folder.size(), 200000u);
}
