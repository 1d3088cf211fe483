#pragma once
// Measuring and drawing runs of formatted text on one line with a base font.
#include "toolkit/MarkupText.h"

#include <map>

namespace Toolkit::Detail
{
// The base font's bold, italic and underlined variants, made when first needed.
class RunFonts
{
public:
    explicit RunFonts(HFONT base) noexcept : m_base(base) {}
    ~RunFonts();
    RunFonts(const RunFonts&) = delete;
    RunFonts& operator=(const RunFonts&) = delete;

    HFONT For(const TextRun& run);

private:
    HFONT m_base;
    std::map<int, HFONT> m_variants;
};

int MeasureRuns(HDC dc, RunFonts& fonts, const std::vector<TextRun>& runs);
// Draws the runs from the rectangle's left edge, centred vertically, clipped to the rectangle;
// a single run that does not fit ends in an ellipsis.
void DrawRuns(HDC dc, RunFonts& fonts, const std::vector<TextRun>& runs, const RECT& rect, COLORREF color);
} // namespace Toolkit::Detail
