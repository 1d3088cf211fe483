#pragma once
// The fixed block and the twelve standard texts of a file's version resource, the texts taken from
// the translation that suits the user's language best.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace Shared::Utils
{
class FileVersionInfo
{
public:
    FileVersionInfo() { Reset(); }

    virtual void Reset();

    // TRUE when the file's version block could be read (single items may still be missing);
    // FALSE leaves the object reset.
    BOOL Create(const wchar_t* path);
    // Create for the running program's own executable.
    BOOL CreateForProgram();

    const VS_FIXEDFILEINFO& FixedInfo() const { return m_fixed; }
    std::uint32_t ProductVersionMajor() const { return HIWORD(m_fixed.dwProductVersionMS); }
    std::uint32_t ProductVersionMinor() const { return LOWORD(m_fixed.dwProductVersionMS); }

    const std::wstring& CompanyName() const { return m_texts[0]; }
    const std::wstring& FileDescription() const { return m_texts[1]; }
    const std::wstring& FileVersion() const { return m_texts[2]; }
    const std::wstring& InternalName() const { return m_texts[3]; }
    const std::wstring& LegalCopyright() const { return m_texts[4]; }
    const std::wstring& OriginalFileName() const { return m_texts[5]; }
    const std::wstring& ProductName() const { return m_texts[6]; }
    const std::wstring& ProductVersion() const { return m_texts[7]; }
    const std::wstring& Comments() const { return m_texts[8]; }
    const std::wstring& LegalTrademarks() const { return m_texts[9]; }
    const std::wstring& PrivateBuild() const { return m_texts[10]; }
    const std::wstring& SpecialBuild() const { return m_texts[11]; }

    // Index of the translation to read (each entry: language id low, code page high): the user's
    // language, then its primary language, then neutral, then English, then the first entry.
    static std::size_t ChooseTranslation(const DWORD* entries, std::size_t count, LANGID userLanguage);

private:
    static constexpr std::size_t kTextCount = 12;

    VS_FIXEDFILEINFO m_fixed;
    std::wstring m_texts[kTextCount];
};
} // namespace Shared::Utils
