#include "InkBounds.h"
#include "text/ScriptSamples.h"
#include "text/TextDrawing.h"

#include <gtest/gtest.h>

using namespace birdsText;

namespace
{
juce::String utf8 (const char* s)
{
    return juce::String::fromUTF8 (s);
}

juce::Image blank (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true);
}

bool endsWithEllipsis (const ShapedLine& line, bool rightToLeft)
{
    // The ellipsis is the last character logically: rightmost in a left-to-right line, leftmost in a
    // right-to-left one.
    int last = 0;
    for (auto& g : line.glyphs)
        last = std::max (last, g.cluster);
    auto& edge = rightToLeft ? line.glyphs.front() : line.glyphs.back();
    return edge.cluster == last;
}
} // namespace

TEST (Layout, drawnInkLiesInsideTheMeasuredWidth)
{
    constexpr float margin = 30.0f;
    for (auto& s : birdsTextSamples::samples)
        for (bool bold : { false, true })
        {
            auto text = utf8 (s.text);
            auto style = sans (18.0f, bold).withLanguage (s.route);
            auto size = measure (text, style);
            auto image = blank ((int) (size.getWidth() + 2 * margin), (int) (size.getHeight() + 2 * margin));
            {
                juce::Graphics g (image);
                g.setColour (juce::Colours::white);
                drawText (g, text, style, size.translated (margin, margin), juce::Justification::topLeft, false);
            }
            auto ink = inkBounds (image);
            ASSERT_FALSE (ink.isEmpty()) << s.script;
            EXPECT_GE ((float) ink.getX(), margin - 1.0f) << s.script;
            EXPECT_LE ((float) ink.getRight(), margin + size.getWidth() + 1.0f) << s.script;
            EXPECT_GT ((float) ink.getWidth(), size.getWidth() * 0.6f) << s.script; // the measure is not inflated
        }
}

TEST (Layout, paragraphsSplitAtEveryKindOfLineBreak)
{
    auto parts = paragraphsOf (utf8 (u8"a\nb\r\nc\rd\u2028e"));
    EXPECT_EQ (parts.joinIntoString ("|"), "a|b|c|d|e");
    EXPECT_EQ (paragraphsOf ("one").size(), 1);
}

TEST (Layout, explicitLinesStackDownwardsAndTakeTheJustification)
{
    auto style = sans (15.0f, false);
    auto block = layoutLines ("Output\nEnvelope", style, juce::Justification::right, 200.0f);
    ASSERT_EQ (block.lines.size(), 2u);
    EXPECT_FLOAT_EQ (block.height, 30.0f);
    EXPECT_FLOAT_EQ (block.lines[1].baseline - block.lines[0].baseline, 15.0f);
    for (auto& l : block.lines)
        EXPECT_NEAR (l.x + l.line->width, 200.0f, 0.001f);
}

TEST (Layout, fittedTextThatFitsIsDrawnAtFullWidth)
{
    auto style = sans (15.0f, false);
    auto width = textWidth ("Reverb", style);
    auto& block = layoutFitted ("Reverb", style, width + 10, 20, juce::Justification::centred, 1, 0);
    ASSERT_EQ (block.lines.size(), 1u);
    EXPECT_FLOAT_EQ (block.lines[0].horizontalScale, 1.0f);
    EXPECT_NEAR (block.lines[0].x, 5.0f, 0.001f);
    EXPECT_NEAR (block.lines[0].baseline, 2.5f + block.lines[0].line->ascent, 0.001f);
}

TEST (Layout, fittedTextIsSqueezedBeforeItIsShortened)
{
    auto style = sans (15.0f, false);
    auto text = juce::String ("Realimentación");
    auto width = textWidth (text, style);

    auto& squeezed = layoutFitted (text, style, width * 0.8f, 20, juce::Justification::centredLeft, 1, 0.7f);
    EXPECT_NEAR (squeezed.lines[0].horizontalScale, 0.8f, 0.001f);
    EXPECT_EQ (squeezed.lines[0].line->glyphs.size(), shapedLine (text, style)->glyphs.size());

    auto& shortened = layoutFitted (text, style, width * 0.5f, 20, juce::Justification::centredLeft, 1, 0.7f);
    auto& line = shortened.lines[0];
    EXPECT_LT (line.line->glyphs.size(), shapedLine (text, style)->glyphs.size());
    EXPECT_TRUE (endsWithEllipsis (*line.line, false));
    EXPECT_LE (line.line->width * line.horizontalScale, width * 0.5f + 0.001f);
    EXPECT_GE (line.horizontalScale, 0.7f - 0.001f);
}

TEST (Layout, rightToLeftTextIsShortenedAtItsLeftEnd)
{
    auto style = sans (15.0f, false).withDirection (Direction::rightToLeft);
    auto text = utf8 (u8"استخدم مفاتيح الأسهم للضبط");
    auto& block = layoutFitted (text, style, 60, 20, juce::Justification::centredRight, 1, 1.0f);
    auto& line = *block.lines[0].line;
    EXPECT_TRUE (line.rightToLeft);
    EXPECT_TRUE (endsWithEllipsis (line, true));
    EXPECT_LE (line.width, 60.0f);
    EXPECT_NEAR (block.lines[0].x + line.width, 60.0f, 0.001f);
}

TEST (Layout, fittedTextWrapsIntoAtMostTheAllowedLines)
{
    auto style = sans (12.0f, false);
    auto text = juce::String (
        "Use the arrow keys to adjust. Hold Shift for larger steps. Use Home and End for the limits.");
    auto& three = layoutFitted (text, style, 160, 60, juce::Justification::centred, 3, 0);
    EXPECT_EQ (three.lines.size(), 3u);
    for (auto& l : three.lines)
        EXPECT_LE (l.line->width * l.horizontalScale, 160.001f);

    auto& roomForTwo = layoutFitted (text, style, 160, 25, juce::Justification::centred, 3, 0);
    EXPECT_EQ (roomForTwo.lines.size(), 2u);

    auto& one = layoutFitted (text, style, 160, 60, juce::Justification::centred, 1, 0);
    EXPECT_EQ (one.lines.size(), 1u);
}

TEST (Layout, explicitBreaksBecomeLinesWhenThereIsRoom)
{
    auto style = sans (12.0f, false);
    auto& block = layoutFitted ("Delay\ntime", style, 100, 40, juce::Justification::centred, 2, 0);
    ASSERT_EQ (block.lines.size(), 2u);
    EXPECT_EQ (block.lines[0].line->glyphs.size(), 5u);
    auto& joined = layoutFitted ("Delay\ntime", style, 100, 40, juce::Justification::centred, 1, 0);
    ASSERT_EQ (joined.lines.size(), 1u);
    EXPECT_EQ (joined.lines[0].line->glyphs.size(), 10u);
}

TEST (Layout, cjkTextWrapsBetweenCharacters)
{
    auto style = sans (14.0f, false).withLanguage ("ja");
    auto& block = layoutFitted (utf8 (u8"矢印キーで調整します。Shiftで大きく動かします。"), style, 120, 60,
                                juce::Justification::centredLeft, 4, 1.0f);
    EXPECT_GE (block.lines.size(), 2u);
    for (auto& l : block.lines)
        EXPECT_LE (l.line->width, 120.001f);
}

TEST (Layout, wrappedLinesKeepTheirParagraphsDirection)
{
    auto style = sans (14.0f, false);
    auto& block = layoutFitted (utf8 (u8"مفتاح Shift لخطوات أكبر"), style, 45, 100, juce::Justification::centredRight,
                                6, 1.0f);
    ASSERT_EQ (block.lines.size(), 4u);
    for (auto& l : block.lines)
        EXPECT_TRUE (l.line->rightToLeft);
}

TEST (Layout, theLastAllowedLineTakesAllTheRestOfTheText)
{
    auto style = sans (14.0f, false);
    auto& block = layoutFitted ("Delay\ntime\nfeedback", style, 300, 40, juce::Justification::centredLeft, 2, 0.1f);
    ASSERT_EQ (block.lines.size(), 2u);
    EXPECT_EQ (block.lines[0].line->glyphs.size(), 5u);
    EXPECT_EQ (block.lines[1].line->glyphs.size(), juce::String ("time feedback").length());
}

TEST (Layout, tibetanTextWrapsAfterItsSyllableMarks)
{
    auto style = sans (14.0f, false).withLanguage ("bo");
    auto text = utf8 (u8"སྙོམ་སྒྲིག་བྱེད་པར་མདའ་རྟགས་ལྡེ་མིག་བཀོལ།");
    auto& block = layoutFitted (text, style, 90, 60, juce::Justification::centredLeft, 4, 1.0f);
    EXPECT_GE (block.lines.size(), 2u);
    for (auto& l : block.lines)
        EXPECT_LE (l.line->width, 90.001f);
}

TEST (Layout, drawFittedTextPutsTheInkWhereTheJustificationSays)
{
    auto style = sans (16.0f, true);
    for (auto justification : { juce::Justification::centredLeft, juce::Justification::centredRight })
    {
        auto image = blank (300, 30);
        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            drawFittedText (g, "Listen", style, { 10, 0, 280, 30 }, justification, 1);
        }
        auto ink = inkBounds (image);
        if (justification == juce::Justification::centredLeft)
            EXPECT_LT (ink.getX(), 14);
        else
            EXPECT_GT (ink.getRight(), 285);
    }
}
