#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <unordered_map>

struct hb_font_t;

// One font file face (a .ttf, or one face of a .ttc collection) opened for shaping with HarfBuzz
// and for outlines with FreeType. Metrics are fractions of the em so that callers scale them to
// any pixel size.
//
// Threads: opening and the coverage queries are safe anywhere; the outline cache is used on the
// message thread only (the editor's painting), like every cache of the text layer.
namespace birdsText
{
class FontFace
{
public:
    // Returns nullptr when the file cannot be read as a font.
    static std::unique_ptr<FontFace> open (const juce::String& file, int index, const juce::String& family);
    ~FontFace();

    const juce::String& family() const { return familyName; }
    const juce::String& file() const { return fileName; }
    int index() const { return faceIndex; }

    hb_font_t* shapingFont() const { return hbFont; } // scaled to one unit per font unit
    int unitsPerEm() const { return upem; }
    float ascent() const { return ascentEm; }   // above the baseline, in ems
    float descent() const { return descentEm; } // below the baseline, in ems (positive)

    // Size normalisation: faces whose letters look larger or smaller than the primary family's at
    // the same em are drawn at this multiple of the common em size.
    float sizeFactor() const { return normalisation; }
    void setSizeFactor (float factor) { normalisation = factor; }

    bool covers (juce::juce_wchar c) const;

    // The glyph's outline in ems, y growing downwards, origin on the baseline. Cached.
    const juce::Path& outline (unsigned int glyph);
    void clearOutlines() { outlines.clear(); }

private:
    FontFace() = default;

    struct FreeTypeHandles;
    std::unique_ptr<FreeTypeHandles> ft;
    hb_font_t* hbFont = nullptr;
    juce::String familyName, fileName;
    int faceIndex = 0;
    int upem = 1000;
    float ascentEm = 0.8f, descentEm = 0.2f, normalisation = 1.0f;
    std::unordered_map<unsigned int, juce::Path> outlines;
};
} // namespace birdsText
