#pragma once

#include "text/TextRuns.h"

#include <memory>

// One line of text shaped and placed: glyphs from left to right with their faces, positions in
// pixels (x from the left end of the line, y from the baseline) and the line's metrics.
//
// Threads: built and drawn on the message thread; its outline path is assembled on first use.
namespace birdsText
{
struct PlacedGlyph
{
    FontFace* face = nullptr;
    unsigned int glyph = 0;       // 0 is the face's .notdef (a box)
    float x = 0, y = 0;           // pen position of the glyph's origin
    float xScale = 1, yScale = 1; // ems to pixels
    int cluster = 0;              // first code point of the glyph's cluster, in logical order
};

class ShapedLine
{
public:
    std::vector<PlacedGlyph> glyphs;
    float width = 0; // advance of the whole line, pixels
    float ascent = 0, descent = 0;
    bool rightToLeft = false; // resolved paragraph direction
    int missingGlyphs = 0;    // .notdef glyphs, or characters no installed face has

    float height() const { return ascent + descent; }

    // Every glyph outline placed on the line, the baseline at y = 0.
    const juce::Path& outline() const;

private:
    mutable juce::Path combined;
    mutable bool built = false;
};

// Shapes one paragraph without line breaks (no caching; see LineCache.h).
std::shared_ptr<const ShapedLine> shapeLine (const juce::String& paragraph, const Style& style);
} // namespace birdsText
