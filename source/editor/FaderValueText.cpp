#include "editor/BirdsEditor.h"

#include <cmath>

// The faders' value texts: times in milliseconds below a second and in seconds above, every
// other control in percent; typed text is read back the same way, with a decimal comma allowed.

namespace
{
constexpr double millisecondsPerSecond = 1000.0;
constexpr double percent = 100.0;
constexpr int secondsDecimals = 2;
} // namespace

juce::String BirdsEditor::formatValue (double value, bool isTime)
{
    if (! isTime)
        return juce::String (juce::roundToInt (value * percent)) + "%";
    if (value < 1.0)
        return juce::String (juce::roundToInt (value * millisecondsPerSecond)) + " ms";
    return juce::String (value, secondsDecimals) + " s";
}

double BirdsEditor::parseValue (const juce::String& text, bool isTime)
{
    const double number = text.replaceCharacter (',', '.').getDoubleValue();
    // Text such as "1e999" reads as infinity; a fader must never be handed that.
    if (! std::isfinite (number))
        return 0.0;
    if (! isTime)
        return number / percent;
    return text.containsIgnoreCase ("ms") ? number / millisecondsPerSecond : number;
}
