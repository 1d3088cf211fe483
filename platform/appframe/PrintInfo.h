#pragma once
// What a print job and its view share: the device contexts of the printer and the job's state.
#include <windows.h>

#include <string>

namespace AppFrame
{
// A device context as the view's printing phases get it: the output and the attribute context
// (the same printer context when printing).
struct DC
{
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;
};

struct PrintInfo
{
    BOOL m_bDirect = FALSE;          // print without the print dialog, to the application's printer
    BOOL m_bPreview = FALSE;         // drawing a preview, not printing
    BOOL m_bContinuePrinting = TRUE; // cleared to end the job after the current page
    UINT m_nCurPage = 1;
    RECT m_rectDraw{};               // the current page's printable area, device units
    std::wstring m_strPageDesc = L"Page %u\nPages %u-%u\n";
    std::wstring m_strOutput;        // print into this file instead of the printer's port when set
    void* m_lpUserData = nullptr;

    // The pages the print dialog offers; 16 bits are kept, as the dialog holds them.
    void SetMinPage(UINT page) noexcept { m_nMinPage = static_cast<WORD>(page); }
    void SetMaxPage(UINT page) noexcept { m_nMaxPage = static_cast<WORD>(page); }
    UINT GetMinPage() const noexcept { return m_nMinPage; }
    UINT GetMaxPage() const noexcept { return m_nMaxPage; }
    // The pages chosen in the dialog (all pages unless a range was chosen).
    UINT GetFromPage() const noexcept { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const noexcept { return m_nToPage ? m_nToPage : m_nMaxPage; }
    void SetPageRange(UINT from, UINT to) noexcept
    {
        m_nFromPage = static_cast<WORD>(from);
        m_nToPage = static_cast<WORD>(to);
    }

private:
    WORD m_nMinPage = 1;
    WORD m_nMaxPage = 0xFFFF; // not known
    WORD m_nFromPage = 0;
    WORD m_nToPage = 0;
};

// What a print preview keeps while it is shown; the preview owns it once it has started.
struct PrintPreviewState
{
    virtual ~PrintPreviewState() = default;
    UINT nIDMainPane = 0xE900;
};
} // namespace AppFrame
