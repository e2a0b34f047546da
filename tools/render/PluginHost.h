#pragma once

// Loading a Zorvel Birds bundle the way a host does, through the framework's VST3 or LV2 hosting,
// and addressing its parameters by the identifiers the plug-in defines.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace render
{
enum class PluginFormat
{
    vst3,
    lv2
};

class PluginHost
{
public:
    // Throws std::runtime_error when the bundle is missing or holds no loadable instrument.
    PluginHost (PluginFormat format, const juce::File& bundle, double sampleRate, int blockSize);
    ~PluginHost();

    juce::AudioPluginInstance& plugin() { return *instance; }
    const juce::PluginDescription& description() const { return chosen; }

    // Another instance of the same plug-in, made as the first was.
    std::unique_ptr<juce::AudioPluginInstance> another (double sampleRate, int blockSize);

    // Selects the species whose bank identifier is `id`; throws when the bundle's bank lacks it.
    void selectSpecies (const juce::String& id);

    // Sets a float parameter by identifier ("release", "echo", ...) to a value in its own range.
    void setParameter (const juce::String& id, float value);

    // The plug-in library inside the bundle, and the bank file it reads (may not exist).
    juce::File library() const;
    juce::File bankFile() const;

    // The parameter a host knows by the plug-in's identifier `id`, or none.
    static juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, PluginFormat format,
                                                         const juce::String& id);

private:
    // Sets `parameter` as a host's control does (normalised value).
    void set (juce::AudioProcessorParameter& parameter, float normalised);

    PluginFormat format;
    juce::File bundle;
    double rate;
    int blockSize;
    juce::AudioPluginFormatManager formats;
    juce::PluginDescription chosen;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// The bundle's name for a format ("Zorvel Birds.vst3") and where `cmake --install` puts it by default.
juce::String bundleName (PluginFormat format);
juce::File installedBundle (PluginFormat format);
} // namespace render
