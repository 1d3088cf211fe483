#include "ResourceId.h"

#include <harbor/HBStatus.h>

#include <cstdint>

#include "descriptors/IdLimits.h"
#include "stdlib/Exception.h"

const MetaClass_ResourceId& MetaClass_ResourceId::Instance()
{
    static const MetaClass_ResourceId descriptor;
    return descriptor;
}

void MetaClass_ResourceId::FromString(const wchar_t* text, void* value) const
{
    const std::uint32_t id = Harbor::StdLib::ParseUnsigned32(text);
    if (!Harbor::Schema::IsWin32Id(id))
        throw Harbor::StdLib::Exception(HB_INVALID);
    *static_cast<std::uint32_t*>(value) = id;
}

void MetaClass_ResourceId::ToString(std::wstring& text, const void* value) const
{
    Harbor::StdLib::MetaClass_Primitive<unsigned int>::Instance().ToString(text, value);
}
