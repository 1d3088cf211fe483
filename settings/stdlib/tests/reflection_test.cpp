// Structures described by layouts: every field kind, defaults, name alternatives, kinds,
// Serialize of family levels.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <vector>

#include "TestSupport.h"
#include "stdlib/Reflection.h"

using namespace Harbor::StdLib;
using TestSupport::Parse;
using TestSupport::Stream;
using TestSupport::Saved;

namespace
{
enum Shade
{
    Shade_Light = 0,
    Shade_Dark = 5,
    Shade_Unnamed = 9
};

void DescribeEnum(Shade*, EnumNameTableBase& table)
{
    table.AddNames(L"Light", Shade_Light);
    table.AddNames(L"Dark", Shade_Dark);
}

// The attribute a is mandatory and b is optional. The member b starts empty while the layout's
// default is "bee", so a fresh Inner does write its b, as an empty text differs from the default.
struct Inner
{
    int a = 0;
    std::wstring b;

    struct DefaultLayout : Layout<Inner>
    {
        DefaultLayout()
        {
            AddField(L"a", Attribute, &Inner::a);
            AddFieldEx(L"b", Element, &Inner::b, L"bee");
        }
    };
};

// Differs both from a fresh Inner and from the layout's "bee", so a test can tell that a whole
// default object was taken.
const Inner kInnerDefault{7, L"seven"};
const POINT kSpotDefault{1, 2};

struct Sample
{
    std::wstring name;
    unsigned long count = 3;
    bool enabled = true;
    Shade shade = Shade_Dark;
    Color color;
    Inner inner;
    Inner extra = kInnerDefault;
    RECT area{};
    POINT spot = kSpotDefault;
    std::wstring legacy = L"old";
    std::list<Inner> items;
    std::vector<unsigned> ids;
    std::map<unsigned, bool> flags;
    // Sample owns this object and deletes it in its destructor. A copied Sample would delete it a
    // second time, so the helpers take references.
    Inner* owned = nullptr;
    std::wstring alt;

    ~Sample() { delete owned; }

    struct DefaultLayout : Layout<Sample>
    {
        DefaultLayout()
        {
            // AddField makes a field mandatory: it is written even when zero, and its absence
            // fails the read. AddFieldEx adds a default, which is left out on write and filled in
            // on read.
            AddField(L"name", Attribute, &Sample::name);
            AddFieldEx(L"count", Attribute, &Sample::count, 3ul);
            AddFieldEx(L"shade", Attribute, &Sample::shade, Shade_Dark);
            AddFieldEx(L"color", Attribute, &Sample::color, Color(0));
            AddFieldEx(L"Enabled", Element, &Sample::enabled, true);
            AddField(L"Inner", Element, &Sample::inner);
            AddFieldEx(L"Extra", Element, &Sample::extra, kInnerDefault);
            AddField(L"Area", Element, &Sample::area);
            AddFieldEx(L"Spot", Element, &Sample::spot, kSpotDefault);
            // A narrow literal serves as the default of a wide text.
            AddFieldEx(L"Legacy", Element, &Sample::legacy, "old");
            // Lists have no default: an empty one is still written as an empty element, and a
            // missing element fails the read. The last argument names the element of each item.
            AddList(L"Items", &Sample::items, L"Item");
            AddList(L"Ids", &Sample::ids, L"ID");
            AddList(L"Flags", &Sample::flags, L"Command");
            // A null pointer is the default, so no element is written for it, and a missing
            // element resets the pointer to null.
            AddFieldEx(L"Owned", Element, &Sample::owned, nullptr);
            // Alternative names separated by commas, where empty parts count for nothing. Alt is
            // tried first and is the one written; Other is only read.
            AddFieldEx(L"Alt,,Other,", Element, &Sample::alt, L"");
        }
    };
};

const SerializationOptions kSampleElement(L"Sample", Kind::Element);

void Write(const Sample& sample, Stream* root)
{
    MetaClass_Struct<Sample>::Instance().Write(root, kSampleElement, &sample);
}

// Takes a whole document, Root included. StatusOf turns an exception into a code, so the release
// below is reached after a failed read as well.
int ReadCode(const std::string& xml, Sample& sample)
{
    Stream* root = Parse(xml, L"Root");
    const int code = TestSupport::StatusOf([&] { MetaClass_Struct<Sample>::Instance().Read(root, kSampleElement, &sample); });
    root->Release();
    return code;
}
} // namespace

TEST(StructureTest, DefaultsAreLeftOutOnWrite)
{
    Sample sample;
    sample.name = L"n";
    sample.inner.a = 4;
    // Set to the layout's default, so that only the attribute a appears. Left empty, b would be
    // written.
    sample.inner.b = L"bee";
    auto* root = new Stream(L"Root");
    Write(sample, root);
    // The mandatory name, Inner, Area and the lists appear although some are zero or empty. Extra,
    // Spot and Legacy were initialised to their defaults and are left out.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<Root>\n"
              "\t<Sample name=\"n\">\n"
              "\t\t<Inner a=\"4\" />\n"
              "\t\t<Area left=\"0\" top=\"0\" right=\"0\" bottom=\"0\" />\n"
              "\t\t<Items />\n"
              "\t\t<Ids />\n"
              "\t\t<Flags />\n"
              "\t</Sample>\n"
              "</Root>\n",
              Saved(*root));
    root->Release();
}

TEST(StructureTest, EveryFieldKindRoundTrips)
{
    // Every field gets a value other than its default, so that each one has to travel through the
    // text.
    Sample sample;
    sample.name = L"Name & <\"quoted\">";
    sample.count = 4294967295ul;
    sample.enabled = false;
    sample.shade = Shade_Light;
    sample.color = Color(RGB(0x12, 0xab, 0xff));
    sample.inner = {-5, L"inner text"};
    sample.extra = {8, L"eight"};
    sample.area = {1, 2, 3, 4};
    sample.spot = {-1, -2};
    sample.legacy = L"new";
    // The second item holds the default of b, which is not written and has to come back from the
    // layout.
    sample.items = {{1, L"x"}, {2, L"bee"}};
    sample.ids = {5, 0, 7};
    // Key 9 is listed before 3 on purpose; the map sorts them, and the written order is checked
    // below.
    sample.flags = {{9, true}, {3, false}};
    sample.owned = new Inner{11, L"owned"};
    sample.alt = L"alternative";

    auto* root = new Stream(L"Root");
    Write(sample, root);
    const std::string xml = Saved(*root);
    root->Release();
    // Ampersand, less-than and quote are escaped in an attribute, while the greater-than sign
    // stays as it is. Attributes follow the order of the layout.
    EXPECT_NE(std::string::npos, xml.find("<Sample name=\"Name &amp; &lt;&quot;quoted&quot;>\" count=\"4294967295\" "
                                          "shade=\"Light\" color=\"#12abff\">"))
        << xml;
    EXPECT_NE(std::string::npos, xml.find("<Alt>alternative</Alt>")) << xml;
    EXPECT_LT(xml.find("<_Key>3</_Key>"), xml.find("<_Key>9</_Key>")) << "map written in key order";

    Sample back;
    ASSERT_EQ(0, ReadCode(xml, back));
    EXPECT_EQ(sample.name, back.name);
    EXPECT_EQ(sample.count, back.count);
    EXPECT_EQ(sample.enabled, back.enabled);
    EXPECT_EQ(sample.shade, back.shade);
    EXPECT_EQ(sample.color, back.color);
    // Inner has no comparison operator, so its layout does the comparing, here and for the items
    // of the list below.
    EXPECT_TRUE(MetaClass_Struct<Inner>::Instance().Equal(sample.inner, back.inner));
    EXPECT_TRUE(MetaClass_Struct<Inner>::Instance().Equal(sample.extra, back.extra));
    EXPECT_TRUE(EqualRect(&sample.area, &back.area));
    EXPECT_EQ(sample.spot.x, back.spot.x);
    EXPECT_EQ(sample.spot.y, back.spot.y);
    EXPECT_EQ(sample.legacy, back.legacy);
    EXPECT_TRUE(ValuesEqual(sample.items, back.items));
    EXPECT_EQ(sample.ids, back.ids);
    EXPECT_EQ(sample.flags, back.flags);
    // Stops the test on null, since the next line dereferences the pointer.
    ASSERT_NE(nullptr, back.owned);
    EXPECT_EQ(11, back.owned->a);
    EXPECT_EQ(sample.alt, back.alt);
}

TEST(StructureTest, MissingOptionalValuesTakeTheirDefaults)
{
    Sample sample;
    // Values other than the defaults, so that a field the read skipped would show.
    sample.count = 99;
    sample.extra = {1, L"one"};
    // Ownership passes to the sample. The text has no Owned element, so the read must free this
    // object and store null.
    sample.owned = new Inner;
    ASSERT_EQ(0, ReadCode("<Root><Sample name=\"n\" count=\"12abc\" shade=\"nonsense\">"
                          "<Enabled>yes</Enabled><Inner a=\"1\"/><Extra><b>no a</b></Extra>"
                          "<Area left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/><Items/><Ids/><Flags/></Sample></Root>",
                          sample));
    EXPECT_EQ(12ul, sample.count) << "numbers read their leading digits";
    EXPECT_EQ(Shade_Dark, sample.shade) << "bad enumeration text gives the default";
    EXPECT_TRUE(sample.enabled) << "bad boolean text gives the default";
    EXPECT_EQ(L"bee", sample.inner.b);
    // The text did supply b, but without a the partly read structure is dropped: both members come
    // from kInnerDefault, and "no a" is gone.
    EXPECT_EQ(7, sample.extra.a) << "a structure without its mandatory part takes the default object whole";
    EXPECT_EQ(L"seven", sample.extra.b);
    EXPECT_EQ(1, sample.spot.x);
    EXPECT_EQ(L"old", sample.legacy);
    EXPECT_EQ(nullptr, sample.owned) << "the old object is freed, the default is null";
}

TEST(StructureTest, MandatoryValuesFailTheStructure)
{
    // Each row breaks one thing: the Sample element itself, the name, Inner, one side of Area,
    // then Items. The last row repeats a map key, which is refused as bad text rather than letting
    // one entry replace the other.
    const struct
    {
        const char* xml;
        int code;
    } cases[] = {
        {"<Root/>", HB_NOTFOUND},
        {"<Root><Sample><Inner a=\"1\"/><Area left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/><Items/><Ids/><Flags/></Sample></Root>", HB_NOTFOUND},
        {"<Root><Sample name=\"n\"><Area left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/><Items/><Ids/><Flags/></Sample></Root>", HB_NOTFOUND},
        {"<Root><Sample name=\"n\"><Inner a=\"1\"/><Area left=\"1\" top=\"2\" right=\"3\"/><Items/><Ids/><Flags/></Sample></Root>", HB_NOTFOUND},
        {"<Root><Sample name=\"n\"><Inner a=\"1\"/><Area left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/><Ids/><Flags/></Sample></Root>", HB_NOTFOUND},
        {"<Root><Sample name=\"n\"><Inner a=\"1\"/><Area left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/><Items/><Ids/>"
         "<Flags><Command><_Key>1</_Key><_Value>true</_Value></Command><Command><_Key>1</_Key><_Value>false</_Value></Command></Flags>"
         "</Sample></Root>",
         HB_BADTEXT},
    };
    for (const auto& c : cases)
    {
        // A new object for each row, since a failed read may leave some fields already filled.
        Sample sample;
        EXPECT_EQ(c.code, ReadCode(c.xml, sample)) << c.xml;
    }
}

TEST(StructureTest, NameAlternativesReadInOrderAndWriteTheFirst)
{
    // The first row puts Other ahead of Alt in the document and still expects Alt: the order of
    // names in the layout decides, not the position in the text. With neither present, the default
    // applies.
    const struct
    {
        const char* body;
        const wchar_t* expected;
    } cases[] = {
        {"<Other>second</Other><Alt>first</Alt>", L"first"},
        {"<Other>second</Other>", L"second"},
        {"", L""},
    };
    for (const auto& c : cases)
    {
        Sample sample;
        // Replaced in the third row as well, where the empty default must be stored.
        sample.alt = L"unchanged";
        const std::string xml = std::string("<Root><Sample name=\"n\"><Inner a=\"1\"/><Area left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/>"
                                             "<Items/><Ids/><Flags/>") +
                                c.body + "</Sample></Root>";
        ASSERT_EQ(0, ReadCode(xml, sample)) << c.body;
        EXPECT_EQ(c.expected, sample.alt) << c.body;
    }

    struct Mandatory
    {
        int value = 0;
        struct DefaultLayout : Layout<Mandatory>
        {
            // The same list of names without a default: one of them has to be present.
            DefaultLayout() { AddField(L"first,second", Attribute, &Mandatory::value); }
        };
    };
    Mandatory m;
    Stream* root = Parse("<Root><M third=\"1\"/></Root>", L"Root");
    EXPECT_EQ(HB_NOTFOUND, TestSupport::StatusOf([&] { MetaClass_Struct<Mandatory>::Instance().Read(root, SerializationOptions(L"M", Kind::Element), &m); })) << "read without any alternative present";
    m.value = 5;
    // Written under another name than the M that is still in the document, so the search below can
    // only find the new element.
    MetaClass_Struct<Mandatory>::Instance().Write(root, SerializationOptions(L"W", Kind::Element), &m);
    EXPECT_NE(std::string::npos, Saved(*root).find("<W first=\"5\" />"));
    root->Release();
}

TEST(StructureTest, KindErrors)
{
    Inner inner;
    auto* root = new Stream(L"Root");
    // The types are held by their common base, so structures and primitives share one table. A
    // structure cannot be an attribute, with or without a name, and the kinds 0 and 3 are refused
    // for a primitive.
    const struct
    {
        const MetaClass& type;
        SerializationOptions options;
        void* value;
    } cases[] = {
        {MetaClass_Struct<Inner>::Instance(), SerializationOptions(L"", Kind::Attribute), &inner},
        {MetaClass_Struct<Inner>::Instance(), SerializationOptions(L"Inner", Kind::Attribute), &inner},
        {MetaClass_Primitive<int>::Instance(), SerializationOptions(L"x", Kind(0)), &inner.a},
        {MetaClass_Primitive<int>::Instance(), SerializationOptions(L"x", Kind(3)), &inner.a},
    };
    for (const auto& c : cases)
    {
        // Root is empty, so a read that looked for the value first would report HB_NOTFOUND.
        // Expecting HB_WRONGKIND shows that the kind is checked before that, and the same holds
        // for writing.
        for (bool write : {false, true})
        {
            const int code = TestSupport::StatusOf([&] {
                if (write)
                    c.type.Write(root, c.options, c.value);
                else
                    c.type.Read(root, c.options, c.value);
            });
            EXPECT_EQ(HB_WRONGKIND, code) << (write ? "write " : "read ") << TestSupport::Utf8(c.options.Name());
        }
    }
    root->Release();
}

TEST(StructureTest, OptionalStructureEqualToItsDefaultIsLeftOut)
{
    struct Holder
    {
        Inner kept;
        Inner optional = kInnerDefault;
        struct DefaultLayout : Layout<Holder>
        {
            DefaultLayout()
            {
                // Both fields have the same type, but only the second has a default object, so a
                // Kept equal to its defaults would still be written.
                AddField(L"Kept", Element, &Holder::kept);
                AddFieldEx(L"Optional", Element, &Holder::optional, kInnerDefault);
            }
        };
    };
    Holder holder;
    // A zero a is written because it is mandatory, while b holds its default. The expected Kept
    // element therefore has one attribute and no child.
    holder.kept = {0, L"bee"};
    auto* root = new Stream(L"Root");
    MetaClass_Struct<Holder>::Instance().Write(root, SerializationOptions(L"", Kind::Element), &holder);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n\t<Kept a=\"0\" />\n</Root>\n", Saved(*root));
    root->Release();
}

namespace
{
// The lowest level of the family. Each level's layout lists only its own members, and the levels
// are handled one after another from here upwards.
struct Base : Serializable_<Base>
{
    int id = 0;
    struct DefaultLayout : Layout<Base>
    {
        DefaultLayout() { AddField(L"id", Attribute, &Base::id); }
    };
};

// The second template argument names the level below. Its fields are handled before text, on the
// same element.
struct Level : SerializableEx_<Level, Base, Base>
{
    std::wstring text;
    struct DefaultLayout : Layout<Level>
    {
        DefaultLayout() { AddField(L"text", Attribute, &Level::text); }
    };
};

// Adds no layout of its own, yet a lookup by name would find the one inherited from Level. That
// one must not run twice: the written element has text only once.
struct Bare : SerializableEx_<Bare, Level, Base>
{
};

// Serialize reports through its return value, so no StatusOf is needed. The parameter block holds
// a plain pointer to the stream, which therefore is released only after the call and after the
// optional copy of the text.
HBSTATUS SerializeIn(Base& object, std::uint32_t mode, const std::string& xml, std::string* saved = nullptr)
{
    Stream* root = Parse(xml, L"Root");
    HBConfigParam param{mode, root};
    const HBSTATUS status = object.Serialize(&param);
    if (saved)
        *saved = Saved(*root);
    root->Release();
    return status;
}
} // namespace

TEST(SerializableTest, ModesAndLevels)
{
    // A failure ends the run but undoes nothing: in the third row Base has already stored id 4
    // when Level misses its text. Modes 0 and 3 are neither reading nor writing and are refused
    // before any member changes.
    const struct
    {
        std::uint32_t mode;
        const char* xml;
        HBSTATUS status;
        int id;
        const wchar_t* text;
    } cases[] = {
        {HB_CONFIG_READ, "<Root id=\"4\" text=\"t\"/>", HB_OK, 4, L"t"},
        {HB_CONFIG_READ, "<Root text=\"t\"/>", HB_NOTFOUND, 1, L"before"}, // base fails: level untouched
        {HB_CONFIG_READ, "<Root id=\"4\"/>", HB_NOTFOUND, 4, L"before"},
        {0, "<Root id=\"4\" text=\"t\"/>", HB_INVALID, 1, L"before"},
        {3, "<Root id=\"4\" text=\"t\"/>", HB_INVALID, 1, L"before"},
    };
    for (const auto& c : cases)
    {
        Bare object;
        // Starting values that none of the texts contain, so an untouched member can be
        // recognised.
        object.id = 1;
        object.text = L"before";
        EXPECT_EQ(c.status, SerializeIn(object, c.mode, c.xml)) << c.xml;
        EXPECT_EQ(c.id, object.id) << c.xml;
        EXPECT_EQ(c.text, object.text) << c.xml;
    }

    Bare object;
    object.id = 2;
    object.text = L"x";
    std::string saved;
    // The attributes land on Root itself: the levels write into the given element and do not open
    // one of their own.
    EXPECT_EQ(HB_OK, SerializeIn(object, HB_CONFIG_WRITE, "<Root/>", &saved));
    EXPECT_NE(std::string::npos, saved.find("<Root id=\"2\" text=\"x\" />")) << "a level without a layout adds nothing: " << saved;

    // A valid mode with a null stream is refused by status, and so is a null parameter block.
    HBConfigParam noElement{HB_CONFIG_READ, nullptr};
    EXPECT_EQ(HB_INVALID, object.Serialize(&noElement));
    EXPECT_EQ(HB_INVALID, object.Serialize(nullptr));
}
