#pragma once
// Named texts ("System.GUI.MainWindowCaption") that may refer to other entries as "$(name)".
// A text is split into literal and reference parts once, when it is set; references are resolved
// at every read, so a changed entry shows in every text that refers to it.
//
// Writes happen during start-up on one thread; afterwards the table is only read, from any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Shared::Utils
{
class FileVersionInfo;
}
struct HB_StringSet_Settings;

class HB_StringTable;

// One entry. Reference parts hold their targets, so a referred entry lives as long as its referrer.
class HB_TString
{
public:
    static constexpr std::uint8_t kHasValue = 0x01;

    struct Part
    {
        std::uint32_t kind;                    // kLiteral or kReference
        std::shared_ptr<HB_TString> target;    // reference only
        std::wstring literal;                  // literal only
    };
    static constexpr std::uint32_t kLiteral = 1;
    static constexpr std::uint32_t kReference = 2;

    explicit HB_TString(std::wstring name) : name(std::move(name)) {}

    // Splits `text` into parts; referred names missing from the table are added to it without value.
    void Parse(HB_StringTable& table);

    std::vector<Part> parts;
    std::uint8_t flags = 0;
    std::wstring name;
    std::wstring text;   // the whole text when there are no parts
};

class HB_StringTable
{
public:
    // Bounds of one read, so that a hostile settings file (very deep or exponentially growing
    // references) cannot exhaust the stack, memory or time; beyond them the read has no value.
    static constexpr std::size_t kMaxDepth = 64;
    static constexpr std::size_t kMaxLength = 1u << 20;       // characters of the result
    static constexpr std::size_t kMaxExpansions = 1u << 16;   // references followed

    // Size of the crash handler's product-version text, terminator included.
    static constexpr std::size_t kCrashVersionLength = 16;

    // The process's table, with the defaults of the running program's version resource.
    static HB_StringTable& Instance();

    // A table holding the built-in defaults, four of them from the given version resource.
    explicit HB_StringTable(const Shared::Utils::FileVersionInfo& version);
    HB_StringTable(const HB_StringTable&) = delete;
    HB_StringTable& operator=(const HB_StringTable&) = delete;

    // The evaluated text, or an empty pointer when the name is unknown, the entry or one of its
    // references has no value, the references form a cycle or the read exceeds its bounds.
    std::shared_ptr<std::wstring> GetString(const wchar_t* name) const;
    // The evaluated text, or the fallback (null: empty) where GetString has none.
    std::wstring GetStringOr(const wchar_t* name, const wchar_t* fallback = L"") const;
    void SetString(const wchar_t* name, const wchar_t* text);

    // Copies every string of the settings' string sets under "<namespace>.<id>", replacing the
    // entries of those names.
    void CopyStringSets(const std::vector<HB_StringSet_Settings>& sets);

    // Sets "System.Product.Version" from the settings' version text ("major.minor..."; left alone
    // when empty), then copies its value, cut to 15 characters, into `crashVersion`.
    void SetProductVersionString(std::wstring_view settingsVersion, wchar_t (&crashVersion)[kCrashVersionLength]);
    // The same with the version of the process's settings root.
    void SetProductVersionString(wchar_t (&crashVersion)[kCrashVersionLength]);

    std::shared_ptr<HB_TString> Find(std::wstring_view name) const;
    std::size_t Size() const { return m_entries.size(); }

private:
    friend class HB_TString;

    struct ByName
    {
        using is_transparent = void;
        static std::wstring_view Name(const std::shared_ptr<HB_TString>& entry) { return entry->name; }
        static std::wstring_view Name(std::wstring_view name) { return name; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const { return Name(a) < Name(b); }
    };

    std::shared_ptr<HB_TString> Insert(std::wstring_view name, std::wstring_view text);
    void InsertDefaults(const Shared::Utils::FileVersionInfo& version);

    std::set<std::shared_ptr<HB_TString>, ByName> m_entries;
};
