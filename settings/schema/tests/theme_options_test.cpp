/*
 * Reads HB_ThemeOptions from short XML texts, writes it back and compares the result as exact
 * text, so element order and left-out defaults count as much as the values. The first two tests
 * pin the defaults, once for absent elements and once for an empty DockingPanes. Two table-driven
 * suites follow: one holds rows that must survive reading and writing, the other rows that must
 * fail with a given status. The rows build their input with Theme and the two constants for the
 * mandatory command maps.
 */
#include <gtest/gtest.h>

#include "SchemaXml.h"
#include "ThemeOptions.h"

namespace
{
using SchemaTest::FailureCase;
using SchemaTest::Read;
using SchemaTest::RoundTripCase;
using SchemaTest::Write;

// The smallest CommandBars that reads: leaving out either map gives HB_NOTFOUND, as the failure
// rows below show. It is also what an object holding only defaults writes, so it serves as input
// and as expected output.
const char kMinimalCommandBars[] = "<CommandBars><HiddenCommands /><UsedCommands /></CommandBars>";

// Adds no white space, because the result is compared character by character with what Write
// returns.
std::string Theme(const std::string& inside)
{
    return "<ThemeOptions>" + inside + "</ThemeOptions>";
}

// DockingPanes and IconInfo are absent here, and their values come from defaults for the whole
// element. These differ from the defaults of the single fields: an absent DockingPanes gives
// opacity 0 and navigation 1, an empty one gives 255 and 15 in the next test.
TEST(ThemeOptions, MinimalElementTakesEveryDefault)
{
    HB_ThemeOptions options;
    ASSERT_EQ(Read(Theme(kMinimalCommandBars), L"ThemeOptions", options), HB_OK);
    const HB_CommandBarsOptions& bars = options.CommandBars;
    EXPECT_EQ(bars.theme, XTPPaintTheme::Ribbon);
    EXPECT_EQ(bars.ThemeFile, L"default.theme");
    EXPECT_TRUE(bars.AlwaysShowFullMenus);
    EXPECT_FALSE(bars.LargeIcons);
    EXPECT_EQ(bars.KeyboardCuesUse, XTPKeyboardCuesUse::All);
    EXPECT_EQ(bars.Icons.cx, 16);
    EXPECT_EQ(bars.LargeIconsSize.cy, 32);
    EXPECT_EQ(bars.PopupIcons.cx, 16);
    EXPECT_TRUE(bars.ShowKeyboardTips);
    EXPECT_EQ(options.DockingPanes.theme, XTPDockingPanePaintTheme::Office2007);
    EXPECT_EQ(options.DockingPanes.FloatingFramesOpacity, 0);
    EXPECT_EQ(options.DockingPanes.KeyboardNavigate, 1u);
    EXPECT_EQ(options.IconInfo.bUseDisabledIcons, TRUE);
    EXPECT_EQ(options.IconInfo.bOfficeStyleDisabledIcons, TRUE);
    // The absent elements stay absent on writing; only the two mandatory maps come back.
    EXPECT_EQ(Write(L"ThemeOptions", options), Theme(kMinimalCommandBars));
}

// The empty element has to be written back although each field in it is at its default. If it were
// dropped, the next read would find no DockingPanes and give 0 and 1 in place of 255 and 15.
TEST(ThemeOptions, EmptyDockingPanesElementTakesTheFieldDefaults)
{
    HB_ThemeOptions options;
    ASSERT_EQ(Read(Theme(std::string(kMinimalCommandBars) + "<DockingPanes />"), L"ThemeOptions", options), HB_OK);
    EXPECT_EQ(options.DockingPanes.FloatingFramesOpacity, 255);
    EXPECT_EQ(options.DockingPanes.KeyboardNavigate, 15u);
    EXPECT_EQ(Write(L"ThemeOptions", options), Theme(std::string(kMinimalCommandBars) + "<DockingPanes />"));
}

class ThemeOptionsRoundTrip : public testing::TestWithParam<SchemaTest::RoundTripCase>
{
};

// Each row goes through two passes. The first compares the written text with the row's
// expectation, which may differ from the input; the second reads that text again and must write it
// unchanged, which shows that the written form is stable.
TEST_P(ThemeOptionsRoundTrip, WritesWhatItRead)
{
    HB_ThemeOptions options;
    ASSERT_EQ(Read(GetParam().input, L"ThemeOptions", options), HB_OK);
    const std::string written = Write(L"ThemeOptions", options);
    EXPECT_EQ(written, GetParam().Expected()) << GetParam().what;

    // A fresh object is needed, since map containers add to what they hold and throw HB_BADTEXT
    // for a key already present. Reading ids 3 and 7 a second time into the same maps would fail.
    HB_ThemeOptions again;
    ASSERT_EQ(Read(written, L"ThemeOptions", again), HB_OK);
    EXPECT_EQ(Write(L"ThemeOptions", again), written);
}

// The same two maps without their parent, for rows that put other options into CommandBars. They
// go last there because that is where they are written.
const char kMaps[] = "<HiddenCommands /><UsedCommands />";

// The elements stand in the order in which they are written, as the row expects this very text
// back. Each value must differ from its default, for example icon width 20 against 16 and opacity
// 128 against 255, or it would be left out on writing. LargeIcons occurs twice: the flag first,
// then the size.
const std::string kEveryOption =
    Theme("<CommandBars theme=\"Custom\"><ThemeFile>a.theme</ThemeFile><ThemeIniFile>a.ini</ThemeIniFile>"
          "<AlwaysShowFullMenus>false</AlwaysShowFullMenus><ShowFullAfterDelay>false</ShowFullAfterDelay>"
          "<ToolBarScreenTips>false</ToolBarScreenTips><ToolBarAccelTips>true</ToolBarAccelTips>"
          "<LargeIcons>true</LargeIcons><SyncFloatingBars>false</SyncFloatingBars>"
          "<ShowExpandButtonAlways>false</ShowExpandButtonAlways><DblClickFloat>false</DblClickFloat>"
          "<ShowTextBelowIcons>true</ShowTextBelowIcons><AltDragCustomization>false</AltDragCustomization>"
          "<AutoHideUnusedPopups>false</AutoHideUnusedPopups><ShowPopupBarToolTips>false</ShowPopupBarToolTips>"
          "<AnimationType>Fade</AnimationType><AutoUpdateShortcuts>false</AutoUpdateShortcuts>"
          "<KeyboardCuesUse>AmpersandOnly</KeyboardCuesUse><FlyByStatus>false</FlyByStatus>"
          "<Icons><Width>20</Width><Height>20</Height></Icons>"
          "<LargeIcons><Width>40</Width><Height>40</Height></LargeIcons>"
          "<PopupIcons><Width>18</Width><Height>18</Height></PopupIcons>"
          "<UseAltNumPadKeys>true</UseAltNumPadKeys><UseSystemSaveBitsStyle>false</UseSystemSaveBitsStyle>"
          "<WrapLargePopups>true</WrapLargePopups><ShowKeyboardTips>false</ShowKeyboardTips>"
          "<KeyboardCuesShow>WindowsDefault</KeyboardCuesShow>" + std::string(kMaps) + "</CommandBars>"
          "<DockingPanes theme=\"Visio2007\"><ClientMargin>4</ClientMargin>"
          "<StickyFloatingFrames>true</StickyFloatingFrames><HideClient>true</HideClient>"
          "<UseSplitterTracker>false</UseSplitterTracker><ShowMaximizeButton>true</ShowMaximizeButton>"
          "<LockSplitters>true</LockSplitters><AlphaDockingContext>false</AlphaDockingContext>"
          "<ShowDockingContextStickers>false</ShowDockingContextStickers>"
          "<ShowContentsWhileDragging>false</ShowContentsWhileDragging>"
          "<ThemedFloatingFrames>false</ThemedFloatingFrames><FloatingFramesOpacity>128</FloatingFramesOpacity>"
          "<KeyboardNavigate>3</KeyboardNavigate><DefaultPaneOptions>6</DefaultPaneOptions>"
          "<CaptionDirection>AutoBySize</CaptionDirection>"
          "<DockingContextStickerStyle>VisualStudio2005</DockingContextStickerStyle></DockingPanes>"
          "<IconInfo><UseFadedIcons>1</UseFadedIcons><UseDisabledIcons>0</UseDisabledIcons>"
          "<IconsWithShadow>1</IconsWithShadow><OfficeStyleDisabledIcons>0</OfficeStyleDisabledIcons></IconInfo>");

// The flag and the size share the element name LargeIcons and are told apart by position alone.
// With a size of 24 standing first, the flag consumes that element and stays false, the size finds
// no second element and stays 32, and so only the minimal text is written. Unknown names such as
// Metro, or 3 for the keyboard cues, do not fail the read; the default is kept and therefore not
// written.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ThemeOptionsRoundTrip,
    testing::Values(
        RoundTripCase{"theme names read in any case and are written as listed",
                  Theme("<CommandBars theme=\"whidbey\">" + std::string(kMaps) + "</CommandBars>"),
                  Theme("<CommandBars theme=\"Whidbey\">" + std::string(kMaps) + "</CommandBars>")},
        RoundTripCase{"a paint theme that is no name keeps the default",
                  Theme("<CommandBars theme=\"Metro\">" + std::string(kMaps) + "</CommandBars>"),
                  Theme(kMinimalCommandBars)},
        RoundTripCase{"a single LargeIcons element is the flag",
                  Theme("<CommandBars><LargeIcons>true</LargeIcons>" + std::string(kMaps) + "</CommandBars>"), ""},
        RoundTripCase{"a large icon size is written second, after the flag even at its default",
                  Theme("<CommandBars><LargeIcons>false</LargeIcons><LargeIcons><Width>24</Width>"
                        "<Height>24</Height></LargeIcons>" + std::string(kMaps) + "</CommandBars>"), ""},
        RoundTripCase{"a size standing first is read as the flag, and the size keeps its default",
                  Theme("<CommandBars><LargeIcons><Width>24</Width><Height>24</Height></LargeIcons>" +
                        std::string(kMaps) + "</CommandBars>"),
                  Theme(kMinimalCommandBars)},
        RoundTripCase{"keyboard cues 3 is no name; navigation takes any number",
                  Theme("<CommandBars><KeyboardCuesUse>3</KeyboardCuesUse>" + std::string(kMaps) +
                        "</CommandBars><DockingPanes><KeyboardNavigate>4294967295</KeyboardNavigate></DockingPanes>"),
                  Theme(std::string(kMinimalCommandBars) +
                        "<DockingPanes><KeyboardNavigate>4294967295</KeyboardNavigate></DockingPanes>")},
        RoundTripCase{"command maps are written in ascending id order",
                  Theme("<CommandBars><HiddenCommands><Command><_Key>7</_Key><_Value>true</_Value></Command>"
                        "<Command><_Key>3</_Key><_Value>false</_Value></Command></HiddenCommands>"
                        "<UsedCommands /></CommandBars>"),
                  Theme("<CommandBars><HiddenCommands><Command><_Key>3</_Key><_Value>false</_Value></Command>"
                        "<Command><_Key>7</_Key><_Value>true</_Value></Command></HiddenCommands>"
                        "<UsedCommands /></CommandBars>")},
        RoundTripCase{"every option away from its default", kEveryOption, ""}),
    SchemaTest::RowName());

class ThemeOptionsFailure : public testing::TestWithParam<SchemaTest::FailureCase>
{
};

// Only the status is compared; what the object holds after a failed read is left open.
TEST_P(ThemeOptionsFailure, Fails)
{
    HB_ThemeOptions options;
    EXPECT_EQ(Read(GetParam().input, L"ThemeOptions", options), GetParam().status) << GetParam().what;
}

// A map that is absent is an error while an empty one is not: ReadItems opens the container
// element outside the try block that takes HB_NOTFOUND as the end of the items. In the last row
// the second id 5 cannot be inserted, which gives HB_BADTEXT. GoogleTest numbers these rows, so
// the streamed description is what identifies one that fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeOptionsFailure,
    testing::Values(
        FailureCase{"no CommandBars", Theme("<DockingPanes />"), HB_NOTFOUND},
        FailureCase{"no HiddenCommands", Theme("<CommandBars><UsedCommands /></CommandBars>"), HB_NOTFOUND},
        FailureCase{"no UsedCommands", Theme("<CommandBars><HiddenCommands /></CommandBars>"), HB_NOTFOUND},
        FailureCase{"a command id twice in one map",
                Theme("<CommandBars><HiddenCommands /><UsedCommands><Command><_Key>5</_Key><_Value>true</_Value></Command>"
                      "<Command><_Key>5</_Key><_Value>false</_Value></Command></UsedCommands></CommandBars>"),
                HB_BADTEXT}));
} // namespace
