/*
 * Splits a command-line string into words, drops the program name and sorts the rest into options
 * and positionals. SetCommandLine fills m_arguments; Parse then turns the syntax text into
 * parallel tables of letter, long name and kind, and walks the arguments, adding counts and values
 * under the same option index. Lookups by letter or name first find that index and then read
 * through the bounds-checked GetCountAt and GetValueAt. Parse leaves m_arguments unchanged, so it
 * may run again with another syntax; a new command line needs a new Parse before options are
 * found.
 */
#include "cmdline/ArgumentList.h"

#include <cwchar>

namespace Shared::Utils
{
namespace
{
// Fills the letter slot of an option that has just a long name, so that m_letters keeps one
// character per option and its positions match the other tables.
constexpr wchar_t kNoLetter = L' ';

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

// Quotes (double or single) take everything up to the closing quote literally; outside quotes a
// backslash makes the next character ordinary and is itself dropped, except at the very end.
std::vector<std::wstring> Split(const wchar_t* text)
{
    std::vector<std::wstring> words;
    const wchar_t* p = text;
    for (;;)
    {
        // Skipping blanks before the end test keeps trailing blanks from producing an empty last
        // word.
        while (*p && IsBlank(*p))
            ++p;
        if (!*p)
            break;
        std::wstring word;
        while (*p && !IsBlank(*p))
        {
            const wchar_t c = *p;
            if (c == L'"' || c == L'\'')
            {
                ++p;
                // Blanks are taken here without the outer loop seeing them, so a quoted part does
                // not end the word: a"b c"'d e'f becomes the one word "ab cd ef".
                while (*p && *p != c)
                    word += *p++;
                if (*p)
                    ++p;
            }
            else if (c == L'\\' && p[1])
            {
                word += p[1];
                p += 2;
            }
            else
            {
                word += c;
                ++p;
            }
        }
        // Pushed even when empty: a pair of quotes with nothing between them is an argument of its
        // own.
        words.push_back(std::move(word));
    }
    return words;
}
} // namespace

ArgumentList::ArgumentList(const wchar_t* commandLine, const wchar_t* optionSyntax, bool stopAtPositional)
{
    if (commandLine)
        SetCommandLine(commandLine);
    // Runs after the split because it sorts m_arguments. A virtual call from a constructor reaches
    // this class's Parse, not an override.
    if (optionSyntax)
        Parse(optionSyntax, stopAtPositional);
}

void ArgumentList::SetCommandLine(const wchar_t* commandLine)
{
    m_arguments = Split(commandLine ? commandLine : L"");
    // An empty text has no program word, and erasing from an empty vector is undefined.
    if (!m_arguments.empty())
        m_arguments.erase(m_arguments.begin());
    m_positionals.clear();
    for (std::uint32_t i = 0; i < m_arguments.size(); ++i)
        m_positionals.push_back(i);
    // Without letters and names, lookups by either answer kNotFound, so results of the earlier
    // command line cannot be reached that way.
    m_letters.clear();
    m_longNames.clear();
    m_kinds.clear();
}

void ArgumentList::ReadOptionSyntax(const wchar_t* optionSyntax)
{
    m_letters.clear();
    m_longNames.clear();
    m_kinds.clear();
    const wchar_t* p = optionSyntax ? optionSyntax : L"";
    // Every pass consumes a letter or a '-', so the loop ends. "s-service.-user:" gives {s,
    // service, Flag} and then {no letter, user, ValueAttachedOrNext}; "abc" gives three flags.
    while (*p)
    {
        wchar_t letter = kNoLetter;
        if (*p != L'-')
            letter = *p++;
        std::wstring name;
        if (*p == L'-')
        {
            ++p;
            while (*p && *p != L'.' && *p != L':' && *p != L';')
                name += *p++;
        }
        if (*p == L'.')
            ++p;
        Kind kind = Kind::Flag;
        if (*p == L':')
        {
            kind = Kind::ValueAttachedOrNext;
            ++p;
        }
        else if (*p == L';')
        {
            kind = Kind::ValueAttachedOnly;
            ++p;
        }
        m_letters += letter;
        m_longNames.push_back(std::move(name));
        m_kinds.push_back(kind);
    }
}

void ArgumentList::AddValue(std::uint32_t index, const std::wstring& value, std::vector<bool>& given)
{
    // The flag, not an empty m_values entry, tells whether a value came before: with "a;", the
    // arguments -a -ab give an empty value, then "b", joined as "\nb".
    if (given[index])
        m_values[index] += L'\n';
    m_values[index] += value;
    given[index] = true;
}

bool ArgumentList::Parse(const wchar_t* optionSyntax, bool stopAtPositional)
{
    ReadOptionSyntax(optionSyntax);
    const std::size_t optionCount = m_kinds.size();
    m_counts.assign(optionCount, 0);
    m_values.assign(optionCount, std::wstring());
    m_positionals.clear();
    std::vector<bool> given(optionCount, false);

    bool optionsEnded = false;
    const std::uint32_t argumentCount = static_cast<std::uint32_t>(m_arguments.size());
    for (std::uint32_t i = 0; i < argumentCount; ++i)
    {
        const std::wstring& argument = m_arguments[i];
        // A lone "-" and an empty argument are too short to be options and count as positionals.
        if (optionsEnded || argument.size() < 2 || argument[0] != L'-')
        {
            m_positionals.push_back(i);
            continue;
        }
        // Stops at the first option-like argument after a positional, "--" included. For "x -s y"
        // just x is recorded; y is never reached.
        if (stopAtPositional && !m_positionals.empty())
            break;
        if (argument == L"--")
        {
            optionsEnded = true;
            continue;
        }
        if (argument[1] == L'-')
        {
            // The whole rest is the name, so "--layout=file.xml" looks for "layout=file.xml" and
            // is ignored as unknown.
            const std::uint32_t index = IndexOfName(argument.c_str() + 2);
            if (index == kNotFound)
                continue;
            ++m_counts[index];
            // By long name both value kinds take the next argument, even one starting with '-'.
            // With none left the option is counted but gets no value.
            if (m_kinds[index] != Kind::Flag && i + 1 < argumentCount)
                AddValue(index, m_arguments[++i], given);
            continue;
        }
        for (std::size_t at = 1; at < argument.size(); ++at)
        {
            const std::uint32_t index = IndexOfLetter(argument[at]);
            if (index == kNotFound)
                continue;
            ++m_counts[index];
            if (m_kinds[index] == Kind::Flag)
                continue;
            // For "-lfile.xml" this is "file.xml"; for a letter at the end it is empty, and the
            // kind decides whether the next argument is used.
            const std::wstring rest = argument.substr(at + 1);
            if (m_kinds[index] == Kind::ValueAttachedOnly || !rest.empty())
                AddValue(index, rest, given);
            else if (i + 1 < argumentCount)
                AddValue(index, m_arguments[++i], given);
            // The remaining characters were the value, so they must not be read as letters: "-ls"
            // gives l the value "s" and does not count s.
            break;
        }
    }
    return !m_positionals.empty();
}

std::uint32_t ArgumentList::IndexOfLetter(wchar_t letter) const
{
    // A blank stands for "no letter" in the table and must not name those options.
    if (letter == kNoLetter)
        return kNotFound;
    // When two entries share a letter, the earlier one gets the counts and values.
    const std::size_t at = m_letters.find(letter);
    return at == std::wstring::npos ? kNotFound : static_cast<std::uint32_t>(at);
}

std::uint32_t ArgumentList::IndexOfName(const wchar_t* longName) const
{
    // Options without a long name have an empty one; an empty name names none of them.
    if (!longName || !*longName)
        return kNotFound;
    return IndexOf(m_longNames, longName);
}

std::uint32_t ArgumentList::GetCount(const wchar_t* longName) const
{
    return GetCountAt(IndexOfName(longName));
}

std::uint32_t ArgumentList::GetCount(wchar_t letter) const
{
    return GetCountAt(IndexOfLetter(letter));
}

std::wstring ArgumentList::GetValue(const wchar_t* longName, const wchar_t* defaultText) const
{
    return GetValueAt(IndexOfName(longName), defaultText);
}

std::wstring ArgumentList::GetValue(wchar_t letter, const wchar_t* defaultText) const
{
    return GetValueAt(IndexOfLetter(letter), defaultText);
}

std::uint32_t ArgumentList::GetCountAt(std::uint32_t index) const
{
    // kNotFound lies far beyond the table size, so an unknown option counts 0 without a test of
    // its own.
    return index < m_counts.size() ? m_counts[index] : 0;
}

std::wstring ArgumentList::GetValueAt(std::uint32_t index, const wchar_t* defaultText) const
{
    // An option given with an empty value yields the default, just like one not given; GetCountAt
    // tells them apart.
    if (index < m_values.size() && !m_values[index].empty())
        return m_values[index];
    return defaultText ? defaultText : L"";
}

std::vector<std::wstring> ArgumentList::PositionalTexts() const
{
    std::vector<std::wstring> texts;
    for (std::uint32_t index : m_positionals)
        texts.push_back(m_arguments[index]);
    return texts;
}

std::uint32_t ArgumentList::IndexOf(const std::vector<std::wstring>& entries, const std::wstring& text)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text)
            return static_cast<std::uint32_t>(i);
    return kNotFound;
}
} // namespace Shared::Utils
