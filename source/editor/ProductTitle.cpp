#include "editor/ProductTitle.h"

#include "editor/Palette.h"
#include "text/BirdsText.h"

#include <BirdsData.h>

namespace
{
const char* const brandLine = "VIRTANELLO ZORVEL";
constexpr float brandHeight = 12.0f;
constexpr float brandKerning = 0.08f;
constexpr float brandRowHeight = 15.0f;
constexpr float brandGap = 2.0f;      // between the brand line and the words
constexpr float bottomReserve = 2.0f; // below the words

const char* const firstWord = "Zorvel";
constexpr float firstWordHeight = 63.0f;
constexpr float firstWordKerning = -0.038f;
const char* const secondWord = "Birds";
constexpr float secondWordHeight = 65.0f;
constexpr float wordGap = 11.0f;

// The embedded display face, registered once and kept until the module is unloaded. JUCE's own
// outlines serve: the face's only shaping for these five Latin letters is one GPOS kerning pair
// (0.6 px at 65 px), which is not worth a second way of loading faces into the text layer.
juce::Typeface::Ptr productFace()
{
    static const juce::Typeface::Ptr face = juce::Typeface::createSystemTypefaceFor (
        BirdsData::BarlowCondensedBlack_ttf, (size_t) BirdsData::BarlowCondensedBlack_ttfSize);
    return face;
}

// The bold serif of the text layer's serif family.
birdsText::Style firstWordStyle()
{
    auto style = birdsText::sans (firstWordHeight, true).withExtraKerning (firstWordKerning);
    style.family = birdsText::Family::serif;
    return style;
}

juce::Font secondWordFont()
{
    auto face = productFace();
    juce::Font font = face != nullptr ? juce::Font (face)
                                      : juce::Font (juce::Font::getDefaultSansSerifFontName(), 1.0f, juce::Font::bold);
    return font.withHeight (secondWordHeight);
}
} // namespace

void BirdsProductTitle::paint (juce::Graphics& g)
{
    auto b = getLocalBounds().toFloat();
    auto brandRow = juce::jmin (b.getHeight(), brandRowHeight);

    g.setColour (palette::muted);
    birdsText::drawText (g, brandLine, birdsText::sans (brandHeight, true).withExtraKerning (brandKerning),
                         b.withHeight (brandRow), juce::Justification::centredLeft, true);

    // Both words on one baseline at y = 0; their line boxes are what is fitted.
    auto first = birdsText::shapedLine (firstWord, firstWordStyle());
    juce::Rectangle<float> firstBox (0.0f, -first->ascent, first->width, first->height());

    juce::GlyphArrangement second;
    second.addLineOfText (secondWordFont(), secondWord, firstBox.getRight() + wordGap, 0.0f);
    auto words = firstBox.getUnion (second.getBoundingBox (0, -1, true));

    juce::Rectangle<float> target (b.getX(), b.getY() + brandRow + brandGap, juce::jmax (b.getWidth(), 0.0f),
                                   juce::jmax (b.getHeight() - brandRow - brandGap - bottomReserve, 0.0f));
    if (words.isEmpty() || target.isEmpty())
        return;

    auto placement = juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid
                                               | juce::RectanglePlacement::onlyReduceInSize);
    auto transform = placement.getTransformToFit (words, target);

    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (transform);
    g.setColour (palette::ink);
    birdsText::drawLine (g, *first, 0.0f, 0.0f);
    g.setColour (palette::accent);
    second.draw (g);
}
