#include "EditorParts.h"

#include "editor/EditorProbe.h"

namespace editorparts
{
namespace
{
// A colour the window never uses, so that a frame never reads as part of the interface.
const juce::Colour frameColour { 0xff3fd0ff };
const juce::Colour badgeText { 0xff10141a };
constexpr float frameThickness = 2.0f;
constexpr float frameCorner = 5.0f;
constexpr float frameOutset = 2.0f;
constexpr float badgeDiameter = 22.0f;
constexpr float badgeTextHeight = 14.0f;
constexpr int cutMargin = 4;

juce::Rectangle<int> boundsOf (BirdsEditor& editor, const char* id)
{
    if (auto* part = editor.findChildWithID (id))
        return part->getBoundsInParent();
    return {};
}
} // namespace

std::vector<Part> partsOf (BirdsEditor& editor)
{
    const auto& sections = BirdsEditorProbe::sectionAreas (editor);
    const auto header = boundsOf (editor, "brand-studio")
                            .getUnion (boundsOf (editor, "brand-virtanello"))
                            .getUnion (boundsOf (editor, "product-title"));
    const auto species = boundsOf (editor, "species-label")
                             .getUnion (boundsOf (editor, "species"))
                             .getUnion (boundsOf (editor, "scientific"));
    const auto language = boundsOf (editor, "language-label").getUnion (boundsOf (editor, "language"));
    const auto pad = boundsOf (editor, "xy");
    const auto listen = boundsOf (editor, "preview");
    return {
        { "header", header, false },
        { "species", species, false },
        { "language", language, false },
        { "bird", BirdsEditorProbe::scene (editor).getBoundsInParent(), false },
        { "pad", pad, true },
        { "listen", listen, false },
        { "voice", sections[0], true },
        { "envelope", sections[1], true },
        { "effects", sections[2], true },
        { "output", sections[3], true },
        { "keyboard", boundsOf (editor, "midi-keyboard"), false },
    };
}

juce::Image withCallouts (const juce::Image& picture, const std::vector<Part>& parts)
{
    auto marked = picture.createCopy();
    juce::Graphics g (marked);
    const juce::Font font (badgeTextHeight, juce::Font::bold);
    for (size_t i = 0; i < parts.size(); ++i)
    {
        // Just outside the part, so that the frame hides none of it.
        const auto area = parts[i].area.toFloat().expanded (frameOutset);
        g.setColour (frameColour);
        g.drawRoundedRectangle (area, frameCorner, frameThickness);

        // The number sits on the middle of the frame's top edge, where the parts hold no text.
        const auto badge = juce::Rectangle<float> (badgeDiameter, badgeDiameter)
                               .withCentre ({ area.getCentreX(), area.getY() });
        g.setColour (frameColour);
        g.fillEllipse (badge);
        g.setColour (badgeText);
        g.setFont (font);
        g.drawText (juce::String ((int) i + 1), badge, juce::Justification::centred, false);
    }
    return marked;
}

juce::Image cutOut (const juce::Image& picture, const Part& part)
{
    const auto area = part.area.expanded (cutMargin);
    return picture.getClippedImage (area.getIntersection (picture.getBounds())).createCopy();
}
} // namespace editorparts
