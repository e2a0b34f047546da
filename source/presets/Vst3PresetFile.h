#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The instrument's state as a VST3 preset file (.vstpreset), written and read with the VST3 SDK's
// preset-file support: the instrument's class identifier, and the state as the component's state.
namespace Vst3PresetFile
{
// The class identifier a .vstpreset of the instrument names, as 32 hexadecimal digits: the one the
// framework's VST3 client gives the instrument's component.
juce::String classId();

// A .vstpreset holding `state` (what the instrument's getStateInformation writes, or a preset's state).
juce::MemoryBlock write (const juce::MemoryBlock& state);

// The state inside a .vstpreset of the instrument; nothing when the data is no preset file or names
// another class.
std::optional<juce::MemoryBlock> read (const juce::MemoryBlock& file);
} // namespace Vst3PresetFile
