/*
 * Reads and writes a resource id as an unsigned integer through the primitive descriptor, adding a
 * range check on reading.
 */
#include "ResourceId.h"

#include <harbor/HBStatus.h>

#include "descriptors/IdLimits.h"
#include "stdlib/Exception.h"

const MetaClass_ResourceId& MetaClass_ResourceId::Instance()
{
    static const MetaClass_ResourceId descriptor;
    return descriptor;
}

void MetaClass_ResourceId::FromString(const wchar_t* text, void* value) const
{
    // Parsed into a local first, so a refused id such as 65536 leaves the target unchanged; 65535
    // still passes.
    unsigned int id = 0;
    Harbor::StdLib::MetaClass_Primitive<unsigned int>::Instance().FromString(text, &id);
    if (!Harbor::Schema::IsWin32Id(id))
        throw Harbor::StdLib::Exception(HB_INVALID);
    *static_cast<unsigned int*>(value) = id;
}

void MetaClass_ResourceId::ToString(std::wstring& text, const void* value) const
{
    Harbor::StdLib::MetaClass_Primitive<unsigned int>::Instance().ToString(text, value);
}
