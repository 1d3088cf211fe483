/*
 * Turns a markup text into formatted runs in one left-to-right pass, with no tree built.
 * ParseMarkup hands a text that starts with '<' to a Parser, whose Run alternates between text
 * pieces and tags and keeps a stack of open elements with the style each one sets. Text is
 * appended in the style of the innermost open element, and neighbouring pieces of equal style join
 * into one run. Any syntax error stops the parse, and ParseMarkup then drops the partial runs and
 * returns the source text as a single plain run.
 */
#include "toolkit/MarkupText.h"

#include <cwctype>
#include <utility>

namespace Toolkit::Detail
{
namespace
{
// The formatting in force at one point of the text. An element starts from a copy of its parent's
// style, so whatever it does not set is inherited.
struct Style
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    COLORREF color = CLR_INVALID;
};

bool SameText(const std::wstring& a, const wchar_t* b)
{
    return _wcsicmp(a.c_str(), b) == 0;
}

// A single-use reader: m_at only moves forward, and a method that returns false leaves it wherever
// the error was met, so the whole parse has to be given up.
class Parser
{
public:
    explicit Parser(const std::wstring& text) : m_text(text) {}

    // Appends to runs as it goes, so after a false return they hold the part read before the
    // error. An element left open at the end of the text also counts as an error.
    bool Run(std::vector<TextRun>& runs)
    {
        std::vector<std::pair<std::wstring, Style>> open; // element name and the style it sets
        Style style;
        while (m_at < m_text.size())
        {
            if (m_text[m_at] != L'<')
            {
                std::wstring piece;
                if (!ReadText(piece))
                    return false;
                Append(runs, piece, style);
                continue;
            }
            ++m_at;
            bool closing = Peek(L'/');
            if (closing)
                ++m_at;
            std::wstring name = ReadName();
            if (name.empty())
                return false;
            if (closing)
            {
                SkipSpace();
                // End tags must close the innermost element, in any letter case: </bold> closes
                // <Bold>, but <Bold><Italic>x</Bold> fails.
                if (!Expect(L'>') || open.empty() || !SameText(open.back().first, name.c_str()))
                    return false;
                open.pop_back();
                // Back to the parent's style, which is the new top of the stack, or to the default
                // style once the outermost element is closed.
                style = open.empty() ? Style{} : open.back().second;
                continue;
            }
            // Unknown element names are accepted and simply pass the inherited style on. The style
            // implied by the name is set before the attributes are read, so an attribute wins:
            // <Bold FontWeight="Normal"> is not bold.
            Style inner = style;
            if (SameText(name, L"Bold"))
                inner.bold = true;
            else if (SameText(name, L"Italic"))
                inner.italic = true;
            else if (SameText(name, L"Underline"))
                inner.underline = true;
            bool empty = false;
            if (!ReadAttributes(inner, empty))
                return false;
            if (SameText(name, L"LineBreak"))
                Append(runs, L" ", style); // one line: a break becomes a space
            // A self-closed element has no content and no end tag, so it must not go on the stack
            // or change the current style.
            if (!empty)
            {
                open.emplace_back(name, inner);
                style = inner;
            }
        }
        return open.empty();
    }

private:
    bool Peek(wchar_t c) const { return m_at < m_text.size() && m_text[m_at] == c; }
    bool Expect(wchar_t c)
    {
        if (!Peek(c))
            return false;
        ++m_at;
        return true;
    }
    void SkipSpace()
    {
        while (m_at < m_text.size() && std::iswspace(m_text[m_at]))
            ++m_at;
    }
    // Returns an empty string, without moving, when no name character is next; callers treat that
    // as an error. A colon is not a name character, so a prefixed name does not parse.
    std::wstring ReadName()
    {
        size_t start = m_at;
        while (m_at < m_text.size() && (std::iswalnum(m_text[m_at]) || m_text[m_at] == L'.' || m_text[m_at] == L'_'))
            ++m_at;
        return m_text.substr(start, m_at - start);
    }

    // Text up to the next '<' with its entities resolved.
    bool ReadText(std::wstring& piece)
    {
        while (m_at < m_text.size() && m_text[m_at] != L'<')
        {
            if (m_text[m_at] != L'&')
            {
                piece += m_text[m_at++];
                continue;
            }
            // A bare '&' with no ';' after it is an error, as is an unknown entity.
            size_t end = m_text.find(L';', m_at);
            if (end == std::wstring::npos)
                return false;
            std::wstring entity = m_text.substr(m_at + 1, end - m_at - 1);
            m_at = end + 1;
            if (entity == L"lt")
                piece += L'<';
            else if (entity == L"gt")
                piece += L'>';
            else if (entity == L"amp")
                piece += L'&';
            else if (entity == L"quot")
                piece += L'"';
            else if (entity == L"apos")
                piece += L'\'';
            else if (entity.size() > 1 && entity[0] == L'#')
            {
                // Numeric references: "&#65;" is read as decimal from the second character,
                // "&#x41;" as hex from the third, and both give 'A'.
                bool hex = entity[1] == L'x' || entity[1] == L'X';
                wchar_t* stop = nullptr;
                unsigned long code = std::wcstoul(entity.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
                // The number must use up the whole entity and fit one UTF-16 unit; zero is refused
                // too, which also catches a reference without digits such as "&#x;".
                if (*stop || code == 0 || code > 0xFFFF)
                    return false;
                piece += static_cast<wchar_t>(code);
            }
            else
                return false;
        }
        return true;
    }

    // Reads up to and including the '>' of a start tag and changes style as it goes, so a repeated
    // attribute takes its last value. Unknown attributes are skipped but must still be well
    // formed, with a quoted value.
    bool ReadAttributes(Style& style, bool& empty)
    {
        for (;;)
        {
            SkipSpace();
            if (Expect(L'>'))
                return true;
            if (Expect(L'/'))
            {
                empty = true;
                return Expect(L'>');
            }
            std::wstring name = ReadName();
            SkipSpace();
            if (name.empty() || !Expect(L'='))
                return false;
            SkipSpace();
            if (m_at >= m_text.size() || (m_text[m_at] != L'"' && m_text[m_at] != L'\''))
                return false;
            wchar_t quote = m_text[m_at++];
            size_t end = m_text.find(quote, m_at);
            if (end == std::wstring::npos)
                return false;
            std::wstring value = m_text.substr(m_at, end - m_at);
            m_at = end + 1;
            // An unknown colour gives CLR_INVALID and so replaces an inherited colour with the
            // pane's own.
            if (SameText(name, L"Foreground"))
                style.color = ParseColor(value);
            else if (SameText(name, L"FontWeight"))
                style.bold = SameText(value, L"Bold") || SameText(value, L"SemiBold") || SameText(value, L"ExtraBold");
            else if (SameText(name, L"FontStyle"))
                style.italic = SameText(value, L"Italic") || SameText(value, L"Oblique");
            else if (SameText(name, L"TextDecorations"))
                style.underline = SameText(value, L"Underline");
        }
    }

    static void Append(std::vector<TextRun>& runs, const std::wstring& piece, const Style& style)
    {
        if (piece.empty())
            return;
        if (!runs.empty())
        {
            // Equal style extends the last run: <Run>a</Run><Run>b</Run> gives one run "ab".
            TextRun& last = runs.back();
            if (last.bold == style.bold && last.italic == style.italic && last.underline == style.underline &&
                last.color == style.color)
            {
                last.text += piece;
                return;
            }
        }
        runs.push_back({piece, style.bold, style.italic, style.underline, style.color});
    }

    // A reference, so the text must outlive the parser.
    const std::wstring& m_text;
    size_t m_at = 0;
};
} // namespace

COLORREF ParseColor(const std::wstring& value)
{
    if (!value.empty() && value[0] == L'#')
    {
        wchar_t* stop = nullptr;
        unsigned long argb = std::wcstoul(value.c_str() + 1, &stop, 16);
        size_t digits = value.size() - 1;
        if (*stop || (digits != 6 && digits != 8))
            return CLR_INVALID;
        // The shifts drop an alpha byte: #80FF8000 and #FF8000 both give red 255, green 128, blue
        // 0. RGB leaves the top byte zero, so no real colour equals CLR_INVALID.
        return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    }
    static const struct
    {
        const wchar_t* name;
        COLORREF color;
    } names[] = {{L"Black", RGB(0, 0, 0)},      {L"White", RGB(255, 255, 255)}, {L"Red", RGB(255, 0, 0)},
                 {L"Green", RGB(0, 128, 0)},    {L"Blue", RGB(0, 0, 255)},      {L"Yellow", RGB(255, 255, 0)},
                 {L"Orange", RGB(255, 165, 0)}, {L"Gray", RGB(128, 128, 128)},  {L"Grey", RGB(128, 128, 128)},
                 {L"DarkRed", RGB(139, 0, 0)},  {L"DarkGreen", RGB(0, 100, 0)}, {L"DarkBlue", RGB(0, 0, 139)},
                 {L"Navy", RGB(0, 0, 128)},     {L"Maroon", RGB(128, 0, 0)},    {L"Purple", RGB(128, 0, 128)},
                 {L"Lime", RGB(0, 255, 0)},     {L"Silver", RGB(192, 192, 192)}};
    for (const auto& entry : names)
        if (SameText(value, entry.name))
            return entry.color;
    return CLR_INVALID;
}

std::vector<TextRun> ParseMarkup(const std::wstring& text, bool markup)
{
    std::vector<TextRun> runs;
    if (markup && !text.empty() && text[0] == L'<')
    {
        Parser parser(text);
        if (parser.Run(runs))
            return runs;
        // Without this the plain text would follow the runs read before the error.
        runs.clear();
    }
    // Empty text gives no run at all, so callers must accept an empty list.
    if (!text.empty())
        runs.push_back({text});
    return runs;
}
} // namespace Toolkit::Detail
