// The XML stream: cursors, attributes and values, names from modules, deletion, files.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "stdlib/MetaClass.h"

using Harbor::StdLib::Exception;
using Harbor::StdLib::Ref;
using namespace TestSupport;

namespace
{
// The helpers turn a result into one string, either the text or "status N", so a test can compare
// found and missing items in the same way. "status 3" stands for HB_NOTFOUND.
class StreamTest : public ::testing::Test
{
protected:
    // Runs after the locals of the test body are destroyed, so each Ref has released its object
    // and a remaining count points to a missing Release.
    void TearDown() override { EXPECT_EQ(0, Harbor::StdLib::LiveDynObjects()) << "streams or buffers leaked"; }

    // Each call moves the stream's cursor for this name one step, so repeated calls give
    // successive elements. No Release follows because Text takes over the buffer's reference.
    static std::wstring Value(IHBStream* stream, const wchar_t* name)
    {
        IHBStreamBuffer* buffer = nullptr;
        const HBSTATUS status = stream->GetValue(name, &buffer);
        return status == HB_OK ? Text(buffer) : L"status " + std::to_wstring(status);
    }
    static std::wstring Attribute(IHBStream* stream, const wchar_t* name)
    {
        IHBStreamBuffer* buffer = nullptr;
        const HBSTATUS status = stream->GetAttribute(name, &buffer);
        return status == HB_OK ? Text(buffer) : L"status " + std::to_wstring(status);
    }
    // Opens the next child of the name and reads its attribute n. A child without n gives "status
    // 3" just like a missing child, so elements that should be found need that attribute.
    static std::wstring ChildText(IHBStream* stream, const wchar_t* name)
    {
        IHBStream* child = nullptr;
        const HBSTATUS status = stream->OpenChild(name, &child);
        if (status != HB_OK)
            return L"status " + std::to_wstring(status);
        std::wstring text = Attribute(child, L"n");
        child->Release();
        return text;
    }
};
} // namespace

TEST_F(StreamTest, CursorStepsThroughElementsOfOneName)
{
    Ref<Stream> root(Parse("<Root><Item n=\"1\"/><Other/><Item n=\"2\"/><Item n=\"3\"/></Root>", L"Root"));
    // Three elements, one not-found at the end, then the first again: the end is reported once and
    // also resets the cursor. Other is skipped on the way.
    for (const wchar_t* expected : {L"1", L"2", L"3", L"status 3", L"1"})
        EXPECT_EQ(expected, ChildText(root.get(), L"Item"));
}

// More names than an element typically has: every name's cursor must still start again
// after its last element, also once the cursors of all of them have run out.
TEST_F(StreamTest, CursorsOfManyNamesStartAgain)
{
    std::string xml = "<Root>";
    std::vector<std::wstring> names;
    for (int i = 0; i < 12; ++i)
    {
        xml += "<N" + std::to_string(i) + " n=\"" + std::to_string(i) + "\"/>";
        names.push_back(L"N" + std::to_wstring(i));
    }
    Ref<Stream> root(Parse(xml + "</Root>", L"Root"));
    // Each round finds all twelve names once and then runs each of them out, so the next round
    // succeeds only if all twelve cursors have started again.
    for (int round = 0; round < 3; ++round)
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(std::to_wstring(i), ChildText(root.get(), names[i].c_str())) << names[i] << ", round " << round;
        for (const std::wstring& name : names)
            EXPECT_EQ(L"status 3", ChildText(root.get(), name.c_str())) << name << ", round " << round;
    }
}

TEST_F(StreamTest, ValueAndChildShareOneCursor)
{
    Ref<Stream> root(Parse("<Root><Item n=\"a\">1</Item><Item n=\"b\">2</Item><Item n=\"c\">3</Item></Root>", L"Root"));
    // GetValue and OpenChild each take one step of the same cursor: the first item as a value, the
    // second as a child, the third as a value, then the end.
    EXPECT_EQ(L"1", Value(root.get(), L"Item"));
    EXPECT_EQ(L"b", ChildText(root.get(), L"Item"));
    EXPECT_EQ(L"3", Value(root.get(), L"Item"));
    EXPECT_EQ(L"status 3", Value(root.get(), L"Item"));
}

TEST_F(StreamTest, EachStreamHasItsOwnCursors)
{
    Ref<Stream> root(Parse("<Root><A><I n=\"1\"/><I n=\"2\"/></A></Root>", L"Root"));
    Ref<IHBStream> first, second;
    ASSERT_EQ(HB_OK, root->OpenChild(L"A", first.out()));
    // There is one A, so the second open meets the end of the cursor. The third starts again and
    // gives another stream of the same element.
    EXPECT_EQ(HB_NOTFOUND, root->OpenChild(L"A", second.out()));
    ASSERT_EQ(HB_OK, root->OpenChild(L"A", second.out()));
    EXPECT_EQ(L"1", ChildText(first.get(), L"I"));
    EXPECT_EQ(L"1", ChildText(second.get(), L"I"));
    // The first stream goes on to 2 although the second one has stepped in between, so the
    // position belongs to the stream and not to the element.
    EXPECT_EQ(L"2", ChildText(first.get(), L"I"));
}

// A stream that once found no child of a name must see one that is added later, also when
// it is added or removed through another stream of the same element, or loaded.
TEST_F(StreamTest, ReadsSeeEveryChangeOfTheChildren)
{
    Ref<Stream> root(Parse("<Root><A><Keep/></A></Root>", L"Root"));
    Ref<IHBStream> reader, writer;
    ASSERT_EQ(HB_OK, root->OpenChild(L"A", reader.out()));
    ASSERT_EQ(HB_NOTFOUND, root->OpenChild(L"A", writer.out())); // the cursor starts again
    ASSERT_EQ(HB_OK, root->OpenChild(L"A", writer.out()));
    // These two reads have to come before the additions: they let the reader learn that the names
    // are absent, which is the knowledge that must not go stale.
    EXPECT_EQ(L"status 3", Value(reader.get(), L"Added"));
    EXPECT_EQ(L"status 3", ChildText(reader.get(), L"Made"));

    ASSERT_EQ(HB_OK, writer->AddValue(L"Added", L"text"));
    EXPECT_EQ(L"text", Value(reader.get(), L"Added"));
    Ref<IHBStream> made;
    ASSERT_EQ(HB_OK, writer->CreateChild(L"Made", made.out()));
    ASSERT_EQ(HB_OK, made->SetAttribute(L"n", L"m"));
    EXPECT_EQ(L"m", ChildText(reader.get(), L"Made"));

    IHBStream* removed = nullptr;
    ASSERT_EQ(HB_OK, writer->OpenChild(L"Made", &removed));
    // A successful Delete also uses up the caller's reference, which is why no Release follows.
    ASSERT_EQ(HB_OK, removed->Delete());
    EXPECT_EQ(L"status 3", ChildText(reader.get(), L"Made"));

    TempFolder folder;
    WriteBytes(folder.File(L"new.xml"), "<Root><Fresh>f</Fresh></Root>");
    Ref<Stream> loaded(Parse("<Root/>", L"Root"));
    // The same stream object looks before and after the load, so what it learned about the old
    // document must be dropped with it.
    EXPECT_EQ(L"status 3", Value(loaded.get(), L"Fresh"));
    loaded->LoadFile(folder.File(L"new.xml"));
    EXPECT_EQ(L"f", Value(loaded.get(), L"Fresh"));
}

TEST_F(StreamTest, TextsOfValuesAndAttributes)
{
    Ref<Stream> root(Parse("<Root empty=\"\" a=\"x\"><Name/><Data><![CDATA[<raw>]]></Data><Mixed>t<b/>u</Mixed></Root>", L"Root"));
    // An element without content is found and has an empty text, which differs from an absent one.
    // Mixed gives just the text before its first child element, "t" and not "tu".
    EXPECT_EQ(L"", Value(root.get(), L"Name"));
    EXPECT_EQ(L"<raw>", Value(root.get(), L"Data"));
    EXPECT_EQ(L"t", Value(root.get(), L"Mixed"));
    EXPECT_EQ(L"", Attribute(root.get(), L"empty"));
    EXPECT_EQ(L"status 3", Attribute(root.get(), L"absent"));

    IHBStreamBuffer* buffer = nullptr;
    ASSERT_EQ(HB_OK, root->GetAttribute(L"a", &buffer));
    const wchar_t* text = nullptr;
    // Starts at a wrong value so that a call that leaves it unset is noticed.
    uint32_t length = 99;
    EXPECT_EQ(HB_OK, buffer->GetBuffer(&text, &length));
    EXPECT_EQ(1u, length);
    EXPECT_EQ(HB_INVALID, buffer->GetBuffer(nullptr, &length));
    // AddRef and Release return the new count. The last Release brings it to 0 and ends the
    // buffer, so it must not be used after that.
    EXPECT_EQ(2u, buffer->AddRef());
    EXPECT_EQ(1u, buffer->Release());
    EXPECT_EQ(0u, buffer->Release());
}

TEST_F(StreamTest, WritingAppendsAndReplaces)
{
    Ref<Stream> root(new Stream(L"Root"));
    EXPECT_EQ(HB_OK, root->SetAttribute(L"b", L"1"));
    EXPECT_EQ(HB_OK, root->SetAttribute(L"a", L"2"));
    // Setting b again replaces its value in place, so b stays ahead of a in the saved text.
    // AddValue with a known name appends another element instead, even for an empty value.
    EXPECT_EQ(HB_OK, root->SetAttribute(L"b", L"3"));
    EXPECT_EQ(HB_OK, root->AddValue(L"V", L"one"));
    EXPECT_EQ(HB_OK, root->AddValue(L"V", L""));
    Ref<IHBStream> child;
    ASSERT_EQ(HB_OK, root->CreateChild(L"Child", child.out()));
    // The tab has to be saved as a character reference, because an XML parser turns a raw tab in
    // an attribute into a space. Quotes are escaped in attributes but not in element text, and >
    // the other way round.
    EXPECT_EQ(HB_OK, child->SetAttribute(L"special", L"& < > \" '\t"));
    EXPECT_EQ(HB_OK, child->AddValue(L"Text", L"& < > \"\x0416"));
    const std::string saved = Saved(*root);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<Root b=\"3\" a=\"2\">\n"
              "\t<V>one</V>\n"
              "\t<V></V>\n"
              "\t<Child special=\"&amp; &lt; > &quot; '&#09;\">\n"
              "\t\t<Text>&amp; &lt; &gt; \"\xD0\x96</Text>\n"
              "\t</Child>\n"
              "</Root>\n",
              saved);

    // Reading the saved text back proves that the escapes give the original characters again.
    Ref<Stream> back(Parse(saved, L"Root"));
    Ref<IHBStream> again;
    ASSERT_EQ(HB_OK, back->OpenChild(L"Child", again.out()));
    EXPECT_EQ(L"& < > \" '\t", Attribute(again.get(), L"special"));
    EXPECT_EQ(L"& < > \"\x0416", Value(again.get(), L"Text"));
}

TEST_F(StreamTest, NamesAndPointersFromModules)
{
    // Both a and C exist, so the refusals below come from the null pointers and not from missing
    // names.
    Ref<Stream> root(Parse("<Root a=\"1\"><C/></Root>", L"Root"));
    IHBStreamBuffer* buffer = nullptr;
    IHBStream* child = nullptr;
    // Reading: a null pointer is invalid; an empty or impossible name finds nothing.
    EXPECT_EQ(HB_INVALID, root->GetAttribute(nullptr, &buffer));
    EXPECT_EQ(HB_INVALID, root->GetAttribute(L"a", nullptr));
    EXPECT_EQ(HB_INVALID, root->GetValue(nullptr, &buffer));
    EXPECT_EQ(HB_INVALID, root->GetValue(L"C", nullptr));
    EXPECT_EQ(HB_INVALID, root->OpenChild(nullptr, &child));
    EXPECT_EQ(HB_INVALID, root->OpenChild(L"C", nullptr));
    EXPECT_EQ(HB_INVALID, root->CreateChild(L"C", nullptr));
    EXPECT_EQ(HB_INVALID, root->SetAttribute(L"a", nullptr));
    EXPECT_EQ(HB_INVALID, root->AddValue(L"V", nullptr));
    for (const wchar_t* name : {L"", L"a b"})
    {
        EXPECT_EQ(HB_NOTFOUND, root->GetAttribute(name, &buffer));
        EXPECT_EQ(HB_NOTFOUND, root->GetValue(name, &buffer));
        EXPECT_EQ(HB_NOTFOUND, root->OpenChild(name, &child));
    }
    // Writing: no element or attribute without a valid name reaches the document.
    const wchar_t* badNames[] = {nullptr, L"", L"1st", L"a b", L"a<b", L"a\"b", L"-x", L"x/y", L"\xD800", L"a\xDC00", L"\xFFFE"};
    for (const wchar_t* name : badNames)
    {
        // Null is a wrong argument, while a bad name is a failed write. The casts give both
        // branches one type for the comparison.
        const HBSTATUS expected = name ? HBSTATUS(HB_FAIL) : HBSTATUS(HB_INVALID);
        EXPECT_EQ(expected, root->SetAttribute(name, L"v"));
        EXPECT_EQ(expected, root->AddValue(name, L"v"));
        EXPECT_EQ(expected, root->CreateChild(name, &child));
    }
    // None of the failing calls above may hand out an object; nobody would release it.
    EXPECT_EQ(nullptr, buffer);
    EXPECT_EQ(nullptr, child);
    // The last name begins with a surrogate pair, which forms one valid character, unlike the lone
    // halves above.
    const wchar_t* goodNames[] = {L"a", L"_x", L"ns:x", L"x-1.2", L"\x0416\x0438\x0437\x043D\x044C", L"\xD800\xDC00z"};
    for (const wchar_t* name : goodNames)
    {
        EXPECT_EQ(HB_OK, root->SetAttribute(name, L"v"));
        EXPECT_EQ(HB_OK, root->AddValue(name, L"v"));
    }
    // Parsing the result shows that the accepted names also survive a save and a load.
    Ref<Stream> back(Parse(Saved(*root), L"Root"));
    EXPECT_EQ(L"v", Attribute(back.get(), L"\x0416\x0438\x0437\x043D\x044C"));
}

TEST_F(StreamTest, DeleteRemovesTheElementAndDetachesItsStreams)
{
    Ref<Stream> root(Parse("<Root><Item n=\"1\"/><Item n=\"2\"><Sub n=\"s\"/></Item><Item n=\"3\"/><Tail/></Root>", L"Root"));
    // This step puts the parent's cursor on item 1, so the next open gives item 2 and leaves the
    // cursor on the element that is about to go.
    EXPECT_EQ(L"1", ChildText(root.get(), L"Item"));
    IHBStream* second = nullptr;
    ASSERT_EQ(HB_OK, root->OpenChild(L"Item", &second));
    // Other streams of the removed element and of elements below it.
    Ref<IHBStream> other, below;
    ASSERT_EQ(HB_OK, root->OpenChild(L"Tail", other.out()));
    ASSERT_EQ(HB_OK, second->OpenChild(L"Sub", below.out()));
    // Delete will use up the reference in second. The extra one, which Ref takes over without
    // adding its own, keeps the stream alive so that its detached state can be checked.
    second->AddRef();
    Ref<IHBStream> alias(second);

    EXPECT_EQ(HB_OK, second->Delete());
    // The parent's cursor goes on with the element after the removed one.
    EXPECT_EQ(L"3", ChildText(root.get(), L"Item"));
    EXPECT_EQ(L"status 3", ChildText(root.get(), L"Item"));
    EXPECT_EQ(L"1", ChildText(root.get(), L"Item"));
    // Detached streams find nothing, change nothing and cannot be deleted again.
    for (IHBStream* gone : {alias.get(), below.get()})
    {
        EXPECT_EQ(L"status 3", Attribute(gone, L"n"));
        EXPECT_EQ(L"status 3", ChildText(gone, L"Sub"));
        EXPECT_EQ(HBSTATUS(HB_FAIL), gone->SetAttribute(L"x", L"1"));
        EXPECT_EQ(HBSTATUS(HB_FAIL), gone->AddValue(L"x", L"1"));
        // A failed Delete leaves the reference with the caller, so the Ref can still release it.
        EXPECT_EQ(HBSTATUS(HB_FAIL), gone->Delete());
    }
    // A stream of a sibling is not affected by the removal and still writes into the document.
    EXPECT_EQ(HB_OK, other->SetAttribute(L"kept", L"yes"));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n\t<Item n=\"1\" />\n\t<Item n=\"3\" />\n\t<Tail kept=\"yes\" />\n</Root>\n",
              Saved(*root));
}

// The parent's cursors are mended when an element goes, also when only the cursor on it is
// left of many names read before.
TEST_F(StreamTest, DeleteMendsTheLastOfManyCursors)
{
    std::string xml = "<Root>";
    for (int i = 0; i < 10; ++i)
        xml += "<N" + std::to_string(i) + " n=\"" + std::to_string(i) + "\"/>";
    Ref<Stream> root(Parse(xml + "</Root>", L"Root"));
    IHBStream* first = nullptr;
    ASSERT_EQ(HB_OK, root->OpenChild(L"N0", &first));
    // The first pass puts each of the other nine cursors on its element, the second runs them out.
    // The cursor of N0 is then the last one still standing on an element.
    for (const bool past : {false, true})
        for (int i = 1; i < 10; ++i)
            EXPECT_EQ(past ? L"status 3" : std::to_wstring(i), ChildText(root.get(), (L"N" + std::to_wstring(i)).c_str()));

    ASSERT_EQ(HB_OK, first->Delete());
    // The root had a single N0, so its mended cursor has nothing left to go on to.
    EXPECT_EQ(L"status 3", ChildText(root.get(), L"N0"));
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(std::to_wstring(i), ChildText(root.get(), (L"N" + std::to_wstring(i)).c_str()));
}

// A configuration file may nest elements far deeper than any stack; deleting them must not recurse.
TEST_F(StreamTest, DeleteOfADeepSubtree)
{
    // Deep enough that one stack frame per level would overflow a normal thread stack.
    const int depth = 300000;
    std::string xml = "<Root><Deep>";
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    xml += "</Deep><Tail/></Root>";
    Ref<Stream> root(Parse(xml, L"Root"));
    IHBStream* deep = nullptr;
    ASSERT_EQ(HB_OK, root->OpenChild(L"Deep", &deep));
    EXPECT_EQ(HB_OK, deep->Delete());
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n\t<Tail />\n</Root>\n", Saved(*root));
}

TEST_F(StreamTest, LoadFileFailures)
{
    TempFolder folder;
    // A missing, empty or malformed file gives HB_FAIL. A document whose root has another name,
    // also one that differs just in case, or that has a second root gives HB_INVALID. An XML
    // declaration, a comment or a byte order mark before the root is accepted.
    const struct
    {
        const char* content; // null: no file
        int code;
    } cases[] = {
        {nullptr, HB_FAIL},
        {"", HB_FAIL},
        {"<Root><Unclosed></Root>", HB_FAIL},
        {"<Other/>", HB_INVALID},
        {"<Root/><Root/>", HB_INVALID},
        {"<root/>", HB_INVALID},
        {"<?xml version=\"1.0\"?><!-- note --><Root a=\"ok\"/>", 0},
        {"\xEF\xBB\xBF<Root a=\"ok\"/>", 0},
        {"\xFF\xFE<\0R\0o\0o\0t\0 \0a\0=\0\"\0o\0k\0\"\0/\0>\0", 0},
    };
    // Raised while the path is built, so messages count from 1: the case stored as case0.xml is
    // reported as 1.
    int index = 0;
    for (const auto& c : cases)
    {
        const std::wstring path = folder.File(L"case" + std::to_wstring(index++) + L".xml");
        if (c.content)
            WriteBytes(path, std::string(c.content, c.content[0] == '\xFF' ? 34 : std::char_traits<char>::length(c.content)));
        Ref<Stream> root(new Stream(L"Root"));
        // Marks the old document, so the attribute read after the load tells which document the
        // stream is on.
        ASSERT_EQ(HB_OK, root->SetAttribute(L"a", L"before"));
        const int code = TestSupport::StatusOf([&] { root->LoadFile(path); });
        EXPECT_EQ(c.code, code) << index;
        // A failed load leaves the stream on its old document.
        EXPECT_EQ(code ? L"before" : L"ok", Attribute(root.get(), L"a")) << index;
        // The stream must still accept changes after either outcome.
        EXPECT_EQ(HB_OK, root->AddValue(L"Usable", L"yes"));
    }
}

// A file larger than the process can hold is refused like any unreadable file, and closed.
TEST_F(StreamTest, LoadFileOfAFileTooLargeToHold)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"huge.xml");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    LARGE_INTEGER size;
    // The LL suffix matters: 3 << 30 is 3221225472, which does not fit into a 32-bit int.
    size.QuadPart = 3LL << 30; // sparse: nothing is written
    EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    // The handle was opened without sharing. Left open, it would make the load fail for that
    // reason instead of the size.
    CloseHandle(file);

    Ref<Stream> root(new Stream(L"Root"));
    // Stays at -1 when anything other than Exception is thrown, such as a plain std::bad_alloc,
    // and the check below then fails.
    int code = -1;
    try
    {
        root->LoadFile(path);
        code = 0;
    }
    catch (const Exception& e)
    {
        code = e.Code();
    }
    catch (...)
    {
    }
    EXPECT_EQ(HB_FAIL, code);
    // Windows refuses to delete a file while a handle without delete sharing is open, so success
    // shows that the load closed its own.
    EXPECT_TRUE(DeleteFileW(path.c_str())) << "the file was left open";
}

TEST_F(StreamTest, StreamsOfTheOldDocumentOutliveALoad)
{
    TempFolder folder;
    WriteBytes(folder.File(L"new.xml"), "<Root><Item n=\"new\"/></Root>");
    Ref<Stream> root(Parse("<Root><Item n=\"old\"/><Item n=\"old2\"/></Root>", L"Root"));
    Ref<IHBStream> old;
    ASSERT_EQ(HB_OK, root->OpenChild(L"Item", old.out()));
    root->LoadFile(folder.File(L"new.xml"));
    // The old stream keeps the old document alive although the root has moved on to the new one.
    EXPECT_EQ(L"old", Attribute(old.get(), L"n"));
    EXPECT_EQ(L"new", ChildText(root.get(), L"Item")) << "cursors start again in the new document";
}

TEST_F(StreamTest, SaveFileReplacesOnlyWhenComplete)
{
    TempFolder folder;
    Ref<Stream> root(new Stream(L"Root"));
    ASSERT_EQ(HB_OK, root->AddValue(L"V", L"new"));

    const std::wstring target = folder.File(L"settings.xml");
    WriteBytes(target, "old contents");
    EXPECT_EQ(HB_OK, root->SaveFile(target));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n\t<V>new</V>\n</Root>\n", ReadBytes(target));

    // A target that cannot be replaced (held open without sharing) keeps its contents.
    WriteBytes(target, "old contents");
    HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_NE(HB_OK, root->SaveFile(target));
    // Has to come before ReadBytes, which could not open the file while it is held without
    // sharing.
    CloseHandle(held);
    EXPECT_EQ("old contents", ReadBytes(target));

    // The folders in this path do not exist, so the save has nowhere to write.
    EXPECT_NE(HB_OK, root->SaveFile(folder.File(L"missing\\folder\\settings.xml")));
    EXPECT_NE(HB_OK, root->SaveFile(folder.File(L"")));

    WIN32_FIND_DATAW found;
    // Looks for leftovers of all the saves above, the failed ones included.
    HANDLE search = FindFirstFileW(folder.File(L"*.saving").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, search) << "a temporary file was left behind";
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

TEST_F(StreamTest, TwoThreadsStepCursorsOfOneStream)
{
    std::string xml = "<Root>";
    for (int i = 0; i < 200; ++i)
        xml += "<A/><B/>";
    Ref<Stream> root(Parse(xml + "</Root>", L"Root"));
    // Each thread steps its own names, so every name's walk must see all of its elements.
    const auto walk = [&](const std::vector<const wchar_t*>& names, int& found) {
        for (int pass = 0; pass < 20; ++pass)
            for (const wchar_t* name : names)
            {
                IHBStream* child = nullptr;
                while (root->OpenChild(name, &child) == HB_OK)
                {
                    ++found;
                    child->Release();
                }
            }
    };
    int foundA = 0, foundB = 0;
    std::thread other([&] { walk({L"A", L"C"}, foundA); });
    walk({L"B", L"D"}, foundB);
    // The join must come before foundA is read, because the other thread writes it without a lock.
    other.join();
    // 20 passes over 200 elements make 4000. A step lost or doubled between the threads would
    // change the sum.
    EXPECT_EQ(20 * 200, foundA);
    EXPECT_EQ(20 * 200, foundB);
}

// A value added on one thread must be found by every later read, also through a stream that
// another thread was reading at the same time: its note of the absent names must not outlive
// the addition.
TEST_F(StreamTest, ValueAddedWhileAnotherThreadReadsIsFound)
{
    // A long name keeps the addition in progress long enough for the reader to look meanwhile.
    const std::wstring added = L"x" + std::wstring(4000, L'a');
    int stale = 0;
    for (int round = 0; round < 200; ++round)
    {
        Ref<Stream> root(Parse("<Root><Other/></Root>", L"Root"));
        // reading tells this thread that the reader has started; written ends the reader's loop.
        std::atomic<bool> reading{false}, written{false};
        std::thread reader([&] {
            reading = true;
            while (!written)
                EXPECT_EQ(L"status 3", Value(root.get(), L"xAbsent"));
        });
        // Without this wait the addition could be over before the reader looks even once, and the
        // two would not overlap.
        while (!reading)
            std::this_thread::yield();
        // EXPECT and not ASSERT: leaving the test here would destroy a thread that is still
        // joinable, which ends the whole process.
        EXPECT_EQ(HB_OK, root->AddValue(added.c_str(), L"v"));
        // Must be set before the join, or the reader would loop forever.
        written = true;
        reader.join();
        // Reads after the join, when the addition is certainly complete, so a miss can only come
        // from a stale note. Misses are counted to show how many of the 200 rounds had one.
        if (Value(root.get(), added.c_str()) != L"v")
            ++stale;
    }
    EXPECT_EQ(0, stale) << "reads that missed a value added before them";
}

// Must match the definition in stream_from_c.c by hand: C linkage carries no parameter types, so
// the linker would not notice a difference.
extern "C" HBSTATUS UseStreamFromC(IHBStream* stream, wchar_t* text, uint32_t capacity);

TEST_F(StreamTest, TablesCallableFromC)
{
    Ref<Stream> root(new Stream(L"Root"));
    wchar_t text[32] = {};
    // The capacity counts characters, not bytes. The six characters of the expected text and the
    // terminator fit easily into 32.
    ASSERT_EQ(HB_OK, UseStreamFromC(root.get(), text, 32));
    EXPECT_STREQ(L"from C", text);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n\t<Child name=\"from C\">\n\t\t<Value>42</Value>\n\t</Child>\n</Root>\n",
              Saved(*root));
}
