#pragma once
// The markup that panes show when markup is on: a text that starts with '<' is a small XAML-like
// tree (TextBlock, Run, Span, Bold, Italic, Underline, LineBreak; Foreground, FontWeight,
// FontStyle, TextDecorations) that becomes runs of formatted text.
#include <windows.h>

#include <string>
#include <vector>

namespace Toolkit::Detail
{
struct TextRun
{
    std::wstring text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    COLORREF color = CLR_INVALID; // the pane's colour
};

// Plain text (markup off, or a text that does not start with '<') is one run. Markup that does
// not parse is shown as plain text.
std::vector<TextRun> ParseMarkup(const std::wstring& text, bool markup);
// A colour by name or as #RRGGBB / #AARRGGBB (alpha ignored); CLR_INVALID when unknown.
COLORREF ParseColor(const std::wstring& value);
} // namespace Toolkit::Detail
