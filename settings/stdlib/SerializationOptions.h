#pragma once
// How one value is named in XML: a name (alternatives separated by ",") and a kind.
#include <cstdint>
#include <string>
#include <vector>

namespace Harbor::StdLib
{
enum class Kind : std::int32_t
{
    Attribute = 1, // an attribute of the parent element
    Element = 2    // a child element (or, with an empty name, the parent element itself)
};

class SerializationOptions
{
public:
    SerializationOptions(std::wstring name, Kind kind);

    const std::wstring& Name() const { return m_name; }
    Kind GetKind() const { return m_kind; }
    // The non-empty alternatives in order; reading tries each, writing uses the first.
    const std::vector<std::wstring>& Alternatives() const { return m_alternatives; }
    // The first alternative, or an empty text when there is none.
    const std::wstring& WriteName() const;

private:
    std::wstring m_name;
    Kind m_kind;
    std::vector<std::wstring> m_alternatives;
};

// Splits at ",", skipping empty parts.
std::vector<std::wstring> SplitNames(const std::wstring& names);
} // namespace Harbor::StdLib
