// Damaged documents and packed buffers: every load and read answers a status code, frees
// what it made and never crashes.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "TestSupport.h"
#include "stdlib/Reflection.h"

using namespace Harbor::StdLib;
using namespace TestSupport;

namespace
{
// Item's constructor adds one and its destructor takes one off, so a value other than zero after a
// round means that an item was not deleted.
int g_liveItems = 0;

enum ItemKind
{
    ItemKind_Plain = 0,
    ItemKind_Named = 1,
    // This kind has a name but no class registered in ItemFactory. The seed uses it under Kinds,
    // where just the enum value is read and no object has to be made.
    ItemKind_Orphan = 2
};

// The unnamed pointer carries no data; its type alone picks this overload for ItemKind.
void DescribeEnum(ItemKind*, EnumNameTableBase& table)
{
    table.AddNames(L"Plain", ItemKind_Plain);
    table.AddNames(L"Named", ItemKind_Named);
    table.AddNames(L"Orphan", ItemKind_Orphan);
}

struct ItemSelector
{
    ItemKind type = ItemKind_Plain;
    struct DefaultLayout : Layout<ItemSelector>
    {
        DefaultLayout() { AddField(L"type", Attribute, &ItemSelector::type); }
    };
};

// Declared ahead because Item names it as FamilyFactory, while its definition registers Item and
// NamedItem and so has to follow both.
struct ItemFactory;

// The destructor is virtual, so deleting through an Item pointer also runs ~NamedItem, which frees
// the nested item.
struct Item : Serializable_<Item>
{
    using FamilySelector = ItemSelector;
    using FamilyFactory = ItemFactory;
    unsigned id = 0;
    Item() { ++g_liveItems; }
    ~Item() override { --g_liveItems; }
    struct DefaultLayout : Layout<Item>
    {
        DefaultLayout() { AddField(L"id", Attribute, &Item::id); }
    };
};

// The static lives until the program ends, so the reference given to AddFieldEx stays valid
// however long the layout is used.
const Font& DefaultFont()
{
    static const Font font;
    return font;
}

struct NamedItem : SerializableEx_<NamedItem, Item, Item>
{
    std::wstring name;
    Font font;
    // Owned by this item. It starts as null so that the destructor also works on an item whose
    // reading stopped before Nested. It may be a NamedItem in turn, and then deletion goes down
    // the chain.
    Item* nested = nullptr;
    ~NamedItem() override { delete nested; }
    struct DefaultLayout : Layout<NamedItem>
    {
        DefaultLayout()
        {
            AddField(L"name", Attribute, &NamedItem::name);
            AddFieldEx(L"Font", Element, &NamedItem::font, DefaultFont());
            AddFieldEx(L"Nested", Element, &NamedItem::nested, nullptr);
        }
    };
};

struct ItemFactory : Factory<Item, ItemSelector>
{
    ItemFactory()
    {
        Register<Item>(ItemKind_Plain);
        Register<NamedItem>(ItemKind_Named);
    }
};

struct Pane
{
    bool visible = true;
    Color color;
    RECT area{};
    struct DefaultLayout : Layout<Pane>
    {
        DefaultLayout()
        {
            AddFieldEx(L"visible", Attribute, &Pane::visible, true);
            AddFieldEx(L"color", Attribute, &Pane::color, Color(0));
            AddField(L"Area", Element, &Pane::area);
        }
    };
};

struct Settings
{
    std::wstring caption;
    std::list<Pane> panes;
    // Owned by Settings, whose destructor deletes each item. That also frees the items already
    // listed when a read breaks off halfway.
    std::list<Item*> items;
    std::map<unsigned, bool> commands;
    std::vector<ItemKind> kinds;
    Settings() = default;
    // A copy would hold the same item pointers and delete them a second time.
    Settings(const Settings&) = delete;
    ~Settings()
    {
        for (Item* item : items)
            delete item;
    }
    struct DefaultLayout : Layout<Settings>
    {
        DefaultLayout()
        {
            AddFieldEx(L"Caption", Element, &Settings::caption, L"");
            AddList(L"Panes", &Settings::panes, L"Pane");
            AddList(L"Items", &Settings::items, L"Item");
            AddList(L"Commands", &Settings::commands, L"Command");
            AddList(L"Kinds", &Settings::kinds, L"Kind");
        }
    };
};

// Covers each field of Settings. The second pane leaves out both attributes that have defaults,
// and item 3 sits inside item 2, so the Items list holds three entries although there are four
// ids.
const std::string kSeed =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Application version=\"1\">\n"
    "\t<Caption>Caption &amp; more</Caption>\n"
    "\t<Panes>\n"
    "\t\t<Pane visible=\"false\" color=\"#ff8000\"><Area left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/></Pane>\n"
    "\t\t<Pane><Area left=\"5\" top=\"6\" right=\"7\" bottom=\"8\"/></Pane>\n"
    "\t</Panes>\n"
    "\t<Items>\n"
    "\t\t<Item type=\"Plain\" id=\"1\"/>\n"
    "\t\t<Item type=\"Named\" id=\"2\" name=\"two\"><Font color=\"#000080\"><Height>-11</Height><Weight>700</Weight>"
    "<FaceName>Tahoma</FaceName></Font><Nested type=\"Named\" id=\"3\" name=\"three\"/></Item>\n"
    "\t\t<Item type=\"Named\" id=\"4\" name=\"four\"/>\n"
    "\t</Items>\n"
    "\t<Commands><Command><_Key>1</_Key><_Value>true</_Value></Command><Command><_Key>2</_Key><_Value>false</_Value></Command></Commands>\n"
    "\t<Kinds><Kind>Plain</Kind><Kind>Orphan</Kind></Kinds>\n"
    "</Application>\n";

// Neither set contains 0, so success is tested apart from the lookup. Loading has the narrower
// set: HB_NOTFOUND and HB_WRONGKIND are accepted from reading and writing alone.
const std::set<int> kLoadCodes = {HB_INVALID, HB_BADTEXT, HB_FAIL};
const std::set<int> kReadCodes = {HB_NOTFOUND, HB_INVALID, HB_WRONGKIND, HB_BADTEXT, HB_FAIL};

// Applies one to four random edits in turn, each to the result of the one before: cut the end,
// overwrite a byte, insert a byte, erase up to 23 bytes, or copy up to 47 bytes to another place.
std::string Mutate(const std::string& text, std::minstd_rand& random)
{
    std::string out = text;
    // Gives an index below size, or 0 for size 0, where the modulo would be undefined.
    const auto at = [&](size_t size) { return size ? random() % size : 0; };
    static const char kBytes[] = {'<', '>', '"', '&', '/', '=', ' ', '\0', '\xFF', '\xC3', 'x', ',', ';', '#', '-'};
    const unsigned edits = 1 + random() % 4;
    // A cut can leave nothing, and overwriting a byte needs at least one, hence the check for
    // empty before each edit.
    for (unsigned i = 0; i < edits && !out.empty(); ++i)
    {
        switch (random() % 5)
        {
        case 0:
            out.resize(at(out.size()));
            break;
        case 1:
            out[at(out.size())] = kBytes[random() % sizeof kBytes];
            break;
        case 2:
            out.insert(at(out.size()), 1, kBytes[random() % sizeof kBytes]);
            break;
        case 3:
        {
            const size_t from = at(out.size());
            out.erase(from, random() % 24);
            break;
        }
        default:
        {
            const size_t from = at(out.size());
            out.insert(at(out.size()), out.substr(from, random() % 48));
            break;
        }
        }
    }
    return out;
}

// Loads with a root stream, reads the settings from it and writes them again; the status of
// the load. Each step may fail only with a status code of its kind.
int LoadAndRead(const std::function<void(Stream&)>& load)
{
    Ref<Stream> root(new Stream(L"Application"));
    if (const int code = StatusOf([&] { load(*root); }))
    {
        EXPECT_TRUE(kLoadCodes.count(code)) << code;
        return code;
    }
    const SerializationOptions here(L"", Kind::Element);
    Settings settings;
    // The result is checked but not returned, so the caller counts failed loads alone. Writing
    // follows even after a failed read and must cope with half-filled settings.
    const int read = StatusOf([&] { MetaClass_Struct<Settings>::Instance().Read(root.get(), here, &settings); });
    EXPECT_TRUE(read == 0 || kReadCodes.count(read)) << read;
    Ref<Stream> out(new Stream(L"Application"));
    const int written = StatusOf([&] { MetaClass_Struct<Settings>::Instance().Write(out.get(), here, &settings); });
    EXPECT_TRUE(written == 0 || kReadCodes.count(written)) << written;
    return 0;
}
} // namespace

// Shows that the undamaged seed reaches every list, so that the mutations below start from a
// document that really exercises the readers.
TEST(RobustnessTest, SeedDocumentReadsWhole)
{
    Ref<Stream> root(Parse(kSeed, L"Application"));
    Settings settings;
    MetaClass_Struct<Settings>::Instance().Read(root.get(), SerializationOptions(L"", Kind::Element), &settings);
    EXPECT_EQ(2u, settings.panes.size());
    ASSERT_EQ(3u, settings.items.size());
    // The second item has type Named; the cast gives null if the factory made a plain Item.
    const auto* named = dynamic_cast<const NamedItem*>(*std::next(settings.items.begin()));
    ASSERT_NE(nullptr, named);
    ASSERT_NE(nullptr, named->nested);
    EXPECT_EQ(700, named->font.font.lfWeight);
    EXPECT_EQ(2u, settings.commands.size());
    EXPECT_EQ(2u, settings.kinds.size());
}

TEST(RobustnessTest, MutatedDocumentsAndPackedBuffers)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"mutated.xml");
    // A fixed start value gives the same sequence of numbers in each run, so a reported round can
    // be repeated.
    std::minstd_rand random(20261219);
    int failures = 0;
    for (int round = 0; round < 600; ++round)
    {
        const std::string text = Mutate(kSeed, random);
        WriteBytes(path, text);
        failures += LoadAndRead([&](Stream& root) { root.LoadFile(path); }) != 0;

        const std::string packed = Pack(text);
        // Here the packing is intact and the text inside is damaged, so unpacking succeeds and the
        // XML is what may fail.
        failures += LoadAndRead([&](Stream& root) { root.LoadPacked(packed.data(), packed.size()); }) != 0;

        // Damage the packed form itself: its header, its zlib data, or its length.
        std::string damaged = Pack(kSeed);
        // Rounds take turns: cut short, bytes changed among the first 12, bytes changed anywhere.
        // Round 7 has 7 % 3 = 1 and 1 + 7 % 4 = 4, so it overwrites four times within the first 12
        // bytes.
        if (round % 3 == 0)
            damaged.resize(random() % damaged.size());
        else
            for (int i = 0; i < 1 + round % 4; ++i)
                damaged[random() % (round % 3 == 1 ? 12 : damaged.size())] = static_cast<char>(random());
        failures += LoadAndRead([&](Stream& root) { root.LoadPacked(damaged.data(), damaged.size()); }) != 0;

        // The streams and settings of all three loads are gone by now, so whatever is still
        // counted has leaked in this round.
        ASSERT_EQ(0, LiveDynObjects()) << "round " << round;
        ASSERT_EQ(0, g_liveItems) << "round " << round;
    }
    EXPECT_GT(failures, 0) << "the mutations never broke a load";
}
