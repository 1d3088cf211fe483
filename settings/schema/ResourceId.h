#pragma once
// An unsigned 32-bit id that Win32 takes as a resource name (MAKEINTRESOURCE): only 0 to 0xFFFF
// can stand there, since a larger value would be taken for a string pointer. Larger ids are
// refused with 8 when read.
#include "stdlib/Primitives.h"

class MetaClass_ResourceId final : public Harbor::StdLib::MetaClass_PrimitiveBase
{
public:
    static const MetaClass_ResourceId& Instance();

    void FromString(const wchar_t* text, void* value) const override;
    void ToString(std::wstring& text, const void* value) const override;

private:
    MetaClass_ResourceId() = default;
};
