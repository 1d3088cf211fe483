// Fonts and the foreign records: points, rectangles, sizes, icon options.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "stdlib/Reflection.h"

using namespace Harbor::StdLib;
using TestSupport::Parse;
using TestSupport::Saved;
using TestSupport::Stream;

namespace
{
// ReadFont and WriteFont share this name and kind, so text that one produces can be read by the
// other.
const SerializationOptions kFontElement(L"Font", Kind::Element);

// The fragment is wrapped in a Root element because a document needs a single root; an empty
// fragment then leaves Root without a Font child. The caller's font is read into as it stands, so
// values set beforehand show what a read overwrites.
int ReadFont(const std::string& xml, Font& font)
{
    Ref<Stream> root(Parse("<Root>" + xml + "</Root>", L"Root"));
    return TestSupport::StatusOf([&] { MetaClass_Struct<Font>::Instance().Read(root.get(), kFontElement, &font); });
}

// Returns what stands between the Root tags, including the line breaks and tabs of the writer.
// That is why the expected texts start with a line break and one tab.
std::string WriteFont(const Font& font)
{
    Ref<Stream> root(new Stream(L"Root"));
    MetaClass_Struct<Font>::Instance().Write(root.get(), kFontElement, &font);
    return TestSupport::Inner(Saved(*root));
}
} // namespace

TEST(FontTest, DefaultIsEightPointTahoma)
{
    const Font font;
    // The exact height depends on the screen's resolution, so only the sign is checked here. To
    // GDI a negative height means character height rather than cell height.
    EXPECT_LT(font.font.lfHeight, 0);
    EXPECT_EQ(400, font.font.lfWeight);
    EXPECT_EQ(DEFAULT_CHARSET, font.font.lfCharSet);
    EXPECT_STREQ(L"Tahoma", font.font.lfFaceName);
    EXPECT_EQ(0u, font.color.value);
    EXPECT_EQ(0, font.font.lfWidth + font.font.lfItalic + font.font.lfQuality + font.font.lfPitchAndFamily);
    // Eight points are 8 * dpi / 72 pixels, rounded to the nearest and negated: 96 dpi gives
    // 10.67, so -11, and 120 dpi gives 13.33, so -13.
    for (auto [dpi, height] : {std::pair{96, -11}, std::pair{120, -13}, std::pair{72, -8}, std::pair{144, -16}})
        EXPECT_EQ(height, DefaultFontHeight(dpi)) << dpi;
}

TEST(FontTest, ReadsWithDefaultsAndWritesOnlyWhatDiffers)
{
    Font font;
    // Stale values on purpose: the text below names neither field, so the read must put the
    // defaults 0 and 400 in their place.
    font.font.lfItalic = 1;
    font.font.lfWeight = 700;
    ASSERT_EQ(0, ReadFont("<Font><Height>13</Height><FaceName>Tahoma</FaceName></Font>", font));
    EXPECT_EQ(13, font.font.lfHeight);
    EXPECT_EQ(400, font.font.lfWeight);
    EXPECT_EQ(0, font.font.lfItalic);
    EXPECT_EQ(1, font.font.lfCharSet);
    EXPECT_EQ(0u, font.color.value);
    // FaceName equals the default Tahoma and is still written, because mandatory fields are not
    // compared with a default. The optional ones all hold their defaults and are left out.
    EXPECT_EQ("\n\t<Font>\n\t\t<Height>13</Height>\n\t\t<FaceName>Tahoma</FaceName>\n\t</Font>\n", WriteFont(font));

    // The same object is read again, so nothing of the first read may remain. Italic 257 is 256 +
    // 1 and keeps 1 in a byte, Weight stops at the x, and red is the low byte of a COLORREF, hence
    // 255.
    ASSERT_EQ(0, ReadFont("<Font color=\"#ff0000\"><Height>-12</Height><Escapment>900</Escapment><Escapement>5</Escapement>"
                          "<Italic>257</Italic><Weight>7x</Weight><FaceName>Arial</FaceName></Font>",
                          font));
    EXPECT_EQ(255u, font.color.value);
    EXPECT_EQ(900, font.font.lfEscapement) << "only the stored spelling is read";
    EXPECT_EQ(1, font.font.lfItalic) << "the low 8 bits";
    EXPECT_EQ(7, font.font.lfWeight);
    // Elements come out in layout order, not in the order they were read: Weight now precedes
    // Italic.
    EXPECT_EQ("\n\t<Font color=\"#ff0000\">\n\t\t<Height>-12</Height>\n\t\t<Escapment>900</Escapment>\n\t\t<Weight>7</Weight>\n"
              "\t\t<Italic>1</Italic>\n\t\t<FaceName>Arial</FaceName>\n\t</Font>\n",
              WriteFont(font));
}

TEST(FontTest, MandatoryPartsAndBadTexts)
{
    // Height and FaceName are mandatory, so their absence or bad text fails the whole font. The
    // 34-character name exceeds the 31 that fit beside the terminator in lfFaceName. The colour is
    // optional, so the unreadable "red" gives the default instead of an error.
    const struct
    {
        const char* xml;
        int code;
    } cases[] = {
        {"<Font><FaceName>Arial</FaceName></Font>", HB_NOTFOUND},
        {"<Font><Height>1</Height></Font>", HB_NOTFOUND},
        {"<Font><Height>1</Height><FaceName>0123456789012345678901234567890123</FaceName></Font>", HB_BADTEXT},
        {"<Font color=\"red\"><Height>1</Height><FaceName>Arial</FaceName></Font>", 0},
        {"", HB_NOTFOUND},
    };
    for (const auto& c : cases)
    {
        Font font;
        EXPECT_EQ(c.code, ReadFont(c.xml, font)) << c.xml;
    }
}

namespace
{
struct Records
{
    POINT point{};
    RECT rect{};
    SIZE size{};
    // Needs no braces, unlike the members above: the written text below contains only the one flag
    // that was changed, so the others already hold their defaults after construction.
    XTP_COMMANDBARS_ICONSINFO icons;
    struct DefaultLayout : Layout<Records>
    {
        DefaultLayout()
        {
            // The order of these calls is the order of the written elements. No field has a
            // default here, so a missing one fails the read.
            AddField(L"Point", Element, &Records::point);
            AddField(L"Rect", Element, &Records::rect);
            AddField(L"Size", Element, &Records::size);
            AddField(L"IconInfo", Element, &Records::icons);
        }
    };
};

// A size type derived from the Windows record, as a framework's size class is.
struct DerivedSize : SIZE
{
    int extra = 0;
};
// The inner braces initialise the SIZE base, the 0 after them initialises extra.
const DerivedSize kDefaultSize{{16, 16}, 0};

struct HoldsDerived
{
    DerivedSize size{};
    struct DefaultLayout : Layout<HoldsDerived>
    {
        // The default makes the field optional: a size of 16 by 16 is not written at all.
        DefaultLayout() { AddFieldEx(L"Dimensions", Element, &HoldsDerived::size, kDefaultSize); }
    };
};
} // namespace

TEST(ForeignLayoutTest, RecordsRoundTripAndNeedTheirMembers)
{
    Records records;
    records.point = {3, -4};
    records.rect = {1, 2, 3, 4};
    records.size = {16, 15};
    records.icons.bUseFadedIcons = TRUE;
    Ref<Stream> root(new Stream(L"Root"));
    // With an empty name the fields go straight into Root, without an element around them.
    MetaClass_Struct<Records>::Instance().Write(root.get(), SerializationOptions(L"", Kind::Element), &records);
    const std::string xml = TestSupport::Inner(Saved(*root));
    EXPECT_EQ("\n\t<Point x=\"3\" y=\"-4\" />\n\t<Rect left=\"1\" top=\"2\" right=\"3\" bottom=\"4\" />\n"
              "\t<Size>\n\t\t<Width>16</Width>\n\t\t<Height>15</Height>\n\t</Size>\n"
              "\t<IconInfo>\n\t\t<UseFadedIcons>1</UseFadedIcons>\n\t</IconInfo>\n",
              xml);

    // The first row feeds back the text just written. Each other row lacks one mandatory part: y,
    // bottom, Height, or the whole IconInfo.
    const struct
    {
        std::string xml;
        int code;
    } cases[] = {
        {xml, 0},
        {"<Point x=\"3\"/><Rect left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/><Size><Width>1</Width><Height>2</Height></Size><IconInfo/>", HB_NOTFOUND},
        {"<Point x=\"3\" y=\"1\"/><Rect left=\"1\" top=\"2\" right=\"3\"/><Size><Width>1</Width><Height>2</Height></Size><IconInfo/>", HB_NOTFOUND},
        {"<Point x=\"3\" y=\"1\"/><Rect left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/><Size><Width>1</Width></Size><IconInfo/>", HB_NOTFOUND},
        {"<Point x=\"3\" y=\"1\"/><Rect left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/><Size><Width>1</Width><Height>2</Height></Size>", HB_NOTFOUND},
    };
    for (const auto& c : cases)
    {
        Records back;
        Ref<Stream> in(Parse("<Root>" + c.xml + "</Root>", L"Root"));
        const int code = TestSupport::StatusOf([&] { MetaClass_Struct<Records>::Instance().Read(in.get(), SerializationOptions(L"", Kind::Element), &back); });
        EXPECT_EQ(c.code, code) << c.xml;
        if (c.code == 0)
        {
            EXPECT_EQ(-4, back.point.y);
            EXPECT_EQ(4, back.rect.bottom);
            EXPECT_EQ(15, back.size.cy);
            // Only UseFadedIcons was in the text; the three flags after it show the defaults TRUE,
            // FALSE and TRUE.
            EXPECT_EQ(TRUE, back.icons.bUseFadedIcons);
            EXPECT_EQ(TRUE, back.icons.bUseDisabledIcons);
            EXPECT_EQ(FALSE, back.icons.bIconsWithShadow);
            EXPECT_EQ(TRUE, back.icons.bOfficeStyleDisabledIcons);
        }
    }

    HoldsDerived derived;
    Ref<Stream> in(Parse("<Root><Dimensions><Width>200</Width><Height>100</Height></Dimensions></Root>", L"Root"));
    // No status is taken here, so an exception would fail the test by itself.
    MetaClass_Struct<HoldsDerived>::Instance().Read(in.get(), SerializationOptions(L"", Kind::Element), &derived);
    EXPECT_EQ(200, derived.size.cx);
    EXPECT_EQ(100, derived.size.cy);
    derived.size.cx = 16;
    derived.size.cy = 16;
    derived.size.extra = 5; // not part of the layout: still equal to the default
    Ref<Stream> out(new Stream(L"Root"));
    MetaClass_Struct<HoldsDerived>::Instance().Write(out.get(), SerializationOptions(L"", Kind::Element), &derived);
    EXPECT_EQ("", TestSupport::Inner(Saved(*out)));
}
