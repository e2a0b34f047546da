#include "text/TextStyle.h"

namespace birdsText
{
Style Style::withHeight (float newHeight) const
{
    auto s = *this;
    s.height = newHeight;
    return s;
}

Style Style::withBold (bool shouldBeBold) const
{
    auto s = *this;
    s.bold = shouldBeBold;
    return s;
}

Style Style::withExtraKerning (float factor) const
{
    auto s = *this;
    s.extraKerning = factor;
    return s;
}

Style Style::withHorizontalScale (float scale) const
{
    auto s = *this;
    s.horizontalScale = scale;
    return s;
}

Style Style::withDirection (Direction newDirection) const
{
    auto s = *this;
    s.direction = newDirection;
    return s;
}

Style Style::withLanguage (const juce::String& route) const
{
    auto s = *this;
    s.language = route;
    return s;
}

bool Style::operator== (const Style& other) const
{
    return height == other.height && bold == other.bold && italic == other.italic && family == other.family
        && extraKerning == other.extraKerning && horizontalScale == other.horizontalScale
        && direction == other.direction && language == other.language;
}

juce::String Style::key() const
{
    juce::String k;
    k.preallocateBytes (48);
    k << height << (bold ? 'b' : 'r') << (italic ? 'i' : 'u') << (family == Family::serif ? 's' : 'n') << '|'
      << extraKerning << '|' << horizontalScale << '|' << (int) direction << '|' << language;
    return k;
}

Style sans (float height, bool bold)
{
    Style s;
    s.height = height;
    s.bold = bold;
    return s;
}

Style serifItalic (float height)
{
    Style s;
    s.height = height;
    s.italic = true;
    s.family = Family::serif;
    return s;
}

Style styleFromFont (const juce::Font& font)
{
    Style s;
    s.height = font.getHeight();
    s.bold = font.isBold();
    s.italic = font.isItalic();
    s.extraKerning = font.getExtraKerningFactor();
    s.horizontalScale = font.getHorizontalScale();
    auto name = font.getTypefaceName();
    if (name == juce::Font::getDefaultSerifFontName() || (name.containsIgnoreCase ("serif") && ! name.containsIgnoreCase ("sans")))
        s.family = Family::serif;
    return s;
}

juce::Font fontFromStyle (const Style& style)
{
    int flags = (style.bold ? juce::Font::bold : 0) | (style.italic ? juce::Font::italic : 0);
    juce::Font f (style.family == Family::serif ? juce::Font::getDefaultSerifFontName() : juce::Font::getDefaultSansSerifFontName(),
                  style.height, flags);
    f.setExtraKerningFactor (style.extraKerning);
    f.setHorizontalScale (style.horizontalScale);
    return f;
}
} // namespace birdsText
