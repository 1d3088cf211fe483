// Packed settings text: the good form and every corrupt header, from memory and from a
// module's resource.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "stdlib/MetaClass.h"

using Harbor::StdLib::Exception;
using Harbor::StdLib::Ref;
using namespace TestSupport;

namespace
{
// The version is 2 while Load starts its document with 1, so the attribute tells afterwards which
// document is in place.
const std::string kXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Application version=\"2\"><A/></Application>";

// The load's status: 0, or the code thrown. Reports whether the document was replaced.
int Load(const std::string& data, bool* replaced = nullptr)
{
    Ref<Stream> root(new Stream(L"Application"));
    // This value must survive a refused load as well as data without the magic.
    root->SetAttribute(L"version", L"1");
    const int code = TestSupport::StatusOf([&] { root->LoadPacked(data.data(), data.size()); });
    IHBStreamBuffer* buffer = nullptr;
    root->GetAttribute(L"version", &buffer);
    // The buffer passes through Text on both paths, even where the result is not used. The caller
    // expects no live objects once Load has returned.
    if (replaced)
        *replaced = Text(buffer) == L"2";
    else
        Text(buffer);
    return code;
}

// The data is taken by value, so the caller's good form stays intact for the next case. The
// position must lie inside the data.
std::string Corrupt(std::string data, size_t at, char byte)
{
    data[at] = byte;
    return data;
}
} // namespace

TEST(PackedTextTest, HeadersAndData)
{
    const std::string good = Pack(kXml);
    const std::uint32_t plain = static_cast<std::uint32_t>(kXml.size());
    // The header takes 12 bytes: the 4 of the magic and two 32-bit sizes. The packed data starts
    // at offset 12, the byte that the broken zlib header case changes.
    const std::uint32_t packed = static_cast<std::uint32_t>(good.size() - 12);
    const std::string utf16(reinterpret_cast<const char*>(L"\xFEFF<Application version=\"2\"/>"), 2 * 29);
    // Data without the full magic is not an error: the load returns 0 and changes nothing. Once
    // the magic is there, a bad header or bad packed data gives HB_BADTEXT, and text that unpacks
    // but is no valid document gives HB_FAIL or HB_INVALID. The size 0xFFFFFFFF matters beside
    // packed + 1, since adding the 12 header bytes in 32 bits would wrap to 11 and look small
    // enough.
    const struct
    {
        const char* what;
        std::string data;
        int code;
        bool replaced;
    } cases[] = {
        {"good", good, 0, true},
        {"trailing bytes after the packed data", good + "junk", 0, true},
        {"UTF-16 text with a byte-order mark", Pack(utf16), 0, true},
        {"no magic", "<CMP" + good.substr(4), 0, false},
        {"lower-case magic", "!cmp" + good.substr(4), 0, false},
        {"empty", "", 0, false},
        {"shorter than the magic", "!CM", 0, false},
        {"magic only", "!CMP", HB_BADTEXT, false},
        {"header cut short", good.substr(0, 11), HB_BADTEXT, false},
        {"packed size beyond the data", Pack(kXml, plain, packed + 1), HB_BADTEXT, false},
        {"packed size far beyond the data", Pack(kXml, plain, 0xFFFFFFFFu), HB_BADTEXT, false},
        {"packed data cut short", Pack(kXml, plain, packed - 4), HB_BADTEXT, false},
        {"plain size too small", Pack(kXml, plain - 1, packed), HB_BADTEXT, false},
        {"plain size too large", Pack(kXml, plain + 1, packed), HB_BADTEXT, false},
        {"plain size absurd", Pack(kXml, 0xFFFFFFF0u, packed), HB_BADTEXT, false},
        {"zlib header broken", Corrupt(good, 12, 0x00), HB_BADTEXT, false},
        {"check sum broken", Corrupt(good, good.size() - 1, char(good.back() ^ 0x55)), HB_BADTEXT, false},
        {"empty text", Pack(""), HB_FAIL, false},
        {"text that does not parse", Pack("<Application"), HB_FAIL, false},
        {"another root element", Pack("<Settings/>"), HB_INVALID, false},
        {"two top-level elements", Pack("<Application/><Application/>"), HB_INVALID, false},
    };
    for (const auto& c : cases)
    {
        bool replaced = false;
        EXPECT_EQ(c.code, Load(c.data, &replaced)) << c.what;
        EXPECT_EQ(c.replaced, replaced) << c.what;
        // Load has released its stream by now, so any object still alive was leaked, on the
        // failing paths too.
        EXPECT_EQ(0, Harbor::StdLib::LiveDynObjects()) << c.what;
    }
}

TEST(PackedTextTest, LoadsFromAModuleResource)
{
    TempFolder folder;
    wchar_t self[MAX_PATH];
    ASSERT_NE(0u, GetModuleFileNameW(nullptr, self, MAX_PATH));
    const std::wstring copy = folder.File(L"resources.dll");
    // The resources go into a copy because Windows does not let a running executable be rewritten.
    ASSERT_TRUE(CopyFileW(self, copy.c_str(), FALSE));

    const std::string good = Pack(kXml);
    // Just a header: the magic followed by two sizes of 0xFFFFFFFF, with no data behind it.
    const std::string bad = "!CMP" + std::string(8, '\xFF');
    HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
    ASSERT_NE(nullptr, update);
    ASSERT_TRUE(UpdateResourceW(update, RT_RCDATA, MAKEINTRESOURCEW(101), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                const_cast<char*>(good.data()), static_cast<DWORD>(good.size())));
    ASSERT_TRUE(UpdateResourceW(update, RT_RCDATA, MAKEINTRESOURCEW(102), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                const_cast<char*>(bad.data()), static_cast<DWORD>(bad.size())));
    // FALSE commits the updates instead of discarding them. The file must be complete before it is
    // loaded below.
    ASSERT_TRUE(EndUpdateResourceW(update, FALSE));

    // Mapped as data only, so no code of the copy runs.
    HMODULE module = LoadLibraryExW(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, module);
    {
        Ref<Stream> root(new Stream(L"Application"));
        root->LoadResource(module, FindResourceW(module, MAKEINTRESOURCEW(101), RT_RCDATA));
        IHBStreamBuffer* version = nullptr;
        ASSERT_EQ(HB_OK, root->GetAttribute(L"version", &version));
        EXPECT_EQ(L"2", Text(version));

        Ref<Stream> untouched(new Stream(L"Application"));
        untouched->LoadResource(module, nullptr); // no such resource: nothing happens
        // A missing resource would give 0, as in the call above, so this status also shows that
        // resource 102 was found.
        EXPECT_EQ(HB_BADTEXT, TestSupport::StatusOf([&] { untouched->LoadResource(module, FindResourceW(module, MAKEINTRESOURCEW(102), RT_RCDATA)); })) << "a header larger than its resource was accepted";
    }
    FreeLibrary(module);
}
