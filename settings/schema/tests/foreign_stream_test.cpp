// The settings read the same through a stream of another implementation (as a module could hand
// one over) as through the library's own, which lends its texts in place.
#include <gtest/gtest.h>

#include "AppSettings.h"
#include "SchemaXml.h"
#include "SettingsFiles.h"
#include "stdlib/Xml/Stream.h"

namespace
{
using Harbor::StdLib::MetaClass_Struct;
using Harbor::StdLib::Ref;

// Passes every operation on to a stream of the library, wrapping the child streams it opens.
class ForwardingStream final : public IHBStream
{
public:
    // Takes over one reference of the caller's: nothing is added here, yet the destructor releases
    // it. A caller that keeps using the inner stream has to add a reference first.
    explicit ForwardingStream(IHBStream* inner) : m_inner(inner) {}

    uint32_t __cdecl AddRef() override { return ++m_count; }
    uint32_t __cdecl Release() override
    {
        // The remaining count is kept in a local because m_count is gone once the object has
        // deleted itself.
        const uint32_t left = --m_count;
        if (left == 0)
            delete this;
        return left;
    }
    HBSTATUS __cdecl GetAttribute(const wchar_t* name, IHBStreamBuffer** value) override
    {
        return m_inner->GetAttribute(name, value);
    }
    HBSTATUS __cdecl SetAttribute(const wchar_t* name, const wchar_t* text) override
    {
        return m_inner->SetAttribute(name, text);
    }
    HBSTATUS __cdecl GetValue(const wchar_t* name, IHBStreamBuffer** value) override
    {
        return m_inner->GetValue(name, value);
    }
    HBSTATUS __cdecl AddValue(const wchar_t* name, const wchar_t* text) override
    {
        return m_inner->AddValue(name, text);
    }
    HBSTATUS __cdecl OpenChild(const wchar_t* name, IHBStream** child) override
    {
        return Wrap(m_inner->OpenChild(name, child), child);
    }
    HBSTATUS __cdecl CreateChild(const wchar_t* name, IHBStream** child) override
    {
        return Wrap(m_inner->CreateChild(name, child), child);
    }
    // Not passed on: the answer is fixed and the inner stream stays untouched.
    HBSTATUS __cdecl Delete() override { return HB_NOTIMPL; }

private:
    // Private, so that the object can only end through Release and cannot be placed on the stack.
    ~ForwardingStream() { m_inner->Release(); }

    // On success the wrapper takes the place of the child in the out parameter and takes over the
    // reference that came with it. Children of children are wrapped the same way, so a reader that
    // starts at the wrapper never meets a library stream. On another status the out parameter
    // stays as the inner call left it.
    static HBSTATUS Wrap(HBSTATUS status, IHBStream** child)
    {
        if (status == HB_OK)
            *child = new ForwardingStream(*child);
        return status;
    }

    IHBStream* m_inner; // one reference, released with this stream
    uint32_t m_count = 1;
};

TEST(ForeignStream, EmbeddedDefaultReadsTheSameThroughAnotherStream)
{
    HMODULE program =
        LoadLibraryExW((SchemaTest::ProgramFolder() + L"harbor.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    HRSRC resource = FindResourceW(program, MAKEINTRESOURCEW(1), L"Settings");
    ASSERT_NE(resource, nullptr);

    const auto& root = MetaClass_Struct<HB_GlobalAppSettings>::Instance();
    const Harbor::StdLib::SerializationOptions here(L"", Harbor::StdLib::Kind::Element);
    Ref<Harbor::StdLib::Xml::Stream> document(new Harbor::StdLib::Xml::Stream(L"Application"));
    document->LoadResource(program, resource);
    document->AddRef(); // the forwarding stream's reference
    Ref<IHBStream> foreign(new ForwardingStream(document.get()));
    HB_GlobalAppSettings throughForeign;
    root.Read(foreign.get(), here, &throughForeign);
    FreeLibrary(program);

    HB_GlobalAppSettings throughOwn;
    program = LoadLibraryExW((SchemaTest::ProgramFolder() + L"harbor.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_EQ(LoadSettingsFromResource(program, &throughOwn, root), HB_OK);
    FreeLibrary(program);

    SchemaTest::ScratchFolder folder;
    // Saving both objects compares every written value at once. A value that the writer leaves out
    // would not show a difference here.
    ASSERT_EQ(SaveSettingsToFile(folder.Path(L"foreign.xml"), &throughForeign, root), HB_OK);
    ASSERT_EQ(SaveSettingsToFile(folder.Path(L"own.xml"), &throughOwn, root), HB_OK);
    const std::string own = SchemaTest::ReadFileBytes(folder.Path(L"own.xml"));
    // Two nearly empty files would also be equal, so the size shows that real settings came
    // through.
    EXPECT_GT(own.size(), 1000u);
    EXPECT_EQ(SchemaTest::ReadFileBytes(folder.Path(L"foreign.xml")), own);
}
} // namespace
