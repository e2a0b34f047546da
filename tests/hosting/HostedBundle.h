#pragma once

// The built VST3 bundle, loaded the way a host loads it: through the framework's VST3 hosting.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace hostedbundle
{
// One hosted instance of the built bundle, made as a host makes it.
struct Hosted : testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::AudioPluginFormatManager formats;
    juce::PluginDescription description;

    void SetUp() override
    {
        formats.addFormat (new juce::VST3PluginFormat());
        juce::OwnedArray<juce::PluginDescription> found;
        formats.getFormat (0)->findAllTypesForFile (found, BIRDS_VST3_BUNDLE);
        ASSERT_EQ (found.size(), 1) << "no plug-in class in " << BIRDS_VST3_BUNDLE;
        description = *found[0];
    }

    std::unique_ptr<juce::AudioPluginInstance> instance()
    {
        juce::String error;
        auto plugin = formats.createPluginInstance (description, 48000.0, 512, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    // The plug-in's own parameters, without what the VST3 wrapper adds for the host: the MIDI
    // controller emulation and the bypass switch every VST3 host expects.
    static juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
    {
        juce::Array<juce::AudioProcessorParameter*> own;
        for (auto* p : plugin.getParameters())
            if (! p->getName (100).startsWith ("MIDI CC") && p->getName (100) != "Bypass")
                own.add (p);
        return own;
    }
};
} // namespace hostedbundle
