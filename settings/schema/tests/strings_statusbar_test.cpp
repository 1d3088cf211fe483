/*
 * Reads string sets and status bars from XML text and checks the objects or the text written back
 * from them. String sets go through the list helpers and a status bar through the ones for a
 * single element, but both use the same kind of round-trip table. The rows show which defaults are
 * left out on writing and how an incomplete entry ends its own list while the read still succeeds.
 * The last tests fix the numeric ids behind the pane names and the failure for an unknown name.
 */
#include <gtest/gtest.h>

#include "SchemaXml.h"
#include "StatusBar.h"
#include "StringSets.h"

namespace
{
using SchemaTest::ReadList;
using SchemaTest::RoundTripCase;
using SchemaTest::WriteList;
using StringSets = std::vector<HB_StringSet_Settings>;

// The expression goes into the XML unescaped, so a caller has to pass markup characters already
// escaped, as in "&amp;".
std::string String(const char* id, const char* expression)
{
    return std::string("<String id=\"") + id + "\"><Expression>" + expression + "</Expression></String>";
}

TEST(StringSets, ReadKeepsOrderAndExpressionsUnresolved)
{
    StringSets sets;
    ASSERT_EQ(ReadList("<Strings><StringSet namespace=\"System.Product\">" + String("Version", "1.1") +
                              String("VersionString", "Version $(System.Product.Version) &amp; more") +
                              "</StringSet><StringSet namespace=\"System.Product\">" + String("Version", "2.0") +
                              "</StringSet></Strings>",
                       L"Strings", L"StringSet", sets),
              HB_OK);
    // Both sets use the namespace System.Product and stay separate, in document order; nothing is
    // merged at this stage.
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].Namespace, L"System.Product");
    ASSERT_EQ(sets[0].strings.size(), 2u);
    // XML escapes are decoded, so "&amp;" arrives as "&", but the $(...) reference is kept as
    // plain text for later.
    EXPECT_EQ(sets[0].strings[1].Expression, L"Version $(System.Product.Version) & more");
    EXPECT_EQ(sets[1].strings.at(0).Expression, L"2.0");
}

class StringSetRoundTrip : public testing::TestWithParam<SchemaTest::RoundTripCase>
{
};

TEST_P(StringSetRoundTrip, WritesWhatItRead)
{
    StringSets sets;
    ASSERT_EQ(ReadList("<Strings>" + GetParam().input + "</Strings>", L"Strings", L"StringSet", sets), HB_OK);
    EXPECT_EQ(WriteList(L"Strings", L"StringSet", sets), "<Strings>" + GetParam().Expected() + "</Strings>")
        << GetParam().what;
}

// The second row loses "b"-like entries only within one set: in "n" the string "c" is dropped
// behind the one without id, yet set "m" is read in full. The last two rows separate a missing
// Expression, which ends the list, from an empty one, which is kept as an empty string and written
// with both tags.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringSetRoundTrip,
    testing::Values(
        RoundTripCase{"an empty namespace is not written", "<StringSet namespace=\"\">" + String("a", "x") + "</StringSet>",
                  "<StringSet>" + String("a", "x") + "</StringSet>"},
        RoundTripCase{"a string without id ends its set's list only",
                  "<StringSet namespace=\"n\">" + String("a", "x") + "<String><Expression>y</Expression></String>" +
                      String("c", "z") + "</StringSet><StringSet namespace=\"m\">" + String("d", "w") + "</StringSet>",
                  "<StringSet namespace=\"n\">" + String("a", "x") + "</StringSet><StringSet namespace=\"m\">" +
                      String("d", "w") + "</StringSet>"},
        RoundTripCase{"a string without Expression ends its set's list",
                  "<StringSet namespace=\"n\"><String id=\"a\" />" + String("b", "x") + "</StringSet>",
                  "<StringSet namespace=\"n\" />"},
        RoundTripCase{"an Expression without text is empty", "<StringSet>" + String("a", "") + "</StringSet>",
                  "<StringSet><String id=\"a\"><Expression></Expression></String></StringSet>"}),
    SchemaTest::RowName());

class StatusBarRoundTrip : public testing::TestWithParam<SchemaTest::RoundTripCase>
{
};

TEST_P(StatusBarRoundTrip, WritesWhatItRead)
{
    HB_StatusBarSettings bar;
    ASSERT_EQ(SchemaTest::Read(GetParam().input, L"StatusBar", bar), HB_OK);
    EXPECT_EQ(SchemaTest::Write(L"StatusBar", bar), GetParam().Expected()) << GetParam().what;
}

// A colour of 4294967295 is the default and disappears on writing, while 255 and 65280 are kept.
// Names such as "usr5" and "NUM" are matched in any case and written back in their fixed spelling,
// "Usr5" and "Num".
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusBarRoundTrip,
    testing::Values(
        RoundTripCase{"indicator names in any case; colours below 4294967295 are kept",
                  "<StatusBar visible=\"false\"><Pane type=\"usr5\" foreground=\"255\" /><Pane type=\"NUM\" "
                  "background=\"65280\" foreground=\"4294967295\" /></StatusBar>",
                  "<StatusBar visible=\"false\"><Pane type=\"Usr5\" foreground=\"255\" /><Pane type=\"Num\" "
                  "background=\"65280\" /></StatusBar>"},
        RoundTripCase{"a pane without type ends the list",
                  "<StatusBar><Pane type=\"Sep\" /><Pane foreground=\"1\" /><Pane type=\"Caps\" /></StatusBar>",
                  "<StatusBar><Pane type=\"Sep\" /></StatusBar>"},
        RoundTripCase{"no panes", "<StatusBar />", "<StatusBar />"}),
    SchemaTest::RowName());

TEST(StatusBar, IndicatorIdsAreTheFrameworkIds)
{
    HB_StatusBarSettings bar;
    ASSERT_EQ(SchemaTest::Read("<StatusBar><Pane type=\"Usr1\" /><Pane type=\"Usr9\" /><Pane type=\"Ext\" />"
                               "<Pane type=\"Rec\" /><Pane type=\"Ovr\" /><Pane type=\"Scrl\" /></StatusBar>",
                               L"StatusBar", bar),
              HB_OK);
    // The loop below runs over the panes and indexes the expected ids with the same counter.
    // Without this stop a shorter list would pass unnoticed and a longer one would read past the
    // array.
    ASSERT_EQ(bar.panes.size(), 6u);
    // In the order of the panes in the text above, not in numeric order: Rec is 59141 and comes
    // before Ovr with 59140. The enum values are the ids themselves, so renumbering the enum would
    // break this.
    const int expected[] = {32868, 32876, 59136, 59141, 59140, 59139};
    for (std::size_t i = 0; i < bar.panes.size(); ++i)
        EXPECT_EQ(static_cast<int>(bar.panes[i].type), expected[i]) << i;
}

TEST(StatusBar, PaneTypeThatIsNoNameFailsWith16)
{
    HB_StatusBarSettings bar;
    // A type that is present but unknown is an error, whereas a pane with no type at all only ends
    // the list, as in the table above.
    EXPECT_EQ(SchemaTest::Read("<StatusBar><Pane type=\"Clock\" /></StatusBar>", L"StatusBar", bar), HB_BADTEXT);
}
} // namespace
