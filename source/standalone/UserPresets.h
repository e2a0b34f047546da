#pragma once

#include "presets/FactoryPresets.h"
#include "processor/BirdsProcessor.h"

// The Standalone app's presets: the factory presets of the table, and the user's own, kept as VST3
// preset files in the user's VST3 preset folder, where VST3 hosts look for them too. A user preset
// holds the sound and the bird; the language stays the user's.
namespace UserPresets
{
// ~/.vst3/presets/Plovek Company/Zorvel Birds/
juce::File folder();

// The presets in the folder that are the user's own: every .vstpreset there but the factory
// presets' own files, by name.
juce::Array<juce::File> list();

// The file a preset named `name` is saved as, in the folder; the name is made a file name.
juce::File fileFor (const juce::String& name);

// The instrument's state as a user preset: the whole state, marked as a user preset, without the language.
juce::MemoryBlock state (BirdsProcessor& processor);

// Writes the instrument's state to `file` as a .vstpreset; false when it cannot be written.
bool save (BirdsProcessor& processor, const juce::File& file);
// Loads a .vstpreset into the instrument; false when the file is not a preset of the instrument.
bool open (BirdsProcessor& processor, const juce::File& file);
// Sets the factory preset's sound; the bird stays.
void apply (BirdsProcessor& processor, const FactoryPresets::Preset& preset);
} // namespace UserPresets
