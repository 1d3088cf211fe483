// Lists, vectors and maps; owned pointers; polymorphic pointers chosen by "type".
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <vector>

#include "TestSupport.h"
#include "stdlib/Reflection.h"

using namespace Harbor::StdLib;
using TestSupport::Parse;
using TestSupport::Saved;
using TestSupport::Stream;

namespace
{
enum Shape
{
    Shape_Circle = 0,
    Shape_Square = 1,
    Shape_Hexagon = 2 // named, but no class is registered for it
};

// The nameless pointer carries no value; its type alone ties these names to Shape.
void DescribeEnum(Shape*, EnumNameTableBase& table)
{
    table.AddNames(L"Circle", Shape_Circle);
    table.AddNames(L"Square", Shape_Square);
    table.AddNames(L"Hexagon", Shape_Hexagon);
}

// Holds the attribute from which the class of a shape is chosen. In saved text it stands before
// the fields of the shape itself.
struct ShapeSelector
{
    Shape type = Shape_Circle;
    struct DefaultLayout : Layout<ShapeSelector>
    {
        DefaultLayout() { AddField(L"type", Attribute, &ShapeSelector::type); }
    };
};

// Declared ahead because ShapeBase names it, while its definition needs the derived classes.
struct ShapeFactory;

// Shapes alive now. PolymorphicTest expects it back at 0 after each test, which catches leaks and
// double frees alike.
int g_liveShapes = 0;

struct ShapeBase : Serializable_<ShapeBase>
{
    using FamilySelector = ShapeSelector;
    using FamilyFactory = ShapeFactory;

    int id = 0;
    // A copied shape would be counted down without having been counted up, so the tests pass
    // shapes around by pointer.
    ShapeBase() { ++g_liveShapes; }
    ~ShapeBase() override { --g_liveShapes; }

    struct DefaultLayout : Layout<ShapeBase>
    {
        DefaultLayout() { AddField(L"id", Attribute, &ShapeBase::id); }
    };
};

struct Circle : SerializableEx_<Circle, ShapeBase, ShapeBase>
{
    int radius = 0;
    struct DefaultLayout : Layout<Circle>
    {
        // Mandatory, as no default is given: a circle without a radius fails to read, and a radius
        // of 0 is still written.
        DefaultLayout() { AddField(L"radius", Attribute, &Circle::radius); }
    };
};

struct Square : SerializableEx_<Square, ShapeBase, ShapeBase>
{
    int side = 1;
    struct DefaultLayout : Layout<Square>
    {
        // Optional with default 1: a square whose side is 1 is written without the element, and
        // one without the element still reads.
        DefaultLayout() { AddFieldEx(L"Side", Element, &Square::side, 1); }
    };
};

// Has no entry in ShapeFactory, so writing it must fail.
struct Unregistered : SerializableEx_<Unregistered, ShapeBase, ShapeBase>
{
};

struct ShapeFactory : Factory<ShapeBase, ShapeSelector>
{
    ShapeFactory()
    {
        Register<Circle>(Shape_Circle);
        Register<Square>(Shape_Square);
        Register<Square>(Shape_Circle); // a second creator for a key: the first stays
    }
};

// Owns its shapes through raw pointers, including those a read puts there. Copying is deleted
// because two drawings would free the same shapes.
struct Drawing
{
    std::list<ShapeBase*> shapes;
    ShapeBase* single = nullptr;
    std::vector<Shape> kinds;

    Drawing() = default;
    Drawing(const Drawing&) = delete;
    ~Drawing()
    {
        for (ShapeBase* shape : shapes)
            delete shape;
        delete single;
    }

    struct DefaultLayout : Layout<Drawing>
    {
        DefaultLayout()
        {
            // Both lists must be present, which is why the test documents carry <Shapes/> and
            // <Kinds/> even when empty. Single may be missing and is then null.
            AddList(L"Shapes", &Drawing::shapes, L"Shape");
            AddFieldEx(L"Single", Element, &Drawing::single, nullptr);
            AddList(L"Kinds", &Drawing::kinds, L"Kind");
        }
    };
};

// With an empty name the object's fields sit directly in the stream passed in, not in a child
// element of it.
const SerializationOptions kHere(L"", Kind::Element);

// Reads T's fields from the body of a root element.
template <class T>
int Read(const std::string& xml, T& value)
{
    // Parsing stays outside StatusOf, so a malformed test document throws out of the test and
    // cannot pass for an expected code.
    Ref<Stream> root(Parse("<Root>" + xml + "</Root>", L"Root"));
    return TestSupport::StatusOf([&] { MetaClass_Struct<T>::Instance().Read(root.get(), kHere, &value); });
}

int Write(const Drawing& drawing, std::string* saved = nullptr)
{
    auto* root = new Stream(L"Root");
    const int code = TestSupport::StatusOf([&] { MetaClass_Struct<Drawing>::Instance().Write(root, kHere, &drawing); });
    // Also done after a failed write; the text is then whatever the root held by that time.
    if (saved)
        *saved = Saved(*root);
    root->Release();
    return code;
}

// The caller owns the shape; the tests hand it to a Drawing, which deletes it.
template <class T>
T* Make(int id)
{
    T* shape = new T;
    shape->id = id;
    return shape;
}
} // namespace

class PolymorphicTest : public ::testing::Test
{
protected:
    // Runs after the test body has returned, so its local drawings are already destroyed and any
    // shape still counted was leaked.
    void TearDown() override { EXPECT_EQ(0, g_liveShapes) << "shapes leaked or freed twice"; }
};

TEST_F(PolymorphicTest, ClassesSurviveAWriteAndARead)
{
    std::string xml;
    {
        // The inner scope destroys the written drawing before the read, so the shapes checked
        // below can come from the text alone.
        Drawing drawing;
        Circle* circle = Make<Circle>(1);
        circle->radius = 5;
        Square* square = Make<Square>(2);
        square->side = 7;
        drawing.shapes = {circle, square, Make<Square>(3)};
        drawing.single = Make<Circle>(4);
        drawing.kinds = {Shape_Hexagon, Shape_Circle};
        ASSERT_EQ(0, Write(drawing, &xml));
    }
    // The order follows the levels: the selector's type, the base's id, then the derived class's
    // radius.
    EXPECT_NE(std::string::npos, xml.find("<Shape type=\"Circle\" id=\"1\" radius=\"5\" />")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<Shape type=\"Square\" id=\"2\">\n\t\t\t<Side>7</Side>")) << xml;
    // Made with side 1, the default, so no Side is written and the element closes itself.
    EXPECT_NE(std::string::npos, xml.find("<Shape type=\"Square\" id=\"3\" />")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<Single type=\"Circle\" id=\"4\" radius=\"0\" />")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<Kind>Hexagon</Kind>")) << xml;

    Drawing back;
    // Read adds a root of its own, so the saved one is taken off first.
    ASSERT_EQ(0, Read(TestSupport::Inner(xml), back)) << xml;
    ASSERT_EQ(3u, back.shapes.size());
    auto it = back.shapes.begin();
    const auto* circle = dynamic_cast<const Circle*>(*it++);
    ASSERT_NE(nullptr, circle);
    EXPECT_EQ(1, circle->id);
    EXPECT_EQ(5, circle->radius);
    const auto* square = dynamic_cast<const Square*>(*it++);
    ASSERT_NE(nullptr, square);
    EXPECT_EQ(7, square->side);
    EXPECT_EQ(3, (*it)->id);
    ASSERT_NE(nullptr, dynamic_cast<const Circle*>(back.single));
    EXPECT_EQ((std::vector<Shape>{Shape_Hexagon, Shape_Circle}), back.kinds);
}

// A missing type or mandatory value ends the list quietly with code 0, while an unknown name or a
// type without a creator gives an error code. Either way the shapes before it stay: in the second
// case circle 1 is kept and square 3 is never reached. TearDown catches a half-read shape that was
// not freed.
TEST_F(PolymorphicTest, SelectionFailures)
{
    const struct
    {
        const char* shapes;
        int code;
        size_t read; // items kept
    } cases[] = {
        {"<Shape type=\"cIRCLE\" id=\"1\" radius=\"2\"/>", 0, 1},                       // any case on read
        {"<Shape type=\"Circle\" id=\"1\" radius=\"2\"/><Shape id=\"2\"/><Shape type=\"Square\" id=\"3\"/>", 0, 1}, // missing type ends the list
        {"<Shape type=\"Circle\" id=\"1\" radius=\"2\"/><Shape type=\"Triangle\" id=\"2\"/>", HB_BADTEXT, 1},
        {"<Shape type=\"Circle\" id=\"1\" radius=\"2\"/><Shape type=\"Hexagon\" id=\"2\"/>", HB_INVALID, 1},
        {"<Shape type=\"Circle\" radius=\"2\"/>", 0, 0},                                 // the root level's mandatory id
        {"<Shape type=\"Circle\" id=\"1\"/><Shape type=\"Square\" id=\"2\"/>", 0, 0},    // a derived level's mandatory value
    };
    for (const auto& c : cases)
    {
        Drawing drawing;
        EXPECT_EQ(c.code, Read(std::string("<Shapes>") + c.shapes + "</Shapes><Kinds/>", drawing)) << c.shapes;
        EXPECT_EQ(c.read, drawing.shapes.size()) << c.shapes;
    }
}

// The lookup goes by the object's real class, so one unregistered item fails the write although
// circle 1 before it is fine. A null list item fails too.
TEST_F(PolymorphicTest, WritingNeedsARegisteredClassAndAnObject)
{
    {
        Drawing drawing;
        drawing.shapes = {Make<Circle>(1), Make<Unregistered>(2)};
        EXPECT_EQ(HB_INVALID, Write(drawing));
    }
    {
        Drawing drawing;
        drawing.shapes = {nullptr};
        EXPECT_EQ(HB_INVALID, Write(drawing));
    }
}

// The old circle must be freed in all three cases, leaving one live shape, the new square, or
// none. The unknown type that gives HB_BADTEXT in a list gives 0 here, because Single has a
// default to fall back on.
TEST_F(PolymorphicTest, ReadingOverAnObjectFreesIt)
{
    const struct
    {
        const char* xml;
        bool replaced;
    } cases[] = {
        {"<Shapes/><Single type=\"Square\" id=\"9\"/><Kinds/>", true},
        {"<Shapes/><Single type=\"Triangle\" id=\"9\"/><Kinds/>", false}, // failed: the default, null
        {"<Shapes/><Kinds/>", false},                                        // absent: the default, null
    };
    for (const auto& c : cases)
    {
        Drawing drawing;
        drawing.single = Make<Circle>(1);
        EXPECT_EQ(0, Read(c.xml, drawing)) << c.xml;
        // The cast of a null pointer is null, so this also covers the cases that end with the
        // default.
        EXPECT_EQ(c.replaced, dynamic_cast<Square*>(drawing.single) != nullptr) << c.xml;
        EXPECT_EQ(c.replaced ? 1 : 0, g_liveShapes) << c.xml;
    }
}

TEST(FactoryTest, FirstRegistrationWins)
{
    const ShapeFactory& factory = FactoryInstance<ShapeFactory>();
    std::unique_ptr<ShapeBase> made(factory.Create(Shape_Circle));
    EXPECT_NE(nullptr, dynamic_cast<Circle*>(made.get()));
    // Square was also offered for Shape_Circle; the refused registration must not change the key
    // found for its class.
    EXPECT_EQ(Shape_Square, factory.KeyOf(Square()));
    EXPECT_EQ(HB_INVALID, TestSupport::StatusOf([&] { factory.Create(Shape_Hexagon); })) << "a key without a creator";
}

namespace
{
// Counts copies as well, unlike ShapeBase, because Tree holds leaves by value and containers copy
// them.
struct Leaf
{
    int value = 0;
    static inline int live = 0;
    Leaf() { ++live; }
    Leaf(const Leaf& other) : value(other.value) { ++live; }
    ~Leaf() { --live; }
    struct DefaultLayout : Layout<Leaf>
    {
        DefaultLayout() { AddField(L"value", Attribute, &Leaf::value); }
    };
};

// Covers the container forms side by side: items by value, owned pointers, a map, and a list
// without an element of its own. The destructor frees what the pointers own.
struct Tree
{
    std::list<Leaf> leaves;
    std::vector<Leaf*> owned;
    std::map<unsigned, bool> flags;
    std::vector<unsigned> ids;
    Leaf* single = nullptr;
    ~Tree()
    {
        for (Leaf* leaf : owned)
            delete leaf;
        delete single;
    }
    struct DefaultLayout : Layout<Tree>
    {
        DefaultLayout()
        {
            AddList(L"Leaves", &Tree::leaves, L"Leaf");
            AddList(L"Owned", &Tree::owned, L"Leaf");
            AddList(L"Flags", &Tree::flags, L"Command");
            // Without a name the ID elements are direct children of the tree's element, so there
            // is no container to be missing: no ID at all reads as an empty list with code 0.
            AddList(L"", &Tree::ids, L"ID");
            AddFieldEx(L"Single", Element, &Tree::single, nullptr);
        }
    };
};

} // namespace

TEST(ContainerTest, ReadSemantics)
{
    const struct
    {
        const char* xml;
        int code;
        // Sizes after the read. The tree starts with one leaf, so leaves is 1 when nothing was
        // added; the second case gives 1 + 1 = 2, since the leaf without a value ends the list
        // before value 3.
        size_t leaves, owned, flags, ids;
    } cases[] = {
        {"<Leaves/><Owned/><Flags/>", 0, 1, 0, 0, 0}, // appends after what is there
        {"<Leaves><Leaf value=\"1\"/><Leaf/><Leaf value=\"3\"/></Leaves><Owned/><Flags/>", 0, 2, 0, 0, 0},
        {"<Leaves/><Owned><Leaf value=\"1\"/><Leaf value=\"2\"/></Owned><Flags/><ID>4</ID><ID>x</ID>", 0, 1, 2, 0, 2},
        {"<Leaves/><Owned/><Flags><Command><_Key>1</_Key><_Value>true</_Value></Command>"
         "<Command><_Key>2</_Key><_Value>false</_Value></Command></Flags>",
         0, 1, 0, 2, 0},
        {"<Leaves/><Owned/><Flags><Command><_Key>1</_Key><_Value>true</_Value></Command>"
         "<Command><_Key>1</_Key><_Value>false</_Value></Command></Flags>",
         HB_BADTEXT, 1, 0, 1, 0},
        {"<Leaves/><Owned/><Flags><Command><_Key>1</_Key><_Value>maybe</_Value></Command></Flags>", HB_BADTEXT, 1, 0, 0, 0},
        {"<Leaves/><Owned/><Flags><Command><_Key>1</_Key></Command><Command><_Key>2</_Key><_Value>true</_Value></Command></Flags>",
         0, 1, 0, 0, 0},
        {"<Owned/><Flags/>", HB_NOTFOUND, 1, 0, 0, 0}, // a named container that is absent
    };
    // Map entries follow the same split: one without _Value ends the map quietly, whereas a
    // repeated key or an unreadable bool gives HB_BADTEXT, with the entries before it kept. The ID
    // text x is no error and still counts as an item, hence two ids.
    for (const auto& c : cases)
    {
        {
            Tree tree;
            tree.leaves.push_back(Leaf());
            EXPECT_EQ(c.code, Read(c.xml, tree)) << c.xml;
            EXPECT_EQ(c.leaves, tree.leaves.size()) << c.xml;
            EXPECT_EQ(c.owned, tree.owned.size()) << c.xml;
            EXPECT_EQ(c.flags, tree.flags.size()) << c.xml;
            EXPECT_EQ(c.ids, tree.ids.size()) << c.xml;
        }
        // Checked after the tree is gone, so temporary copies made while reading are covered too,
        // also on the failing cases.
        EXPECT_EQ(0, Leaf::live) << c.xml;
    }
}

// The values 3, 1, 2 and the ids 9, 8 are out of order on purpose of the check: sorting would
// show. The map is written by key, so 1 comes before 5 although 5 is listed first.
TEST(ContainerTest, OrderKeptAndEmptyContainersWritten)
{
    std::string xml;
    {
        Tree tree;
        for (int value : {3, 1, 2})
        {
            tree.leaves.push_back(Leaf());
            tree.leaves.back().value = value;
        }
        tree.flags = {{5, true}, {1, false}};
        tree.ids = {9, 8};
        auto* root = new Stream(L"Root");
        MetaClass_Struct<Tree>::Instance().Write(root, kHere, &tree);
        xml = Saved(*root);
        root->Release();
    }
    // The empty Owned must be written, because reading a named container that is absent fails with
    // HB_NOTFOUND.
    EXPECT_NE(std::string::npos, xml.find("<Leaves>\n\t\t<Leaf value=\"3\" />\n\t\t<Leaf value=\"1\" />\n\t\t<Leaf value=\"2\" />\n\t</Leaves>\n"
                                          "\t<Owned />\n\t<Flags>\n\t\t<Command>\n\t\t\t<_Key>1</_Key>"))
        << xml;
    EXPECT_NE(std::string::npos, xml.find("</Flags>\n\t<ID>9</ID>\n\t<ID>8</ID>\n</Root>")) << "an unnamed container writes into its parent: " << xml;

    Tree back;
    ASSERT_EQ(0, Read(TestSupport::Inner(xml), back));
    std::vector<int> values;
    for (const Leaf& leaf : back.leaves)
        values.push_back(leaf.value);
    EXPECT_EQ((std::vector<int>{3, 1, 2}), values);
    EXPECT_TRUE(back.owned.empty());
    EXPECT_EQ((std::map<unsigned, bool>{{1, false}, {5, true}}), back.flags);
    EXPECT_EQ((std::vector<unsigned>{9, 8}), back.ids);
}

// The leaf present before the read is freed in all cases. A Single without its mandatory value
// ends like an absent one: null and code 0.
TEST(ContainerTest, OwnedPointerReadReplacesOrClears)
{
    const struct
    {
        const char* single;
        bool present;
        int value;
    } cases[] = {
        {"<Single value=\"5\"/>", true, 5},
        {"<Single/>", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases)
    {
        {
            Tree tree;
            tree.single = new Leaf;
            ASSERT_EQ(0, Read(std::string("<Leaves/><Owned/><Flags/>") + c.single, tree)) << c.single;
            ASSERT_EQ(c.present, tree.single != nullptr) << c.single;
            if (c.present)
            {
                EXPECT_EQ(c.value, tree.single->value);
            }
            // One live leaf means the new one replaced the old; two would mean the old one leaked.
            EXPECT_EQ(c.present ? 1 : 0, Leaf::live) << c.single;
        }
        EXPECT_EQ(0, Leaf::live);
    }
}

// An empty item name and a list of names are refused with HB_INVALID. Instances are kept per item
// name: asking twice for X gives the same object, asking for Y another.
TEST(ContainerTest, ItemNamesMustNameOneElement)
{
    for (const wchar_t* name : {L"", L"A,B"})
    {
        EXPECT_EQ(HB_INVALID, TestSupport::StatusOf([&] { MetaClass_Container<std::vector<int>>::Instance(name); })) << "accepted item name";
    }
    EXPECT_EQ(&MetaClass_Container<std::vector<int>>::Instance(L"X"), &MetaClass_Container<std::vector<int>>::Instance(L"X"));
    EXPECT_NE(static_cast<const MetaClass*>(&MetaClass_Container<std::vector<int>>::Instance(L"X")),
              static_cast<const MetaClass*>(&MetaClass_Container<std::vector<int>>::Instance(L"Y")));
}
