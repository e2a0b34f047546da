#include "engine/ParameterText.h"

#include <cmath>

namespace birdsEngine
{
namespace
{
constexpr double millisecondsPerSecond = 1000.0;
constexpr double percent = 100.0;
constexpr int secondsDecimals = 2;

bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

// The length of the plain decimal number that `text` starts with (sign, digits, one point, an
// exponent), or 0 when it starts with none.
int numberLength (const juce::String& text)
{
    int i = 0;
    const int n = text.length();
    if (i < n && (text[i] == '-' || text[i] == '+'))
        ++i;
    int digits = 0;
    while (i < n && isDigit (text[i]))
        ++i, ++digits;
    if (i < n && text[i] == '.')
    {
        ++i;
        while (i < n && isDigit (text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E'))
    {
        int j = i + 1;
        if (j < n && (text[j] == '-' || text[j] == '+'))
            ++j;
        if (j < n && isDigit (text[j]))
        {
            while (j < n && isDigit (text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}
} // namespace

juce::String valueText (ParameterTable::Unit unit, double value, juce::juce_wchar decimalSeparator)
{
    if (unit == ParameterTable::Unit::percent)
        return juce::String (juce::roundToInt (value * percent)) + "%";
    if (value < 1.0)
        return juce::String (juce::roundToInt (value * millisecondsPerSecond)) + " ms";
    return juce::String (value, secondsDecimals).replaceCharacter ('.', decimalSeparator) + " s";
}

std::optional<double> valueFromText (ParameterTable::Unit unit, const juce::String& text)
{
    const auto plain = text.trim().replaceCharacter (',', '.');
    const int length = numberLength (plain);
    if (length == 0)
        return {};
    const double number = plain.substring (0, length).getDoubleValue();
    // Text such as "1e999" reads as infinity; a control must never be handed that.
    if (! std::isfinite (number))
        return {};

    const auto suffix = plain.substring (length).trim().toLowerCase();
    if (unit == ParameterTable::Unit::percent)
    {
        if (suffix.isEmpty() || suffix == "%")
            return number / percent;
        return {};
    }
    if (suffix == "ms")
        return number / millisecondsPerSecond;
    if (suffix.isEmpty() || suffix == "s")
        return number;
    return {};
}
} // namespace birdsEngine
