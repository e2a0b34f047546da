#pragma once

#include "text/ShapedLine.h"

// The shaped-line cache, keyed by text and style, so that a repaint does not shape again.
//
// Threads: message thread only (the editor paints, measures and lays out there); it takes no lock.
namespace birdsText
{
// The shaped form of one paragraph without line breaks, from the cache or shaped now.
std::shared_ptr<const ShapedLine> shapedLine (const juce::String& paragraph, const Style& style);

// Empties the line cache and every face's outline cache (the fonts stay open).
void clearLineCache();

size_t cachedLineCount();
} // namespace birdsText
