#pragma once
// Values stored as one text: numbers, booleans, texts, bytes, face names and colours.
// Conversions are independent of the user's locale.
#include <string>
#include <type_traits>

#include "stdlib/Color.h"
#include "stdlib/MetaClass.h"

namespace Harbor::StdLib
{
// The face name of a LOGFONTW: at most 31 characters and the terminator.
using FaceName = wchar_t[32];

class MetaClass_PrimitiveBase : public MetaClass
{
public:
    void Read(IHBStream* parent, const SerializationOptions& options, void* value) const override;
    bool ReadIfPresent(IHBStream* parent, const SerializationOptions& options, void* value) const override;
    void Write(IHBStream* parent, const SerializationOptions& options, const void* value) const override;

    virtual void FromString(const wchar_t* text, void* value) const = 0;
    virtual void ToString(std::wstring& text, const void* value) const = 0;
};

template <class T>
class MetaClass_Primitive final : public MetaClass_PrimitiveBase
{
public:
    static const MetaClass_Primitive& Instance()
    {
        static const MetaClass_Primitive descriptor;
        return descriptor;
    }
    void FromString(const wchar_t* text, void* value) const override;
    void ToString(std::wstring& text, const void* value) const override;

private:
    MetaClass_Primitive() = default;
};

template <class T>
concept IsPrimitive = std::is_same_v<T, int> || std::is_same_v<T, long> || std::is_same_v<T, unsigned int> ||
                      std::is_same_v<T, unsigned long> || std::is_same_v<T, bool> || std::is_same_v<T, unsigned char> ||
                      std::is_same_v<T, std::wstring> || std::is_same_v<T, FaceName> || std::is_same_v<T, Color>;

#define HB_DECLARE_PRIMITIVE(T)                                                        \
    template <>                                                                        \
    void MetaClass_Primitive<T>::FromString(const wchar_t* text, void* value) const;   \
    template <>                                                                        \
    void MetaClass_Primitive<T>::ToString(std::wstring& text, const void* value) const;
HB_DECLARE_PRIMITIVE(int)
HB_DECLARE_PRIMITIVE(long)
HB_DECLARE_PRIMITIVE(unsigned int)
HB_DECLARE_PRIMITIVE(unsigned long)
HB_DECLARE_PRIMITIVE(bool)
HB_DECLARE_PRIMITIVE(unsigned char)
HB_DECLARE_PRIMITIVE(std::wstring)
HB_DECLARE_PRIMITIVE(FaceName)
HB_DECLARE_PRIMITIVE(Color)
#undef HB_DECLARE_PRIMITIVE

// Lower-cases A to Z only, so that matching does not depend on the locale.
std::wstring AsciiLower(const wchar_t* text);

// Compares the A-to-Z-lower-cased forms of two texts (below, equal or above zero) without
// making them: names of enumerations and flags are matched this way on every read.
int AsciiFoldedCompare(const wchar_t* left, const wchar_t* right) noexcept;

// Orders texts by their lower-cased forms; looks texts up without a copy.
struct AsciiFoldedLess
{
    using is_transparent = void;
    bool operator()(const std::wstring& left, const std::wstring& right) const noexcept
    {
        return AsciiFoldedCompare(left.c_str(), right.c_str()) < 0;
    }
    bool operator()(const std::wstring& left, const wchar_t* right) const noexcept
    {
        return AsciiFoldedCompare(left.c_str(), right) < 0;
    }
    bool operator()(const wchar_t* left, const std::wstring& right) const noexcept
    {
        return AsciiFoldedCompare(left, right.c_str()) < 0;
    }
};
} // namespace Harbor::StdLib
