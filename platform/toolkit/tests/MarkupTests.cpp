// Pane markup: formatted runs from the small XAML-like language, plain text otherwise.
#include "toolkit/MarkupText.h"

#include <gtest/gtest.h>

namespace
{
using Toolkit::Detail::ParseMarkup;
using Toolkit::Detail::TextRun;

// Fields left out of a run's initializer keep TextRun's defaults, so {L"b", true} stands for a
// bold run with no other style and no colour of its own.
struct MarkupCase
{
    const wchar_t* text;
    bool markup;
    std::vector<TextRun> runs;
};

// The text, the three style flags and the colour must match together; a run with the right letters
// but a lost colour counts as different.
bool operator==(const TextRun& a, const TextRun& b)
{
    return a.text == b.text && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.color == b.color;
}

class Markup : public ::testing::TestWithParam<MarkupCase>
{
};

TEST_P(Markup, GivesTheRuns)
{
    const MarkupCase& c = GetParam();
    std::vector<TextRun> runs = ParseMarkup(c.text, c.markup);
    // Fatal on purpose: the loop below indexes c.runs by the parsed count, so unequal sizes must
    // stop the test first.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_TRUE(runs[i] == c.runs[i]) << "run " << i;
}

// Broken markup is expected back whole, tags included, as one plain run, while an unknown colour
// name only loses the colour. In the entity case &lt; gives <, &amp; gives &, &#65; gives A and
// the line break becomes a space, all joined into one run.
INSTANTIATE_TEST_SUITE_P(
    Texts, Markup,
    ::testing::Values(MarkupCase{L"Ready", true, {{L"Ready"}}},
                      MarkupCase{L"<Bold>x</Bold>", false, {{L"<Bold>x</Bold>"}}}, // markup off
                      MarkupCase{L"", true, {}},
                      MarkupCase{L"<TextBlock>a <Bold>b</Bold> c</TextBlock>", true, {{L"a "}, {L"b", true}, {L" c"}}},
                      MarkupCase{
                          L"<TextBlock><Run Foreground='Red' FontWeight='Bold'>on</Run><Italic>?</Italic></TextBlock>",
                          true,
                          {{L"on", true, false, false, RGB(255, 0, 0)}, {L"?", false, true}}},
                      MarkupCase{L"<Span Foreground=\"#FF102030\"><Underline>u</Underline>v</Span>",
                                 true,
                                 {{L"u", false, false, true, RGB(0x10, 0x20, 0x30)},
                                  {L"v", false, false, false, RGB(0x10, 0x20, 0x30)}}},
                      MarkupCase{L"<TextBlock>1 &lt; 2 &amp;&#65;<LineBreak/>z</TextBlock>", true, {{L"1 < 2 &A z"}}},
                      MarkupCase{L"<TextBlock>open", true, {{L"<TextBlock>open"}}},   // not closed
                      MarkupCase{L"<Bold>x</Italic>", true, {{L"<Bold>x</Italic>"}}}, // crossed
                      MarkupCase{L"<Run Foreground=Red>x</Run>", true, {{L"<Run Foreground=Red>x</Run>"}}}, // unquoted
                      MarkupCase{L"<TextBlock>&bogus;</TextBlock>", true, {{L"<TextBlock>&bogus;</TextBlock>"}}},
                      MarkupCase{L"<Run Foreground='NoSuchColour'>x</Run>", true, {{L"x"}}}));
} // namespace
