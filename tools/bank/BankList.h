#pragma once

// What a bank holds, from its catalogue and its entries' headers alone: no audio is decoded, so a
// bank of any size lists at once.

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace banktool
{
struct ListedEntry
{
    juce::String id, name, scientific;
    juce::StringArray credit; // attribution, license, source, modifications
    juce::int64 frames = 0;
    double sampleRate = 0.0;
    int bitsPerSample = 0;
};

// Every entry of the bank, or nothing when its catalogue or a header already shows the plug-in would
// load it empty.
std::optional<std::vector<ListedEntry>> listBank (const juce::File& bank);
} // namespace banktool
