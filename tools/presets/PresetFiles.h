#pragma once

// The factory presets as each format's files, written from the one table of source/presets: LV2
// preset descriptions in the LV2 bundle, listed from its manifest, and VST3 .vstpreset files.

#include "presets/FactoryPresets.h"

#include <juce_core/juce_core.h>

namespace presetfiles
{
// The preset's LV2 URI and its Turtle description (the state a host hands the plug-in).
juce::String lv2Uri (const FactoryPresets::Preset& preset);
juce::String lv2Description (const FactoryPresets::Preset& preset);

// Writes presets/<key>.ttl into the LV2 bundle and lists every preset at the end of its
// manifest.ttl, replacing what an earlier run listed there. Throws std::runtime_error on failure.
void writeLv2Presets (const juce::File& bundle);

// The .vstpreset file's name: the preset's name, as hosts list it.
juce::String vst3FileName (const FactoryPresets::Preset& preset);

// Loads the VST3 bundle through the framework's VST3 hosting, for the instrument's class identifier,
// and writes one .vstpreset per preset into `folder` with the VST3 SDK's preset-file support.
// Throws std::runtime_error on failure.
void writeVst3Presets (const juce::File& bundle, const juce::File& folder);
} // namespace presetfiles
