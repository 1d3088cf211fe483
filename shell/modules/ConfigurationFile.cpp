#include "modules/ConfigurationFile.h"

#include "stdlib/Exception.h"

#include <pugixml.hpp>

#include <algorithm>

namespace Harbor_Base
{
namespace
{
using Harbor::StdLib::Xml::Stream;

const wchar_t kRoot[] = L"Configuration";

// Removes every child element of that name, however the stream's cursor moves after a removal.
void RemoveAll(IHBStream& root, const std::wstring& name)
{
    int misses = 0;
    while (misses < 2)   // one miss may only mean that the cursor ran past the end
    {
        IHBStream* element = nullptr;
        if (root.OpenChild(name.c_str(), &element) == HB_OK && element)
        {
            ConfigurationFile::Remove(element);
            misses = 0;
        }
        else
        {
            ++misses;
        }
    }
}

// Whether the file's root holds an element whose name is none of the given ones.
bool HoldsOtherElements(const std::wstring& path, const std::vector<std::wstring>& names)
{
    pugi::xml_document document;
    if (!document.load_file(path.c_str()))
        return false;
    for (pugi::xml_node child : document.child(kRoot).children())
    {
        if (child.type() == pugi::node_element &&
            std::find(names.begin(), names.end(), child.name()) == names.end())
            return true;
    }
    return false;
}
} // namespace

Ref<Stream> LoadConfiguration(const std::wstring& path)
{
    Ref<Stream> root(new Stream(kRoot));
    root->LoadFile(path);
    return root;
}

ConfigurationFile::ConfigurationFile(const std::wstring& path, const std::vector<std::wstring>& loadedNames)
    : m_path(path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash > 0)
    {
        const std::wstring folder = path.substr(0, slash);
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            CreateDirectoryW(folder.c_str(), nullptr);
    }
    try
    {
        m_root = LoadConfiguration(path);
        for (const std::wstring& name : loadedNames)
            if (!name.empty())
                RemoveAll(Root(), name);
        m_kept = HoldsOtherElements(path, loadedNames);
    }
    catch (const Harbor::StdLib::Exception&)
    {
        // Missing or unreadable: there is nothing to keep.
        m_root = Ref<Stream>(new Stream(kRoot));
        m_kept = false;
    }
}

HBSTATUS ConfigurationFile::Commit(bool written)
{
    if (written || m_kept)
        return m_root->SaveFile(m_path);
    if (DeleteFileW(m_path.c_str()))
        return HB_OK;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? HB_OK : HB_FAIL;
}

void ConfigurationFile::Remove(IHBStream* element) noexcept
{
    if (element->Delete() != HB_OK)
        element->Release();
}
} // namespace Harbor_Base
