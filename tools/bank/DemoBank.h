#pragma once

// The demo bank: every species' synthesised voice with honest credits, named in Argentine Spanish.

#include "BankWriter.h"

#include <functional>
#include <map>
#include <vector>

namespace banktool
{
namespace democredit
{
constexpr const char* attribution = "Zorvel Birds project";
constexpr const char* license = "CC0-1.0";
constexpr const char* source = "synthesised demo voice";
constexpr const char* modifications
    = "Not a field recording: synthesised from a recipe of the species' typical call or song";
} // namespace democredit

// The "es" label of every species in a species-name document ("taxa" array of objects with
// "scientific" and "labels"). Throws BankError when the file cannot be read or parsed.
std::map<juce::String, juce::String> readArgentineNames (const juce::File& document);

// The 65 demo recordings; a species without a label in `names` keeps its built-in name.
std::vector<BankRecording> demoRecordings (const std::map<juce::String, juce::String>& names,
                                           const std::function<void (int done, const juce::String& id)>& progress = {});

// WAV bit depth of the demo bank: the voices are peak-normalised to -3 dBFS, 16 bits are plenty.
constexpr int demoBits = 16;
} // namespace banktool
