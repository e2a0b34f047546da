#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// An LV2 host learns the species list from the bundle's description (dsp.ttl), written when the bank
// was put in place. A bank changed after that is played by position with the old list's names: the
// host shows one bird and the plug-in plays another. This reads the list back to tell.
namespace lv2description
{
inline constexpr const char* fileName = "dsp.ttl";

// The species labels the description lists, in order; nothing when the bundle has no description or
// it lists no species.
std::optional<juce::StringArray> describedSpecies (const juce::File& bundle);

// What is wrong between the description and the bank's names ("" when they agree, or when there is
// no description to compare), in a sentence that says what to do.
juce::String mismatch (const juce::File& bundle, const juce::StringArray& bankNames);
} // namespace lv2description
