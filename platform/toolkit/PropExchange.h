#pragma once
// Named properties of bars and controls, stored and loaded for a bar state: a tree of sections
// with named values, written as bytes. Loading reads what it finds by name; a missing value keeps
// its default, and bytes that do not parse load nothing.
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CXTPPropExchange
{
public:
    // An empty tree for storing, or a tree to load from.
    explicit CXTPPropExchange(bool loading) noexcept : m_loading(loading) {}
    CXTPPropExchange(const CXTPPropExchange&) = delete;
    CXTPPropExchange& operator=(const CXTPPropExchange&) = delete;

    bool IsLoading() const noexcept { return m_loading; }
    bool IsStoring() const noexcept { return !m_loading; }

    // Storing sets the value; loading copies it out when it is there with the expected size
    // (answering whether it was).
    bool ExchangeBytes(const wchar_t* name, void* data, size_t size);
    bool ExchangeString(const wchar_t* name, std::wstring& text);

    // The named section below this one: made when storing, null when loading finds none.
    CXTPPropExchange* GetSection(const wchar_t* name);
    bool HasSection(const wchar_t* name) const;

    std::vector<BYTE> Serialize() const;
    // A tree for loading from the bytes; null when they do not parse.
    static std::unique_ptr<CXTPPropExchange> Parse(const BYTE* data, size_t size);

private:
    void Write(std::vector<BYTE>& out) const;
    bool Read(const BYTE*& at, const BYTE* end, int depth);

    bool m_loading;
    std::map<std::wstring, std::vector<BYTE>> m_values;
    std::map<std::wstring, std::unique_ptr<CXTPPropExchange>> m_sections;
};

// The value kinds of a bar state. Loading leaves the value at `fallback` when it is missing.
void PX_Int(CXTPPropExchange* px, const wchar_t* name, int& value, int fallback = 0);
void PX_DWord(CXTPPropExchange* px, const wchar_t* name, DWORD& value, DWORD fallback = 0);
void PX_UInt(CXTPPropExchange* px, const wchar_t* name, UINT& value, UINT fallback = 0);
// One byte.
void PX_Bool(CXTPPropExchange* px, const wchar_t* name, BOOL& value, BOOL fallback = FALSE);
void PX_Bool(CXTPPropExchange* px, const wchar_t* name, bool& value, bool fallback = false);
void PX_String(CXTPPropExchange* px, const wchar_t* name, std::wstring& value, const wchar_t* fallback = L"");
void PX_Rect(CXTPPropExchange* px, const wchar_t* name, RECT& value, const RECT& fallback = {});

template <class Enum>
void PX_Enum(CXTPPropExchange* px, const wchar_t* name, Enum& value, Enum fallback)
{
    int number = static_cast<int>(value);
    PX_Int(px, name, number, static_cast<int>(fallback));
    value = static_cast<Enum>(number);
}
