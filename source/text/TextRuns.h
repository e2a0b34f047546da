#pragma once

#include "text/FontFallback.h"

#include <vector>

// Itemisation: a paragraph cut into runs that each have one bidi level, one script and one face,
// which is what HarfBuzz shapes in one go.
namespace birdsText
{
struct TextRun
{
    int start = 0; // first code point, in logical order
    int length = 0;
    int level = 0;            // bidi embedding level; odd runs go right to left
    unsigned int script = 0;  // HarfBuzz script tag
    FontFace* face = nullptr; // null when no installed font has the characters
};

struct ItemisedText
{
    std::vector<juce::uint32> codePoints;
    std::vector<TextRun> runs; // logical order
    bool rightToLeft = false;  // the paragraph's resolved direction
};

// One paragraph (no line breaks) into runs.
ItemisedText itemise (const juce::String& paragraph, const Style& style);

// Indices into `runs` in the order they appear from left to right (Unicode rule L2 on runs).
std::vector<int> visualOrder (const std::vector<TextRun>& runs);

// True for characters that belong to the cluster of the character before them (marks, joiners,
// variation selectors): a text is never cut in front of one.
bool continuesCluster (juce::uint32 c);

// True for scripts whose letters join their neighbours (Arabic and its kin, Syriac, N'Ko, Mongolian)
// or hang from a line they share (the headstroke of Devanagari, Bengali, Gurmukhi and their kin,
// Tibetan): extra letter spacing would tear the joins or break the line, so it is never added inside
// such runs. Decided per run, by script: a Latin word inside a Hindi caption is still spaced.
bool isConnectedScript (unsigned int script);
} // namespace birdsText
