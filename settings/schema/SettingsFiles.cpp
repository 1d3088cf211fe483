#include "SettingsFiles.h"

#include <cerrno>

#include "stdlib/Xml/Stream.h"

namespace
{
using Harbor::StdLib::Exception;
using Harbor::StdLib::Kind;
using Harbor::StdLib::MetaClass;
using Harbor::StdLib::Ref;
using Harbor::StdLib::SerializationOptions;
using Harbor::StdLib::Xml::Stream;

const wchar_t kRootName[] = L"Application";

// The fields of the root structure sit in the root element itself.
const SerializationOptions& RootOptions()
{
    static const SerializationOptions options(L"", Kind::Element);
    return options;
}

// Runs the step with a new root stream; every failure becomes its status code.
template <class Step>
HBSTATUS WithRootStream(Step&& step) noexcept
{
    try
    {
        Ref<Stream> root(new Stream(kRootName));
        return step(*root.get());
    }
    catch (const Exception& e)
    {
        return static_cast<HBSTATUS>(e.Code());
    }
    catch (...)
    {
        return HB_FAIL;
    }
}
} // namespace

HBSTATUS LoadSettingsFromFile(const std::wstring& path, void* object, const MetaClass& descriptor)
{
    return WithRootStream([&](Stream& root) -> HBSTATUS {
        root.LoadFile(path);
        descriptor.Read(&root, RootOptions(), object);
        return HB_OK;
    });
}

HBSTATUS SaveSettingsToFile(const std::wstring& path, const void* object, const MetaClass& descriptor)
{
    // The file is replaced through a temporary one, and not every file system refuses to
    // replace a read-only file that way; refuse it as opening it for writing would.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return EACCES;
    return WithRootStream([&](Stream& root) -> HBSTATUS {
        descriptor.Write(&root, RootOptions(), object);
        return root.SaveFile(path);
    });
}

HBSTATUS LoadSettingsFromResource(HMODULE module, void* object, const MetaClass& descriptor)
{
    return WithRootStream([&](Stream& root) -> HBSTATUS {
        if (HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), L"Settings"))
            root.LoadResource(module, resource);
        descriptor.Read(&root, RootOptions(), object);
        return HB_OK;
    });
}
