#pragma once

#include "text/LineCache.h"

// Laying text out in lines: measuring on one line, lines at explicit breaks, lines wrapped to a
// width, and the fitted layout (at most N lines, squeezed horizontally down to a minimum scale,
// then shortened with an ellipsis) that labels, buttons and menus use.
//
// Threads: message thread only (uses the line cache).
namespace birdsText
{
struct PlacedLine
{
    std::shared_ptr<const ShapedLine> line;
    float x = 0; // left end of the line
    float baseline = 0;
    float horizontalScale = 1; // squeeze applied when the line was too wide
};

struct TextBlock
{
    std::vector<PlacedLine> lines;
    float width = 0;  // widest line as placed, after squeezing
    float height = 0; // number of lines times the line height
};

// Width of the text on one line (line breaks count as spaces), and its height (one line).
float textWidth (const juce::String& text, const Style& style);
juce::Rectangle<float> measure (const juce::String& text, const Style& style);

// The text's paragraphs, split at "\n", "\r\n", "\r", U+2028 and U+2029.
juce::StringArray paragraphsOf (const juce::String& text);

// One line per paragraph, placed in a box `width` wide (0: as wide as the widest line) by the
// horizontal part of the justification, top down from y = 0.
TextBlock layoutLines (const juce::String& text, const Style& style, juce::Justification justification,
                       float width = 0);

// Paragraphs wrapped at spaces (and around CJK characters) to `maxWidth`.
TextBlock layoutWrapped (const juce::String& text, const Style& style, float maxWidth,
                         juce::Justification justification);

// Where a paragraph (no line breaks in it) is cut into lines at most `maxWidth` wide: character
// ranges, one per line, in order. A word wider than the box takes a line of its own.
std::vector<juce::Range<int>> wrapParagraph (const juce::String& paragraph, const Style& style, float maxWidth);

// The fitted layout inside a `width` × `height` box at the origin. `minimumHorizontalScale` 0 means
// juce::Font's default (0.7). Cached by all of its arguments; the reference stays valid until the
// next call.
const TextBlock& layoutFitted (const juce::String& text, const Style& style, float width, float height,
                               juce::Justification justification, int maximumLines, float minimumHorizontalScale);

// Empties every text cache: fitted layouts, shaped lines and outlines (a "cold" start; the fonts
// stay open).
void clearTextCaches();

// Where a block `blockHeight` high starts in a box `boxHeight` high, by the vertical justification.
float verticalOffset (juce::Justification justification, float boxHeight, float blockHeight);

// The paragraph cut at the end (logically) and finished with "…" so that it is at most `maxWidth`
// wide; the whole paragraph when it fits.
std::shared_ptr<const ShapedLine> ellipsised (const juce::String& paragraph, const Style& style, float maxWidth);
} // namespace birdsText
