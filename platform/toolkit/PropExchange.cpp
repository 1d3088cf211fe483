/*
 * Keeps a tree of named byte values and subsections and turns it into a flat byte block and back.
 * The PX_ functions serve both directions: on a storing tree they copy the caller's variable in,
 * on a loading tree they copy it out or apply the fallback. To save, fill a storing tree and call
 * Serialize; to load, give the bytes to Parse and make the same PX_ calls on the result. Values
 * are found by name, so the order of calls is free, but names and sizes must agree between saving
 * and loading.
 */
#include "toolkit/PropExchange.h"

#include <cstring>

namespace
{
// Stored states come from the profile: nesting and sizes are bounded so that damaged bytes
// cannot make the reader run away.
constexpr int MaxDepth = 64;
// In characters. GetName refuses a longer name, and Parse then rejects the whole block.
constexpr size_t MaxName = 256;

// Low byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void PutU32(std::vector<BYTE>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// Moves `at` past the number only on success; with fewer than four bytes left nothing is read.
bool GetU32(const BYTE*& at, const BYTE* end, std::uint32_t& value)
{
    if (end - at < 4)
        return false;
    value = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
            static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
    at += 4;
    return true;
}

// The length in characters, then two bytes for each, so "ab" takes 4 + 4 = 8 bytes.
void PutName(std::vector<BYTE>& out, const std::wstring& name)
{
    PutU32(out, static_cast<std::uint32_t>(name.size()));
    for (wchar_t c : name)
    {
        out.push_back(static_cast<BYTE>(c & 0xFF));
        out.push_back(static_cast<BYTE>((c >> 8) & 0xFF));
    }
}

bool GetName(const BYTE*& at, const BYTE* end, std::wstring& name)
{
    std::uint32_t length = 0;
    // The length limit is tested before the multiplication, so length * 2 is at most 512 and
    // cannot wrap.
    if (!GetU32(at, end, length) || length > MaxName || static_cast<size_t>(end - at) < length * 2u)
        return false;
    name.resize(length);
    for (std::uint32_t i = 0; i < length; ++i)
        name[i] = static_cast<wchar_t>(at[2 * i] | at[2 * i + 1] << 8);
    at += 2 * length;
    return true;
}
} // namespace

// Storing under a name already used replaces the value. Loading leaves `data` untouched unless the
// stored size matches exactly.
bool CXTPPropExchange::ExchangeBytes(const wchar_t* name, void* data, size_t size)
{
    if (!m_loading)
    {
        auto* bytes = static_cast<const BYTE*>(data);
        m_values[name].assign(bytes, bytes + size);
        return true;
    }
    auto found = m_values.find(name);
    if (found == m_values.end() || found->second.size() != size)
        return false;
    // An empty vector may give a null data pointer, which memcpy must not get even for zero bytes.
    if (size)
        std::memcpy(data, found->second.data(), size);
    return true;
}

bool CXTPPropExchange::ExchangeString(const wchar_t* name, std::wstring& text)
{
    if (!m_loading)
    {
        std::vector<BYTE>& bytes = m_values[name];
        bytes.clear();
        for (wchar_t c : text)
        {
            bytes.push_back(static_cast<BYTE>(c & 0xFF));
            bytes.push_back(static_cast<BYTE>((c >> 8) & 0xFF));
        }
        return true;
    }
    auto found = m_values.find(name);
    // An odd byte count cannot be whole two-byte characters; `text` then stays as it was.
    if (found == m_values.end() || found->second.size() % 2 != 0)
        return false;
    const std::vector<BYTE>& bytes = found->second;
    text.resize(bytes.size() / 2);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return true;
}

// The tree owns the section. Callers get a borrowed pointer, the same one each time for a repeated
// name.
CXTPPropExchange* CXTPPropExchange::GetSection(const wchar_t* name)
{
    auto found = m_sections.find(name);
    if (found != m_sections.end())
        return found->second.get();
    if (m_loading)
        return nullptr;
    auto& section = m_sections[name];
    section = std::make_unique<CXTPPropExchange>(false);
    return section.get();
}

bool CXTPPropExchange::HasSection(const wchar_t* name) const
{
    return m_sections.count(name) != 0;
}

std::vector<BYTE> CXTPPropExchange::Serialize() const
{
    std::vector<BYTE> out{'H', 'B', 'P', 'X'};
    Write(out);
    return out;
}

// Values first, then sections, each list led by its count; Read relies on this order. The maps
// iterate sorted by name, so the order in which a tree was filled does not change its bytes.
void CXTPPropExchange::Write(std::vector<BYTE>& out) const
{
    PutU32(out, static_cast<std::uint32_t>(m_values.size()));
    for (const auto& [name, bytes] : m_values)
    {
        PutName(out, name);
        PutU32(out, static_cast<std::uint32_t>(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    PutU32(out, static_cast<std::uint32_t>(m_sections.size()));
    for (const auto& [name, section] : m_sections)
    {
        PutName(out, name);
        section->Write(out);
    }
}

// The root is read at depth 0 and each nested section one deeper. A failure can leave this node
// partly filled, so Parse discards the whole tree.
bool CXTPPropExchange::Read(const BYTE*& at, const BYTE* end, int depth)
{
    if (depth > MaxDepth)
        return false;
    std::uint32_t count = 0;
    if (!GetU32(at, end, count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::wstring name;
        std::uint32_t size = 0;
        if (!GetName(at, end, name) || !GetU32(at, end, size) || static_cast<size_t>(end - at) < size)
            return false;
        // If a name occurs twice in the bytes, the last value wins.
        m_values[name].assign(at, at + size);
        at += size;
    }
    if (!GetU32(at, end, count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::wstring name;
        if (!GetName(at, end, name))
            return false;
        auto section = std::make_unique<CXTPPropExchange>(true);
        if (!section->Read(at, end, depth + 1))
            return false;
        m_sections[name] = std::move(section);
    }
    return true;
}

std::unique_ptr<CXTPPropExchange> CXTPPropExchange::Parse(const BYTE* data, size_t size)
{
    if (!data || size < 4 || std::memcmp(data, "HBPX", 4) != 0)
        return nullptr;
    auto tree = std::make_unique<CXTPPropExchange>(true);
    const BYTE* at = data + 4;
    const BYTE* end = data + size;
    // Bytes left over after the root section also count as a failed parse.
    if (!tree->Read(at, end, 0) || at != end)
        return nullptr;
    return tree;
}

namespace
{
// Copies T as raw memory, so T must be trivially copyable. A null px leaves the value as it is and
// does not apply the fallback.
template <class T>
void Exchange(CXTPPropExchange* px, const wchar_t* name, T& value, T fallback)
{
    if (!px)
        return;
    if (px->IsStoring())
    {
        px->ExchangeBytes(name, &value, sizeof(T));
        return;
    }
    T loaded{};
    value = px->ExchangeBytes(name, &loaded, sizeof(T)) ? loaded : fallback;
}
} // namespace

void PX_Int(CXTPPropExchange* px, const wchar_t* name, int& value, int fallback)
{
    Exchange(px, name, value, fallback);
}

void PX_DWord(CXTPPropExchange* px, const wchar_t* name, DWORD& value, DWORD fallback)
{
    Exchange(px, name, value, fallback);
}

void PX_UInt(CXTPPropExchange* px, const wchar_t* name, UINT& value, UINT fallback)
{
    Exchange(px, name, value, fallback);
}

// Goes through one byte, so a BOOL of 5 is stored as 1 and loads as TRUE.
void PX_Bool(CXTPPropExchange* px, const wchar_t* name, BOOL& value, BOOL fallback)
{
    BYTE byte = value ? 1 : 0;
    Exchange<BYTE>(px, name, byte, fallback ? 1 : 0);
    value = byte ? TRUE : FALSE;
}

void PX_Bool(CXTPPropExchange* px, const wchar_t* name, bool& value, bool fallback)
{
    BYTE byte = value ? 1 : 0;
    Exchange<BYTE>(px, name, byte, fallback ? 1 : 0);
    value = byte != 0;
}

void PX_String(CXTPPropExchange* px, const wchar_t* name, std::wstring& value, const wchar_t* fallback)
{
    if (!px)
        return;
    if (px->IsStoring())
        px->ExchangeString(name, value);
    else if (!px->ExchangeString(name, value))
        value = fallback ? fallback : L"";
}

void PX_Rect(CXTPPropExchange* px, const wchar_t* name, RECT& value, const RECT& fallback)
{
    Exchange(px, name, value, fallback);
}
