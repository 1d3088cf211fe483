/*
 * Measures and draws a line of text made of runs, each with its own font style and colour.
 * RunFonts derives styled fonts from one base font and deletes them when it is destroyed, so it
 * must outlive their use in a DC.
 */
#include "toolkit/TextRuns.h"

namespace Toolkit::Detail
{
RunFonts::~RunFonts()
{
    for (auto& [key, font] : m_variants)
        DeleteObject(font);
}

HFONT RunFonts::For(const TextRun& run)
{
    // One bit per style: bold and underline give 1 | 4 = 5. Key 0 means the base font itself,
    // which isn't put in m_variants and so isn't deleted with them.
    int key = (run.bold ? 1 : 0) | (run.italic ? 2 : 0) | (run.underline ? 4 : 0);
    if (key == 0)
        return m_base;
    auto found = m_variants.find(key);
    if (found != m_variants.end())
        return found->second;
    LOGFONTW face{};
    GetObjectW(m_base, sizeof(face), &face);
    if (run.bold)
        face.lfWeight = FW_BOLD;
    face.lfItalic = run.italic ? TRUE : FALSE;
    face.lfUnderline = run.underline ? TRUE : FALSE;
    HFONT font = CreateFontIndirectW(&face);
    // The fallback isn't stored, so the next call tries again.
    if (!font)
        return m_base;
    m_variants.emplace(key, font);
    return font;
}

int MeasureRuns(HDC dc, RunFonts& fonts, const std::vector<TextRun>& runs)
{
    int width = 0;
    HGDIOBJ previous = nullptr;
    for (const TextRun& run : runs)
    {
        HGDIOBJ old = SelectObject(dc, fonts.For(run));
        // The font found at the start is kept, to be put back after the last run.
        if (!previous)
            previous = old;
        SIZE size{};
        GetTextExtentPoint32W(dc, run.text.c_str(), static_cast<int>(run.text.size()), &size);
        width += size.cx;
    }
    if (previous)
        SelectObject(dc, previous);
    return width;
}

void DrawRuns(HDC dc, RunFonts& fonts, const std::vector<TextRun>& runs, const RECT& rect, COLORREF color)
{
    if (runs.empty() || rect.right <= rect.left)
        return;
    int saved = SaveDC(dc);
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    SetBkMode(dc, TRANSPARENT);
    // A lone run that is too wide ends in an ellipsis; several runs are cut off at the clip edge.
    if (runs.size() == 1)
    {
        SelectObject(dc, fonts.For(runs[0]));
        SetTextColor(dc, runs[0].color != CLR_INVALID ? runs[0].color : color);
        RECT box = rect;
        DrawTextW(dc, runs[0].text.c_str(), static_cast<int>(runs[0].text.size()), &box,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    else
    {
        int x = rect.left;
        for (const TextRun& run : runs)
        {
            if (x >= rect.right)
                break;
            SelectObject(dc, fonts.For(run));
            SetTextColor(dc, run.color != CLR_INVALID ? run.color : color);
            RECT box{x, rect.top, rect.right, rect.bottom};
            DrawTextW(dc, run.text.c_str(), static_cast<int>(run.text.size()), &box,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            SIZE size{};
            GetTextExtentPoint32W(dc, run.text.c_str(), static_cast<int>(run.text.size()), &size);
            x += size.cx;
        }
    }
    // Brings back clip, font, colour and background mode together.
    RestoreDC(dc, saved);
}
} // namespace Toolkit::Detail
