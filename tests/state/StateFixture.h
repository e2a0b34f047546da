#pragma once

// A processor over a three-bird test bank, with its language file in a folder of its own.

#include "support/NotePlaying.h"
#include "support/TestBanks.h"

#include "language/BirdsLanguages.h"
#include "processor/BirdsProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

inline const char* const floatIds[] = { "gain",  "tone",    "drive", "echo",     "space",  "vowel",  "voice",
                                        "glide", "vibrato", "time",  "feedback", "attack", "release" };

// Values inside every range and away from every default.
inline void setDistinctValues (BirdsProcessor& processor)
{
    setValue (processor, "species", 2.0f);
    const float values[] = { 0.31f, 0.62f, 0.27f, 0.44f, 0.19f, 0.71f, 0.13f, 1.3f, 0.57f, 0.9f, 0.66f, 0.35f, 1.7f };
    for (size_t i = 0; i < std::size (floatIds); ++i)
        setValue (processor, floatIds[i], values[i]);
}

inline void expectSameParameters (BirdsProcessor& expected, BirdsProcessor& actual)
{
    EXPECT_EQ (valueOf (actual, "species"), valueOf (expected, "species"));
    for (const char* id : floatIds)
        EXPECT_NEAR (valueOf (actual, id), valueOf (expected, id), 1.0e-6f) << id;
}

// Plays a note for a quarter of a second at 48 kHz and returns the loudest sample (see playedPeak).
inline float playNote (BirdsProcessor& processor)
{
    return playedPeak (processor, 128, 94);
}

// The XML text of a state, as bytes: the byte-level cases damage it by hand.
inline std::string xmlTextOf (const juce::MemoryBlock& state)
{
    const auto length = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (state.getData(), 4));
    return std::string (static_cast<const char*> (state.getData()) + 8, length);
}

// Text in the header copyXmlToBinary writes: "VC2!", the declared length, the text and a NUL.
inline juce::MemoryBlock wrapped (const std::string& text, juce::uint32 declaredLength)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) declaredLength);
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock wrapped (const std::string& text)
{
    return wrapped (text, (juce::uint32) text.size());
}

// A state in the host's wrapper, written by hand: root name, attributes and PARAM values as text.
inline juce::MemoryBlock handMadeTextState (const juce::String& root, const juce::StringPairArray& attributes,
                                            const std::vector<std::pair<juce::String, juce::String>>& values)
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

// The same with numbers, written as the parameter tree writes them.
inline juce::MemoryBlock handMadeState (const juce::String& root, const juce::StringPairArray& attributes,
                                        const std::vector<std::pair<juce::String, double>>& values)
{
    std::vector<std::pair<juce::String, juce::String>> texts;
    for (const auto& [id, value] : values)
        texts.emplace_back (id, juce::var (value).toString());
    return handMadeTextState (root, attributes, texts);
}
} // namespace statetests
