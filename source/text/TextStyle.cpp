#include "text/TextStyle.h"

#include <cstring>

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

size_t Style::hash() const noexcept
{
    auto mix = [] (size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); };
    auto bits = [] (float f) {
        juce::uint32 b;
        std::memcpy (&b, &f, sizeof (b));
        return (size_t) b;
    };
    size_t h = bits (height);
    h = mix (h, bits (extraKerning));
    h = mix (h, bits (horizontalScale));
    h = mix (h, (size_t) bold | (size_t) italic << 1 | (size_t) family << 2 | (size_t) direction << 4);
    return mix (h, (size_t) language.hashCode64());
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
    if (name == juce::Font::getDefaultSerifFontName()
        || (name.containsIgnoreCase ("serif") && ! name.containsIgnoreCase ("sans")))
        s.family = Family::serif;
    return s;
}

juce::Font fontFromStyle (const Style& style)
{
    int flags = (style.bold ? juce::Font::bold : 0) | (style.italic ? juce::Font::italic : 0);
    juce::Font f (style.family == Family::serif ? juce::Font::getDefaultSerifFontName()
                                                : juce::Font::getDefaultSansSerifFontName(),
                  style.height, flags);
    f.setExtraKerningFactor (style.extraKerning);
    f.setHorizontalScale (style.horizontalScale);
    return f;
}
} // namespace birdsText
