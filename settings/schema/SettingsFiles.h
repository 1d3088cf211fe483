#pragma once
// Loading the settings tree from a layout file or from the program's embedded default, and
// writing it back. Each serves any structure through its descriptor; none of them throws.
#include <windows.h>

#include <harbor/HBStatus.h>

#include <string>

#include "stdlib/MetaClass.h"

// The whole file: its single top-level element must be Application. 65535 when the file
// cannot be read or parsed, 8 for another root, else the first failure of the read.
HBSTATUS LoadSettingsFromFile(const std::wstring& path, void* object, const Harbor::StdLib::MetaClass& descriptor);

// Tab-indented UTF-8 with the declaration line; values equal to their defaults are left out.
HBSTATUS SaveSettingsToFile(const std::wstring& path, const void* object, const Harbor::StdLib::MetaClass& descriptor);

// The packed resource of type "Settings", id 1, of the module. Without it (or without its
// magic) the root element stays empty and the read fails with 3.
HBSTATUS LoadSettingsFromResource(HMODULE module, void* object, const Harbor::StdLib::MetaClass& descriptor);
