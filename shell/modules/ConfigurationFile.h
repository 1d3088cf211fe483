#pragma once
// The modules' configuration file ("Configuration" root, one element a module, one an item).
#include "stdlib/MetaClass.h"
#include "stdlib/Xml/Stream.h"

#include <string>
#include <vector>

namespace Harbor_Base
{
using Harbor::StdLib::Ref;

// The file's root element. Throws Harbor::StdLib::Exception when the file is missing or
// unreadable or has another root.
Ref<Harbor::StdLib::Xml::Stream> LoadConfiguration(const std::wstring& path);

// One save of the file. It starts from the file as it stands, less the elements named after the
// modules that are loaded now, so that the configuration of modules not loaded this time
// survives; the file is replaced only by a complete new one.
class ConfigurationFile
{
public:
    ConfigurationFile(const std::wstring& path, const std::vector<std::wstring>& loadedNames);

    IHBStream& Root() { return *m_root.get(); }

    // Writes the file when anything was written or kept, else deletes it. 0 or the failure.
    HBSTATUS Commit(bool written);

    // Deletes an element created for writing, releasing it either way.
    static void Remove(IHBStream* element) noexcept;

private:
    std::wstring m_path;
    Ref<Harbor::StdLib::Xml::Stream> m_root;
    bool m_kept = false;   // the file holds elements of modules not loaded now
};
} // namespace Harbor_Base
