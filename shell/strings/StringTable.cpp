/*
 * Stores named texts and evaluates them on demand. SetString hands a text to Parse, which cuts it
 * into literals and references and creates an entry without value for each name not yet known, so
 * entries may be written in either order. GetString then has Evaluate walk the parts recursively,
 * with one output string and one budget for the whole read; a failure at any depth discards the
 * entire result. Entries are changed in place, because reference parts hold pointers to the entry
 * objects and not their names.
 */
#include "strings/StringTable.h"

#include "fileversion/FileVersionInfo.h"

#include <algorithm>
#include <cwchar>

namespace
{
// Plain ASCII ranges keep the result independent of the locale.
bool IsNameCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' ||
           c == L'.';
}

// The next "$(name)" at or after `from`: name is one or more of [a-zA-Z0-9_.]. Anything else
// ("$(a b)", "$(", "$()") stays plain text. Scanned by hand: the pattern needs no backtracking,
// and a library regex would recurse once per character of a long hostile text.
bool FindReference(std::wstring_view text, std::size_t from, std::size_t& at, std::size_t& nameLength)
{
    // A failed candidate resumes one character on, so "$($(B))" skips the "$(" at 0 and finds B at
    // 2. A name cannot contain "$", so no stretch of name is scanned twice.
    for (std::size_t p = text.find(L"$(", from); p != std::wstring_view::npos; p = text.find(L"$(", p + 1))
    {
        std::size_t end = p + 2;
        while (end < text.size() && IsNameCharacter(text[end]))
            ++end;
        if (end > p + 2 && end < text.size() && text[end] == L')')
        {
            at = p;
            nameLength = end - (p + 2);
            return true;
        }
    }
    return false;
}

// One read: the chain of entries being expanded and what is left of the read's budget.
struct Evaluation
{
    // Only the entries now open, not all visited: a text may use the same entry twice without that
    // being a cycle.
    std::vector<const HB_TString*> chain;
    std::size_t expansions = 0;
};

// Appends the entry's text to `out`. After false, `out` and the chain keep partial contents, so
// the caller must drop both.
bool Evaluate(const HB_TString& entry, std::wstring& out, Evaluation& state)
{
    if (!(entry.flags & HB_TString::kHasValue))
        return false;
    // A plain text returns before the depth check and does not count towards kMaxDepth: 64 nested
    // referrers ending in a plain entry still read.
    if (entry.parts.empty())
    {
        if (out.size() + entry.text.size() > HB_StringTable::kMaxLength)
            return false;
        out += entry.text;
        return true;
    }
    if (state.chain.size() >= HB_StringTable::kMaxDepth ||
        std::find(state.chain.begin(), state.chain.end(), &entry) != state.chain.end())
        return false;
    state.chain.push_back(&entry);
    for (const HB_TString::Part& part : entry.parts)
    {
        if (part.kind == HB_TString::kLiteral)
        {
            if (out.size() + part.literal.size() > HB_StringTable::kMaxLength)
                return false;
            out += part.literal;
        }
        else if (++state.expansions > HB_StringTable::kMaxExpansions || !Evaluate(*part.target, out, state))
        {
            return false;
        }
    }
    // Closing the entry lets a later sibling part refer to it again.
    state.chain.pop_back();
    return true;
}

std::uint32_t LeadingNumber(std::wstring_view text)
{
    std::uint64_t value = 0;
    for (wchar_t c : text)
    {
        if (c < L'0' || c > L'9')
            break;
        // Clamping at each digit keeps the product far below the 64-bit limit, however long the
        // number: 99999999999 ends as 4294967295.
        value = std::min<std::uint64_t>(value * 10 + static_cast<unsigned>(c - L'0'), 0xFFFFFFFFu);
    }
    return static_cast<std::uint32_t>(value);
}
} // namespace

void HB_TString::Parse(HB_StringTable& table)
{
    parts.clear();
    if (text.empty())
        return;   // the has-value bit stays as it was

    const std::wstring_view whole = text;
    std::size_t position = 0;
    std::size_t at = 0;
    std::size_t nameLength = 0;
    while (FindReference(whole, position, at, nameLength))
    {
        if (at > position)
            parts.push_back({kLiteral, nullptr, std::wstring(whole.substr(position, at - position))});
        const std::wstring_view targetName = whole.substr(at + 2, nameLength);
        // A missing target is inserted with an empty text, whose Parse returns at once, so
        // creating it does not recurse further.
        std::shared_ptr<HB_TString> target = table.Find(targetName);
        if (!target)
            target = table.Insert(targetName, {});
        parts.push_back({kReference, std::move(target), {}});
        // Steps over "$(", the name and ")": in "a$(B)c" the reference is at 1 and the scan goes
        // on at 1 + 2 + 1 + 1 = 5, the "c".
        position = at + 2 + nameLength + 1;
    }
    // Without a reference the text stays whole and is read by one copy.
    if (!parts.empty())
    {
        if (position < whole.size())
            parts.push_back({kLiteral, nullptr, std::wstring(whole.substr(position))});
        // Only now, since `whole` is a view into this text.
        text.clear();
    }
    flags |= kHasValue;
}

HB_StringTable& HB_StringTable::Instance()
{
    // Built on the first call, and the language makes concurrent first calls wait for it.
    // Returning the unnamed table constructs it in place, which the deleted copy constructor
    // requires.
    static HB_StringTable table = [] {
        Shared::Utils::FileVersionInfo version;
        version.CreateForProgram();
        return HB_StringTable(version);
    }();
    return table;
}

HB_StringTable::HB_StringTable(const Shared::Utils::FileVersionInfo& version)
{
    InsertDefaults(version);
}

std::shared_ptr<HB_TString> HB_StringTable::Find(std::wstring_view name) const
{
    // The transparent comparison looks the name up without building an entry.
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : *found;
}

std::shared_ptr<HB_TString> HB_StringTable::Insert(std::wstring_view name, std::wstring_view text)
{
    auto entry = std::make_shared<HB_TString>(std::wstring(name));
    entry->text = text;
    // Into the set before parsing: a text that refers to its own name then finds this entry
    // instead of inserting a second one under the same name and leaving this one orphaned.
    m_entries.insert(entry);
    entry->Parse(*this);
    return entry;
}

std::wstring HB_StringTable::GetStringOr(const wchar_t* name, const wchar_t* fallback) const
{
    const std::shared_ptr<std::wstring> text = GetString(name);
    return text ? *text : std::wstring(fallback ? fallback : L"");
}

std::shared_ptr<std::wstring> HB_StringTable::GetString(const wchar_t* name) const
{
    if (!name)
        return nullptr;
    const std::shared_ptr<HB_TString> entry = Find(name);
    if (!entry)
        return nullptr;
    auto result = std::make_shared<std::wstring>();
    Evaluation state;
    if (!Evaluate(*entry, *result, state))
        return nullptr;
    return result;
}

void HB_StringTable::SetString(const wchar_t* name, const wchar_t* text)
{
    if (!name)
        return;
    if (!text)
        text = L"";
    // An existing entry is kept and parsed anew, so the parts that point at it see the new text at
    // their next read.
    if (const std::shared_ptr<HB_TString> entry = Find(name))
    {
        entry->text = text;
        entry->Parse(*this);
    }
    else
    {
        Insert(name, text);
    }
}

void HB_StringTable::SetProductVersionString(std::wstring_view settingsVersion,
                                             wchar_t (&crashVersion)[kCrashVersionLength])
{
    if (!settingsVersion.empty())
    {
        const std::uint32_t major = LeadingNumber(settingsVersion);
        const std::size_t point = settingsVersion.find(L'.');
        // "7" gives minor 0, and "12abc.5x" gives 12 and 5, as each number ends at its first
        // non-digit.
        const std::uint32_t minor = point == std::wstring_view::npos ? 0 : LeadingNumber(settingsVersion.substr(point + 1));
        wchar_t text[32];
        std::swprintf(text, 32, L"%lu.%lu", static_cast<unsigned long>(major), static_cast<unsigned long>(minor));
        SetString(L"System.Product.Version", text);
    }
    // Reads the entry back instead of using `text`, so a version from a string set or the defaults
    // is copied too. Without a value `crashVersion` stays as it was.
    if (const std::shared_ptr<std::wstring> value = GetString(L"System.Product.Version"))
    {
        const std::size_t length = std::min(value->size(), kCrashVersionLength - 1);
        std::wmemcpy(crashVersion, value->data(), length);
        crashVersion[length] = L'\0';
    }
}
