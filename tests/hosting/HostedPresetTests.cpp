// The factory presets as hosts load them: each LV2 preset through the framework's LV2 hosting (lilv
// reads the bundle's preset descriptions, and the host applies one as it applies a program), each
// .vstpreset through the framework's VST3 hosting and its preset-file support. Every preset must set
// the thirteen controls to the table's values, keep the bird the user chose, and sound: a phrase it
// plays is not silent and differs from the default's.

#include "PlayScore.h"
#include "PluginHost.h"
#include "PresetFiles.h"
#include "engine/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using render::PluginFormat;
using render::PluginHost;
using Table = birdsEngine::ParameterTable;

constexpr double rate = 48000.0;
constexpr int block = 512;
// Not the default bird, so that a preset that changed it would show.
constexpr const char* bird = "turdus-migratorius";

std::vector<float> phrase (juce::AudioPluginInstance& plugin)
{
    std::vector<float> frames;
    render::playScore (plugin, render::demoPhrase (100), rate, block, 1.0,
                       [&] (const juce::AudioBuffer<float>& buffer, juce::int64) {
                           for (int c = 0; c < buffer.getNumChannels(); ++c)
                               frames.insert (frames.end(), buffer.getReadPointer (c),
                                              buffer.getReadPointer (c) + buffer.getNumSamples());
                       });
    return frames;
}

float peak (const std::vector<float>& frames)
{
    float top = 0.0f;
    for (const float x : frames)
        top = std::max (top, std::abs (x));
    return top;
}

// The loudest difference between two renders, sample for sample.
float difference (const std::vector<float>& a, const std::vector<float>& b)
{
    float top = a.size() == b.size() ? 0.0f : 1.0f;
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        top = std::max (top, std::abs (a[i] - b[i]));
    return top;
}

// The plug-in's own saved state, as the framework's LV2 hosting saves it: a Turtle description whose
// one state property is the plug-in's state, encoded as the framework's LV2 client writes it.
std::unique_ptr<juce::XmlElement> lv2PluginState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock saved;
    plugin.getStateInformation (saved);
    const auto text = saved.toString();
    const auto property = juce::String (BIRDS_LV2_URI) + ":StateString> \"";
    const int start = text.indexOf (property);
    if (start < 0)
        return nullptr;
    const auto encoded = text.substring (start + property.length()).upToFirstOccurrenceOf ("\"", false, false);
    juce::MemoryBlock state;
    if (! state.fromBase64Encoding (encoded))
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
}

struct FactoryPresetsHosted : testing::TestWithParam<PluginFormat>
{
    juce::ScopedJuceInitialiser_GUI gui;
    PluginHost host { GetParam(), juce::File (GetParam() == PluginFormat::lv2 ? BIRDS_LV2_BUNDLE : BIRDS_VST3_BUNDLE),
                      rate, block };

    // Each control's value as the plug-in holds it, normalised as hosts see it, and the bird it plays.
    // The framework's VST3 hosting mirrors every parameter. Its LV2 hosting updates its copies after a
    // preset only in part (a control the preset returns to its default kept its earlier value there,
    // while the plug-in played the preset's sound), so for LV2 the plug-in's own saved state is read.
    struct Held
    {
        std::array<float, Table::parameterCount> values {};
        juce::String bird;
    };

    Held held()
    {
        Held result;
        result.values.fill (-1.0f);
        auto& plugin = host.plugin();
        if (GetParam() == PluginFormat::vst3)
        {
            for (size_t row = 0; row < result.values.size(); ++row)
                result.values[row] = PluginHost::findParameter (plugin, GetParam(), Table::definitions[row].id)
                                         ->getValue();
            result.bird = juce::String (PluginHost::findParameter (plugin, GetParam(), Table::speciesId)->getValue());
            return result;
        }
        const auto xml = lv2PluginState (plugin);
        if (xml == nullptr)
            return result;
        for (size_t row = 0; row < result.values.size(); ++row)
            if (const auto* param = xml->getChildByAttribute ("id", Table::definitions[row].id))
            {
                const auto& definition = Table::definitions[row];
                result.values[row] = ((float) param->getDoubleAttribute ("value") - definition.minimum)
                                     / (definition.maximum - definition.minimum);
            }
        result.bird = xml->getStringAttribute ("birdID");
        return result;
    }

    // Loads the preset as the format's hosts do.
    void load (const FactoryPresets::Preset& preset)
    {
        auto& plugin = host.plugin();
        if (GetParam() == PluginFormat::lv2)
        {
            const auto name = juce::String::fromUTF8 (preset.name);
            int program = -1;
            for (int i = 0; i < plugin.getNumPrograms(); ++i)
                if (plugin.getProgramName (i) == name)
                    program = i;
            ASSERT_GE (program, 0) << "the LV2 host lists no preset " << preset.key;
            plugin.setCurrentProgram (program);
            return;
        }
        juce::MemoryBlock file;
        ASSERT_TRUE (
            juce::File (BIRDS_VST3_PRESETS).getChildFile (presetfiles::vst3FileName (preset)).loadFileAsData (file))
            << preset.key;
        struct Visitor : juce::ExtensionsVisitor
        {
            explicit Visitor (const juce::MemoryBlock& data) : data (data) {}
            void visitVST3Client (const VST3Client& client) override { loaded = client.setPreset (data); }
            const juce::MemoryBlock& data;
            bool loaded = false;
        } visitor (file);
        plugin.getExtensions (visitor);
        ASSERT_TRUE (visitor.loaded) << preset.key;
    }
};

TEST_P (FactoryPresetsHosted, everyPresetSetsTheTableValuesKeepsTheBirdAndSoundsUnlikeTheDefault)
{
    host.selectSpecies (bird);
    const auto defaults = phrase (host.plugin());
    const auto before = held().bird;
    ASSERT_GT (peak (defaults), 0.01f);
    ASSERT_FALSE (before.isEmpty());

    for (const auto& preset : FactoryPresets::all())
    {
        load (preset);
        const auto played = phrase (host.plugin()); // an LV2 plug-in's values reach its host through a block
        const auto now = held();
        const auto values = preset.values();
        for (size_t row = 0; row < values.size(); ++row)
        {
            const auto& definition = Table::definitions[row];
            const float expected = (values[row] - definition.minimum) / (definition.maximum - definition.minimum);
            EXPECT_NEAR (now.values[row], expected, 1.0e-5f) << preset.key << ": " << definition.id;
        }
        EXPECT_EQ (now.bird, before) << preset.key << " changed the bird";
        EXPECT_GT (peak (played), 0.01f) << preset.key;
        EXPECT_GT (difference (played, defaults), 0.01f) << preset.key << " sounds as the default does";
    }
}

INSTANTIATE_TEST_SUITE_P (BothFormats, FactoryPresetsHosted, testing::Values (PluginFormat::lv2, PluginFormat::vst3),
                          [] (const auto& info) { return info.param == PluginFormat::lv2 ? "lv2" : "vst3"; });
} // namespace
