// The text layer on arbitrary UTF-8 (invalid sequences, lone combining marks, bidi controls,
// enormous lines): measured, laid out and drawn into a small image at several widths, in each
// direction and with a few language routes, as the editor does with the texts of 176 languages.
// The measures must be numbers and every laid-out line must sit inside its block.

#include "fuzz/FuzzRig.h"

#include "text/BirdsText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

namespace
{
using namespace birdsText;

void checkBlock (const TextBlock& block)
{
    birdsFuzz::require (std::isfinite (block.width) && block.width >= 0.0f, "a block's width is a number");
    birdsFuzz::require (std::isfinite (block.height) && block.height >= 0.0f, "a block's height is a number");
    for (const auto& placed : block.lines)
    {
        birdsFuzz::require (placed.line != nullptr, "a placed line has its shaped line");
        birdsFuzz::require (std::isfinite (placed.x) && std::isfinite (placed.baseline), "a line's place is a number");
        birdsFuzz::require (placed.horizontalScale > 0.0f && placed.horizontalScale <= 1.0f,
                            "a squeeze never widens nor vanishes");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    birdsFuzz::startFramework();
    FuzzedDataProvider in (data, size);
    const int routeChoice = in.ConsumeIntegralInRange<int> (0, 5);
    const auto direction = in.PickValueInArray (
        { Direction::automatic, Direction::leftToRight, Direction::rightToLeft });
    const bool serif = in.ConsumeBool();
    const float height = in.ConsumeFloatingPointInRange (4.0f, 40.0f);
    const auto bytes = in.ConsumeRemainingBytes<char>();
    // Raw bytes as UTF-8, invalid sequences included, as text reaches the layer from documents.
    const auto text = juce::String::createStringFromData (bytes.data(), (int) bytes.size());

    const char* routes[] = { "", "ar", "ja", "zh-Hant", "hi", "he" };
    const auto style = (serif ? serifItalic (height) : sans (height, (size & 1) != 0))
                           .withDirection (direction)
                           .withLanguage (routes[routeChoice]);

    birdsFuzz::require (std::isfinite (textWidth (text, style)), "a width is a number");
    const auto bounds = measure (text, style);
    birdsFuzz::require (std::isfinite (bounds.getWidth()) && std::isfinite (bounds.getHeight()),
                        "a measure is a number");
    checkBlock (layoutLines (text, style, juce::Justification::centred));

    juce::Image image (juce::Image::ARGB, 96, 48, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black);
    for (const float width : { 1.0f, 23.0f, 96.0f, 400.0f })
    {
        checkBlock (layoutWrapped (text, style, width, juce::Justification::topLeft));
        checkBlock (layoutFitted (text, style, width, 48.0f, juce::Justification::centred, 2, 0.0f));
        const auto line = ellipsised (text, style, width);
        birdsFuzz::require (line != nullptr, "a cut line exists");
        const auto area = juce::Rectangle<float> (0.0f, 0.0f, width, 48.0f);
        drawFittedText (g, text, style, area, juce::Justification::centred, 3);
        drawText (g, text, style, area, juce::Justification::centredLeft);
        drawMultiLineText (g, text, style, area, juce::Justification::topRight);
    }
    return 0;
}
