#pragma once

// A processor over a three-bird test bank, with its language file in a folder of its own.

#include "support/TestBanks.h"

#include "language/BirdsLanguages.h"
#include "processor/BirdsProcessor.h"

#include <gtest/gtest.h>

namespace statetests
{
inline std::shared_ptr<const BirdBank> threeBirds (std::vector<juce::String> ids = {
                                                       "turdus-migratorius", "ramphastos-toco", "pavo-cristatus" })
{
    std::vector<testbanks::Entry> entries;
    for (const auto& id : ids)
        entries.push_back (testbanks::entry (id, testbanks::sine (2400, 660.0, 48000.0)));
    return testbanks::make (entries);
}

inline int languageIndexOf (const char* code)
{
    return BirdsLanguages::get().indexFor (code);
}

// Counts the host notifications a processor sends about state outside its parameters.
struct HostDisplayWatcher : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        ++calls;
        if (details.nonParameterStateChanged && ! details.latencyChanged && ! details.parameterInfoChanged
            && ! details.programChanged)
            ++nonParameterOnly;
    }
    int calls = 0;
    int nonParameterOnly = 0;
};

class StateTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
    juce::File folder = juce::File::createTempFile ("birds-state");
    juce::File languageFile
        = folder.getChildFile ("Plovek Company").getChildFile ("Zorvel Birds").getChildFile ("language.txt");

    void TearDown() override { folder.deleteRecursively(); }

    void writeLanguageFile (const juce::String& text)
    {
        ASSERT_TRUE (languageFile.getParentDirectory().createDirectory());
        ASSERT_TRUE (languageFile.replaceWithText (text, false, false, nullptr));
    }

    std::unique_ptr<BirdsProcessor> makeProcessor (std::shared_ptr<const BirdBank> bank = threeBirds())
    {
        return std::make_unique<BirdsProcessor> (languageFile, std::move (bank));
    }
};

inline void setValue (BirdsProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline float valueOf (BirdsProcessor& processor, const char* id)
{
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}

inline juce::MemoryBlock saved (BirdsProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restore (BirdsProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// A state in the host's wrapper, written by hand: root name, attributes and parameter values.
inline juce::MemoryBlock handMadeState (const juce::String& root, const juce::StringPairArray& attributes,
                                        const std::vector<std::pair<juce::String, double>>& values)
{
    juce::XmlElement xml (root);
    for (const auto& key : attributes.getAllKeys())
        xml.setAttribute (key, attributes[key]);
    for (const auto& [id, value] : values)
    {
        auto* param = xml.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}
} // namespace statetests
