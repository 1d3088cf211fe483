/*
 * Reads splash screen lists from XML text built by small helpers, then checks the objects or
 * writes them back and compares the text. The helpers produce elements in the form and order the
 * writer uses, so the same call can serve as input and as expected output. The tables separate
 * three outcomes: an unreadable optional value takes its default, a missing required part silently
 * ends the list it belongs to, and a bad image type or picture id fails the read. Other tests
 * cover the lookup by id, the font of a new text box, and label texts that are never saved.
 */
#include <gtest/gtest.h>

#include "SchemaXml.h"
#include "Splash.h"

namespace
{
using SchemaTest::FailureCase;
using SchemaTest::RoundTripCase;
using Splashes = std::vector<HB_SplashSettings>;

// The outer element is added here, so callers pass only the splashes. HB_OK does not mean that all
// of them arrived, because an incomplete one ends the list without an error.
HBSTATUS ReadSplashes(const std::string& inside, Splashes& splashes)
{
    return SchemaTest::ReadList("<SplashScreens>" + inside + "</SplashScreens>", L"SplashScreens", L"Splash", splashes);
}

std::string WriteSplashes(const Splashes& splashes)
{
    return SchemaTest::WriteList(L"SplashScreens", L"Splash", splashes);
}

// Serves StageBox, ActionBox and Label alike, as all three hold a rectangle and a font. The
// attributes follow the name directly and need a leading space.
std::string Box(const char* name, const std::string& attributes = "")
{
    return std::string("<") + name + attributes + "><Rect left=\"1\" top=\"2\" right=\"3\" bottom=\"4\" />"
           "<Font><Height>-11</Height><FaceName>Tahoma</FaceName></Font></" + name + ">";
}

// Labels come after the two boxes, which is also the order in which the writer puts them out.
std::string Splash(const std::string& attributes, const std::string& labels = "")
{
    return "<Splash" + attributes + "><CenterPoint x=\"-1\" y=\"-1\" />" + Box("StageBox") + Box("ActionBox") +
           labels + "</Splash>";
}

// The two attributes every splash needs, with the leading space that the helper expects.
const std::string kPicture = " resource=\"1001\" imageType=\"PNG\"";

TEST(SplashScreens, FullSplashReadsEveryValue)
{
    Splashes splashes;
    ASSERT_EQ(ReadSplashes(Splash(" id=\"App.Close\"" + kPicture + " delay=\"1000\"",
                                  Box("Label", " id=\"System.Product.Name\" align=\"center\"") +
                                      Box("Label", " id=\"System.Product.VersionString\"")),
                           splashes),
              HB_OK);
    ASSERT_EQ(splashes.size(), 1u);
    const HB_SplashSettings& splash = splashes[0];
    EXPECT_EQ(splash.id, L"App.Close");
    EXPECT_EQ(splash.resource, 1001u);
    EXPECT_EQ(splash.imageType, SplashImageType::PNG);
    EXPECT_EQ(splash.delay, 1000u);
    EXPECT_EQ(splash.CenterPoint.x, -1);
    EXPECT_EQ(splash.StageBox.Rect.right, 3);
    EXPECT_STREQ(splash.ActionBox.Font.font.lfFaceName, L"Tahoma");
    ASSERT_EQ(splash.labels.size(), 2u);
    EXPECT_EQ(splash.labels[0].id, L"System.Product.Name");
    // Written in lower case in the input, so the name is matched in any case; the second label has
    // no align and gets Left.
    EXPECT_EQ(splash.labels[0].align, TextBoxAlign::Center);
    EXPECT_EQ(splash.labels[1].id, L"System.Product.VersionString");
    EXPECT_EQ(splash.labels[1].align, TextBoxAlign::Left);
}

TEST(SplashScreens, NewTextBoxStartsWithTheDefaultFont)
{
    const HB_Label label;
    EXPECT_STREQ(label.Font.font.lfFaceName, L"Tahoma");
    EXPECT_EQ(label.Font.font.lfWeight, 400);
    EXPECT_EQ(label.Font.font.lfCharSet, DEFAULT_CHARSET);
    // For Windows a negative height is the character height, not the cell height. Only the sign is
    // fixed here, not the size.
    EXPECT_LT(label.Font.font.lfHeight, 0);
    EXPECT_EQ(static_cast<COLORREF>(label.Font.color), 0ul);
    EXPECT_TRUE(label.id.empty());
    EXPECT_FALSE(label.HasText);
}

TEST(SplashScreens, SplashesWithoutIdAreTheStartSplashAndLookupTakesTheFirst)
{
    Splashes splashes;
    ASSERT_EQ(ReadSplashes(Splash(kPicture + " delay=\"5\"") + Splash(kPicture + " delay=\"6\""), splashes), HB_OK);
    ASSERT_EQ(splashes.size(), 2u);
    // Neither splash has an id, so both become App.Load; duplicates are kept and not rejected.
    EXPECT_EQ(splashes[1].id, L"App.Load");
    const HB_SplashSettings* found = FindSplash(splashes, L"App.Load");
    ASSERT_NE(found, nullptr);
    // The delays 5 and 6 tell the two apart: 5 means that the first in document order was found.
    EXPECT_EQ(found->delay, 5u);
    // The lookup compares ids exactly, although enum names in the same document read in any case.
    EXPECT_EQ(FindSplash(splashes, L"app.load"), nullptr);
}

TEST(SplashScreens, CopyKeepsLabelsWhoseTextsNeverReachTheFile)
{
    Splashes splashes;
    ASSERT_EQ(ReadSplashes(Splash(kPicture, Box("Label", " id=\"a\"")), splashes), HB_OK);
    // These two fields are filled by the program at run time. A copy has to carry them, while the
    // written text has to look as if they had never been set.
    splashes[0].labels[0].Text = L"shown";
    splashes[0].labels[0].HasText = true;
    const HB_SplashSettings copy = splashes[0];
    ASSERT_EQ(copy.labels.size(), 1u);
    EXPECT_EQ(copy.labels[0].Text, L"shown");
    EXPECT_TRUE(copy.labels[0].HasText);
    EXPECT_EQ(WriteSplashes({copy}), "<SplashScreens>" + Splash(kPicture, Box("Label", " id=\"a\"")) + "</SplashScreens>");
}

class SplashRoundTrip : public testing::TestWithParam<SchemaTest::RoundTripCase>
{
};

TEST_P(SplashRoundTrip, WritesWhatItRead)
{
    Splashes splashes;
    ASSERT_EQ(ReadSplashes(GetParam().input, splashes), HB_OK) << GetParam().what;
    EXPECT_EQ(WriteSplashes(splashes), "<SplashScreens>" + GetParam().Expected() + "</SplashScreens>")
        << GetParam().what;
}

// The list-ending rows show how far a loss reaches. A label without a rectangle drops itself and
// the complete label "c" after it, but its splash stays. A splash without a picture drops itself
// and the complete "third", leaving only "first".
INSTANTIATE_TEST_SUITE_P(
    Kinds, SplashRoundTrip,
    testing::Values(
        RoundTripCase{"minimal: the start splash's id and a zero delay are left out", Splash(kPicture), ""},
        RoundTripCase{"an explicit App.Load id is the default", Splash(" id=\"App.Load\"" + kPicture), Splash(kPicture)},
        RoundTripCase{"image types and alignments read in any case",
                  Splash(" resource=\"7\" imageType=\"gif\"", Box("Label", " align=\"center\"")),
                  Splash(" resource=\"7\" imageType=\"GIF\"", Box("Label", " align=\"Center\""))},
        RoundTripCase{"unreadable optional values take their defaults",
                  Splash(kPicture + " delay=\"soon\"", Box("Label", " align=\"middle\"")),
                  Splash(kPicture, Box("Label"))},
        RoundTripCase{"labels keep their order and stay with their splash",
                  Splash(" id=\"App.About\"" + kPicture + " delay=\"300\"", Box("Label", " id=\"b\"") + Box("Label", " id=\"a\"")) +
                      Splash(" id=\"App.Close\"" + kPicture),
                  ""},
        RoundTripCase{"a label without a rectangle ends the labels of its splash",
                  Splash(kPicture, Box("Label", " id=\"a\"") + "<Label id=\"b\"><Font><Height>1</Height><FaceName>X</FaceName></Font></Label>" +
                                       Box("Label", " id=\"c\"")),
                  Splash(kPicture, Box("Label", " id=\"a\""))},
        RoundTripCase{"a splash without a picture ends the list",
                  Splash(" id=\"first\"" + kPicture) + Splash(" id=\"second\" imageType=\"PNG\"") + Splash(" id=\"third\"" + kPicture),
                  Splash(" id=\"first\"" + kPicture)},
        RoundTripCase{"a splash whose box has an incomplete font ends the list",
                  Splash(kPicture) +
                      "<Splash resource=\"1\" imageType=\"BMP\"><CenterPoint x=\"0\" y=\"0\" />" + Box("StageBox") +
                      "<ActionBox><Rect left=\"0\" top=\"0\" right=\"0\" bottom=\"0\" /><Font><Height>1</Height></Font></ActionBox></Splash>",
                  Splash(kPicture)}),
    SchemaTest::RowName());

class SplashFailure : public testing::TestWithParam<SchemaTest::FailureCase>
{
};

TEST_P(SplashFailure, FailsTheList)
{
    Splashes splashes;
    // Here the read itself answers an error, unlike the incomplete splashes above, which end the
    // list with HB_OK.
    EXPECT_EQ(ReadSplashes(GetParam().input, splashes), GetParam().status) << GetParam().what;
}

// The limits are tried from both sides: 65536 is one too many, and -1 wraps to 4294967295 when
// read as an unsigned 32-bit number, so it fails the same range check.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplashFailure,
    testing::Values(FailureCase{"an image type that is no name", Splash(" resource=\"1\" imageType=\"TIFF\""), HB_BADTEXT},
                    FailureCase{"a picture id beyond 16 bits cannot name a resource",
                            Splash(" resource=\"65536\" imageType=\"PNG\""), HB_INVALID},
                    FailureCase{"a picture id of -1 is 4294967295", Splash(" resource=\"-1\" imageType=\"PNG\""), HB_INVALID}));

TEST(SplashScreens, LargestPictureIdIsAccepted)
{
    Splashes splashes;
    // 65535 is the last id that fits into 16 bits, the counterpart to the failing 65536 above.
    ASSERT_EQ(ReadSplashes(Splash(" resource=\"65535\" imageType=\"PNG\""), splashes), HB_OK);
    EXPECT_EQ(splashes.at(0).resource, 65535u);
}
} // namespace
