#pragma once

#include "presets/FactoryPresets.h"

#include <juce_core/juce_core.h>

// A factory preset as the saved state a host hands the instrument: the thirteen controls at the
// preset's values, in a state of the current version marked as a factory preset, in the binary
// wrapper the instrument's own states have.
namespace PresetState
{
juce::XmlElement factoryXml (const FactoryPresets::Preset& preset);
juce::MemoryBlock factoryState (const FactoryPresets::Preset& preset);
} // namespace PresetState
