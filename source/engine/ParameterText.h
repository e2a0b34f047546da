#pragma once

#include "engine/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace birdsEngine
{
// A parameter's value as text, the one format the editor's faders, the typed-value field and the
// host's automation lanes all show: times in milliseconds below a second ("45 ms") and in seconds
// with two decimals above ("1.50 s"), every other control in whole percent ("80%").
juce::String valueText (ParameterTable::Unit unit, double value, juce::juce_wchar decimalSeparator = '.');

// The value text stands for: a number with a decimal point or comma, then optionally its unit ("ms",
// "s" or "%", any case, spaces allowed). A time without a unit is in seconds, a percentage without
// one is in percent. Nothing for text that is not such a number, or not finite.
std::optional<double> valueFromText (ParameterTable::Unit unit, const juce::String& text);
} // namespace birdsEngine
