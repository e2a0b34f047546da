// The built LV2 bundle loaded through the framework's LV2 hosting, side by side with the built VST3
// bundle: one instrument, whichever format the host speaks.

#include "PlayScore.h"
#include "PluginHost.h"
#include "engine/ParameterTable.h"
#include "engine/ParameterText.h"
#include "support/PitchMeasure.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using render::PluginFormat;
using render::PluginHost;
using Parameters = birdsEngine::ParameterTable;

constexpr double rate = 48000.0;
constexpr int block = 512;

struct BothFormats : testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    PluginHost lv2 { PluginFormat::lv2, juce::File (BIRDS_LV2_BUNDLE), rate, block };
    PluginHost vst3 { PluginFormat::vst3, juce::File (BIRDS_VST3_BUNDLE), rate, block };

    static juce::StringArray ids()
    {
        juce::StringArray all { Parameters::speciesId };
        for (const auto& d : Parameters::definitions)
            all.add (d.id);
        return all;
    }

    // A choice's label as the LV2 bundle writes it. The framework's LV2 hosting reads scale-point labels
    // byte by byte, so "Tucán" reaches it as "TucÃ¡n"; the bytes are the Turtle file's UTF-8 (the
    // lilv-utils test reads the file itself, as lilv hosts do).
    static juce::String choiceLabel (juce::AudioProcessorParameter& choice, float value)
    {
        const auto read = choice.getText (value, 100);
        juce::MemoryOutputStream bytes;
        for (const auto c : read)
        {
            if (c > 0xff)
                return read;
            bytes.writeByte ((char) c);
        }
        return juce::String::fromUTF8 ((const char*) bytes.getData(), (int) bytes.getDataSize());
    }

    static juce::AudioProcessorParameter& parameter (juce::AudioPluginInstance& plugin, PluginFormat format,
                                                     const juce::String& id)
    {
        auto* found = PluginHost::findParameter (plugin, format, id);
        if (found == nullptr)
            throw std::runtime_error (("no parameter " + id).toStdString());
        return *found;
    }

    // The left channel of `score` played through `plugin`.
    static std::vector<float> play (juce::AudioPluginInstance& plugin, const render::Score& score, double tail)
    {
        std::vector<float> left;
        render::playScore (plugin, score, rate, block, tail, [&] (const juce::AudioBuffer<float>& buffer, juce::int64) {
            const auto* l = buffer.getReadPointer (0);
            left.insert (left.end(), l, l + buffer.getNumSamples());
        });
        return left;
    }

    // Both channels, one after the other.
    static std::vector<float> playStereo (juce::AudioPluginInstance& plugin, const render::Score& score)
    {
        std::vector<float> frames;
        render::playScore (plugin, score, rate, block, 1.0, [&] (const juce::AudioBuffer<float>& buffer, juce::int64) {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                frames.insert (frames.end(), buffer.getReadPointer (c),
                               buffer.getReadPointer (c) + buffer.getNumSamples());
        });
        return frames;
    }
};
} // namespace

TEST_F (BothFormats, theLv2BundleDescribesTheSameInstrumentOfTheVendor)
{
    const auto& d = lv2.description();
    EXPECT_EQ (d.name, "Zorvel Birds");
    EXPECT_EQ (d.manufacturerName, "Plovek Company");
    EXPECT_EQ (d.pluginFormatName, "LV2");
    EXPECT_EQ (d.fileOrIdentifier, "https://plovek.com/plugins/zorvel-birds");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);

    auto& plugin = lv2.plugin();
    EXPECT_EQ (plugin.getName(), "Zorvel Birds");
    EXPECT_TRUE (plugin.acceptsMidi());
    EXPECT_FALSE (plugin.producesMidi());
    EXPECT_EQ (plugin.getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin.getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (plugin.hasEditor()) << "the editor is the LV2 bundle's UI";
}

TEST_F (BothFormats, everyParameterHasTheVst3sNameDefaultRangeAndChoices)
{
    for (const auto& id : ids())
    {
        SCOPED_TRACE (id);
        auto& a = parameter (lv2.plugin(), PluginFormat::lv2, id);
        auto& b = parameter (vst3.plugin(), PluginFormat::vst3, id);
        EXPECT_EQ (a.getName (100), b.getName (100));
        EXPECT_NEAR (a.getValue(), b.getValue(), 1.0e-6f) << "the default";
        EXPECT_NEAR (a.getDefaultValue(), b.getDefaultValue(), 1.0e-6f);
        EXPECT_EQ (a.getNumSteps(), b.getNumSteps());
        const Parameters::Definition* row = nullptr;
        for (const auto& d : Parameters::definitions)
            if (id == d.id)
                row = &d;
        for (const float v : { 0.0f, 0.5f, 1.0f })
        {
            if (row == nullptr)
            {
                EXPECT_NEAR (a.getText (v, 100).getFloatValue(), b.getText (v, 100).getFloatValue(), 1.0e-3f) << v;
                continue;
            }
            // The framework's LV2 client carries no value text, so LV2 hosts show the plain number;
            // VST3 hosts show the editor's text with its unit.
            const float plain = row->minimum + v * (row->maximum - row->minimum);
            EXPECT_NEAR (a.getText (v, 100).getFloatValue(), plain, 1.0e-3f) << v;
            EXPECT_EQ (b.getText (v, 100), birdsEngine::valueText (row->unit, plain, ',')) << v;
        }
    }
    // Names and choices as the Spanish-speaking hosts show them, accents intact.
    EXPECT_EQ (parameter (lv2.plugin(), PluginFormat::lv2, "voice").getName (100), juce::String::fromUTF8 ("Carácter"));
    EXPECT_EQ (parameter (lv2.plugin(), PluginFormat::lv2, "release").getName (100),
               juce::String::fromUTF8 ("Liberación"));
    auto& species = parameter (lv2.plugin(), PluginFormat::lv2, Parameters::speciesId);
    EXPECT_EQ (species.getNumSteps(), 65);
    EXPECT_EQ (choiceLabel (species, species.getValue()), juce::String::fromUTF8 ("Tucán grande"))
        << "the toucan is the default";
    auto& vst3Species = parameter (vst3.plugin(), PluginFormat::vst3, Parameters::speciesId);
    for (int i = 0; i < 65; ++i)
        EXPECT_EQ (choiceLabel (species, (float) i / 64.0f), vst3Species.getText ((float) i / 64.0f, 100)) << i;
    // The release's range, from 5 ms to 3 s.
    auto& release = parameter (lv2.plugin(), PluginFormat::lv2, "release");
    EXPECT_NEAR (release.getText (0.0f, 100).getFloatValue(), 0.005f, 1.0e-6f);
    EXPECT_NEAR (release.getText (1.0f, 100).getFloatValue(), 3.0f, 1.0e-6f);
}

TEST_F (BothFormats, note72SoundsAnOctaveAboveNote60ThroughTheLv2Bundle)
{
    lv2.selectSpecies ("bubo-bubo");
    double pitch[2] = {};
    const int notes[2] = { 60, 72 };
    for (int i = 0; i < 2; ++i)
    {
        pitch[i] = birdstest::medianPitch (play (lv2.plugin(), render::heldNote (notes[i], 100, 2.5), 0.5), rate);
        ASSERT_GT (pitch[i], 0.0) << "no voiced frames at note " << notes[i];
    }
    EXPECT_NEAR (pitch[1] / pitch[0], 2.0, 0.04) << pitch[0] << " Hz and " << pitch[1] << " Hz";
    // The eagle-owl's hoot at note 60, as through the VST3 bundle: around 300 to 330 Hz.
    EXPECT_NEAR (pitch[0], 315.0, 25.0);
}

TEST_F (BothFormats, savedStateRestoresIntoAFreshLv2Instance)
{
    lv2.selectSpecies ("cuculus-canorus");
    lv2.setParameter ("echo", 0.4f);
    lv2.setParameter ("release", 1.25f);
    render::settle (lv2.plugin(), rate, block);
    juce::MemoryBlock state;
    lv2.plugin().getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto fresh = lv2.another (rate, block);
    fresh->setStateInformation (state.getData(), (int) state.getSize());
    render::settle (*fresh, rate, block);
    for (const auto& id : ids())
        EXPECT_NEAR (parameter (*fresh, PluginFormat::lv2, id).getValue(),
                     parameter (lv2.plugin(), PluginFormat::lv2, id).getValue(), 1.0e-5f)
            << id;
    auto& species = parameter (*fresh, PluginFormat::lv2, Parameters::speciesId);
    EXPECT_EQ (choiceLabel (species, species.getValue()), juce::String::fromUTF8 ("Cuco común"));
}

TEST_F (BothFormats, vst3AndLv2RenderTheSamePhraseToTheSameSamples)
{
    for (auto* host : { &lv2, &vst3 })
    {
        host->selectSpecies ("dacelo-novaeguineae");
        host->setParameter ("space", 0.3f);
        host->setParameter ("echo", 0.25f);
        host->setParameter ("release", 1.25f);
        host->setParameter ("vibrato", 0.5f);
    }
    const auto phrase = render::demoPhrase (100);
    const auto fromLv2 = playStereo (lv2.plugin(), phrase);
    const auto fromVst3 = playStereo (vst3.plugin(), phrase);
    ASSERT_EQ (fromLv2.size(), fromVst3.size());
    float loudest = 0.0f;
    size_t differing = 0;
    for (size_t i = 0; i < fromLv2.size(); ++i)
    {
        loudest = std::max (loudest, std::abs (fromLv2[i]));
        differing += fromLv2[i] != fromVst3[i] ? 1 : 0;
    }
    EXPECT_GT (loudest, 0.05f) << "the phrase sounds";
    EXPECT_EQ (differing, 0u) << "of " << fromLv2.size() << " samples";
}

// A host that deactivates and activates the plug-in again (a stopped transport, a bypass, a new
// device) gets a plug-in as new: nothing of the echo before it sounds afterwards.
TEST_F (BothFormats, aPluginActivatedAgainHasForgottenItsEchoTail)
{
    for (auto* host : { &lv2, &vst3 })
    {
        SCOPED_TRACE (host == &lv2 ? "LV2" : "VST3");
        host->selectSpecies ("bubo-bubo");
        host->setParameter ("echo", 0.8f);
        host->setParameter ("feedback", 0.85f);
        host->setParameter ("space", 0.6f);
        auto& plugin = host->plugin();
        render::settle (plugin, rate, block);
        plugin.prepareToPlay (rate, block);
        juce::AudioBuffer<float> buffer (std::max (plugin.getTotalNumOutputChannels(), 2), block);
        juce::MidiBuffer none, noteOn, noteOff;
        noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), 0);
        noteOff.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        for (int i = 0; i < 50; ++i)
        {
            buffer.clear();
            plugin.processBlock (buffer, i == 0 ? noteOn : i == 40 ? noteOff : none);
        }
        ASSERT_GT (buffer.getMagnitude (0, block), 1.0e-3f) << "the echo rings on while the plug-in stays active";

        plugin.releaseResources();
        plugin.prepareToPlay (rate, block);
        float loudest = 0.0f;
        for (int i = 0; i < 20; ++i)
        {
            buffer.clear();
            plugin.processBlock (buffer, none);
            loudest = std::max (loudest, buffer.getMagnitude (0, block));
        }
        EXPECT_EQ (loudest, 0.0f);
        plugin.releaseResources();
    }
}
