#pragma once

#include <juce_graphics/juce_graphics.h>

// The style value every text of the editor is drawn with: the size, weight and family of the
// text, its spacing and the direction its paragraph runs in. It is a plain value, cheap to copy
// and compare; the text layer turns it into fonts, fallbacks and shaping settings.
namespace birdsText
{
enum class Direction
{
    automatic, // from the first strong letter of the text (Unicode rules P2/P3)
    leftToRight,
    rightToLeft // forced for right-to-left interface languages, so mixed texts read from the right
};

enum class Family
{
    sans,
    serif
};

struct Style
{
    float height = 15.0f; // line height in pixels: ascent plus descent, as juce::Font counts it
    bool bold = false;
    bool italic = false;
    Family family = Family::sans;
    float extraKerning = 0.0f; // fraction of the height added after every character
    float horizontalScale = 1.0f;
    Direction direction = Direction::automatic;
    juce::String language; // language route or tag ("ja", "zh-Hant" …): picks regional faces and shaping rules

    Style withHeight (float newHeight) const;
    Style withBold (bool shouldBeBold) const;
    Style withExtraKerning (float factor) const;
    Style withHorizontalScale (float scale) const;
    Style withDirection (Direction newDirection) const;
    Style withLanguage (const juce::String& route) const;

    bool operator== (const Style& other) const;
    bool operator!= (const Style& other) const { return ! operator== (other); }

    // Part of the cache keys.
    size_t hash() const noexcept;
};

// The editor's interface font: the default sans-serif family with fallbacks for every script.
Style sans (float height, bool bold);

// Scientific names: an italic serif.
Style serifItalic (float height);

// JUCE components carry juce::Font; these two keep size, weight, slant, family and spacing across.
Style styleFromFont (const juce::Font& font);
juce::Font fontFromStyle (const Style& style);
} // namespace birdsText
