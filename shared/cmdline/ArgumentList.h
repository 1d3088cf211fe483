#pragma once
// Splits a command line into arguments and sorts them into options and positionals by a short
// option-syntax text such as L"s-service.-user:l-layout:".
//
// Option syntax: one entry per option, in order (the entry's position is the option index):
// an optional letter (any character but '-'), an optional "-name" running up to the next '.',
// ':' or ';', an optional '.' and an optional ':' (value attached to the letter or taken from the
// next argument) or ';' (value attached to the letter only).
#include <cstdint>
#include <string>
#include <vector>

namespace Shared::Utils
{
class ArgumentList
{
public:
    static constexpr std::uint32_t kNotFound = 2147483647u;

    ArgumentList(const wchar_t* commandLine = nullptr, const wchar_t* optionSyntax = nullptr,
                 bool stopAtPositional = false);

    // Splits the text; the first word (the program) is dropped and every other argument is
    // positional until the next Parse.
    void SetCommandLine(const wchar_t* commandLine);

    // Sorts the arguments by the option syntax. True when a positional argument was found.
    virtual bool Parse(const wchar_t* optionSyntax, bool stopAtPositional);
    virtual std::uint32_t GetCount(const wchar_t* longName) const;
    virtual std::uint32_t GetCount(wchar_t letter) const;
    // The option's values (joined by line feeds), or the default when it has none.
    virtual std::wstring GetValue(const wchar_t* longName, const wchar_t* defaultText = nullptr) const;
    virtual std::wstring GetValue(wchar_t letter, const wchar_t* defaultText = nullptr) const;

    bool HasLetter(wchar_t letter) const { return GetCount(letter) != 0; }
    bool HasName(const wchar_t* longName) const { return GetCount(longName) != 0; }
    std::uint32_t GetCountAt(std::uint32_t index) const;
    std::wstring GetValueAt(std::uint32_t index, const wchar_t* defaultText = nullptr) const;

    const std::vector<std::wstring>& Arguments() const { return m_arguments; }
    const std::vector<std::uint32_t>& Positionals() const { return m_positionals; }
    // Texts of the positional arguments, in order.
    std::vector<std::wstring> PositionalTexts() const;

    // Index of the first entry equal to the text (case counts), kNotFound when none.
    static std::uint32_t IndexOf(const std::vector<std::wstring>& entries, const std::wstring& text);

private:
    enum class Kind : std::uint8_t
    {
        Flag,
        ValueAttachedOrNext, // ':'
        ValueAttachedOnly,   // ';'
    };

    void ReadOptionSyntax(const wchar_t* optionSyntax);
    std::uint32_t IndexOfLetter(wchar_t letter) const;
    std::uint32_t IndexOfName(const wchar_t* longName) const;
    void AddValue(std::uint32_t index, const std::wstring& value, std::vector<bool>& given);

    std::vector<std::wstring> m_arguments;
    std::wstring m_letters;
    std::vector<std::wstring> m_longNames;
    std::vector<std::uint32_t> m_counts;
    std::vector<std::wstring> m_values;
    std::vector<std::uint32_t> m_positionals;
    std::vector<Kind> m_kinds;
};
} // namespace Shared::Utils
