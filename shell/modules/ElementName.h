#pragma once
// Names of the configuration file's elements, made from module and item names.
#include <string>

namespace Harbor_Base
{
// Keeps 0-9, a-z and A-Z in order and drops everything else; a leading digit gets an "S" in
// front ("9 Map-View" gives "S9MapView"). A name without letters or digits gives an empty text.
std::wstring MakeElementName(const wchar_t* name);
} // namespace Harbor_Base
