#pragma once

// Loading the Zorvel Birds VST3 bundle the way a host does (JUCE's VST3 hosting), and addressing
// its parameters by the identifiers the plug-in defines.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace render
{
class PluginHost
{
public:
    // Throws std::runtime_error when the bundle is missing or holds no loadable instrument.
    PluginHost (const juce::File& bundle, double sampleRate, int blockSize);
    ~PluginHost();

    juce::AudioPluginInstance& plugin() { return *instance; }

    // Selects the species whose bank identifier is `id`; throws when the bundle's bank lacks it.
    void selectSpecies (const juce::String& id);

    // Sets a float parameter by identifier ("release", "echo", ...) to a value in its own range.
    void setParameter (const juce::String& id, float value);

    // The bank file the plug-in in this bundle reads (may not exist).
    juce::File bankFile() const;

private:
    juce::AudioProcessorParameter* findParameter (const juce::String& id) const;

    juce::File bundle;
    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace render
