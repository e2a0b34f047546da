#include "HostedBundle.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <cmath>

using hostedbundle::Hosted;

namespace
{
// The program list as a VST3 host or validator reads it: through the unit-info interface of the
// component itself, beneath the framework's hosting, which names no program of a one-program plug-in.
struct ProgramList
{
    int lists = 0;
    int programs = 0;
    juce::String firstName;
};

ProgramList programListOf (juce::AudioPluginInstance& plugin)
{
    struct Reader : juce::ExtensionsVisitor
    {
        ProgramList found;

        void visitVST3Client (const VST3Client& client) override
        {
            Steinberg::FUnknownPtr<Steinberg::Vst::IUnitInfo> units (client.getIComponentPtr());
            if (units == nullptr)
                return;
            found.lists = units->getProgramListCount();
            Steinberg::Vst::ProgramListInfo list {};
            if (found.lists < 1 || units->getProgramListInfo (0, list) != Steinberg::kResultTrue)
                return;
            found.programs = list.programCount;
            Steinberg::Vst::String128 name {};
            if (units->getProgramName (list.id, 0, name) == Steinberg::kResultTrue)
                found.firstName = juce::String (
                    juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name)));
        }
    } reader;
    plugin.getExtensions (reader);
    return reader.found;
}
} // namespace

TEST_F (Hosted, theOneProgramIsNamedDefault)
{
    auto plugin = instance();
    ASSERT_NE (plugin, nullptr);
    const auto list = programListOf (*plugin);
    EXPECT_EQ (list.lists, 1);
    EXPECT_EQ (list.programs, 1);
    EXPECT_EQ (list.firstName, juce::String ("Default"));
}

TEST_F (Hosted, theBundleDescribesOneInstrumentOfTheVendor)
{
    EXPECT_EQ (description.name, "Zorvel Birds");
    EXPECT_EQ (description.manufacturerName, "Plovek Company");
    EXPECT_EQ (description.version, "0.2.3");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.category, "Instrument|Sampler");
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_F (Hosted, theInstanceHasAStereoOutputNoInputAndTheFourteenParameters)
{
    auto plugin = instance();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Zorvel Birds");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);

    const auto own = ownParameters (*plugin);
    auto* species = dynamic_cast<juce::HostedAudioProcessorParameter*> (own[0]);
    ASSERT_NE (species, nullptr);
    EXPECT_EQ (species->getNumSteps(), 65) << "one species choice per recording of the bundle's bank";
    EXPECT_EQ (species->getCurrentValueAsText(), juce::String::fromUTF8 ("Tucán grande"))
        << "the toucan is the default";
    const juce::StringArray expected { "Especie",       "Salida",
                                       "Tono",          "Saturacion",
                                       "Eco",           "Espacio",
                                       "Vocal",         juce::String::fromUTF8 ("Carácter"),
                                       "Portamento",    "Vibrato",
                                       "Tiempo de eco", "Repeticiones",
                                       "Ataque",        juce::String::fromUTF8 ("Liberación") };
    ASSERT_EQ (own.size(), expected.size());
    for (int i = 0; i < own.size(); ++i)
    {
        EXPECT_EQ (own[i]->getName (100), expected[i]) << "parameter " << i;
        const float value = own[i]->getValue();
        EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << expected[i] << " reads " << value;
    }

    // A mono output is accepted, a layout with an input is not.
    auto mono = plugin->getBusesLayout();
    mono.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (mono));
}

TEST_F (Hosted, blocksOfAnySizeRenderFiniteAudioWithNotesPlaying)
{
    auto plugin = instance();
    ASSERT_NE (plugin, nullptr);
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const int block : { 1, 64, 511, 4096 })
        {
            plugin->setRateAndBufferSizeDetails (rate, block);
            plugin->prepareToPlay (rate, block);
            juce::AudioBuffer<float> buffer (2, block);
            for (int round = 0; round < 8; ++round)
            {
                juce::MidiBuffer midi;
                if (round == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
                if (round == 5)
                    midi.addEvent (juce::MidiMessage::noteOff (1, 60), block - 1);
                plugin->processBlock (buffer, midi);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < block; ++i)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << rate << " Hz, block " << block;
            }
            plugin->releaseResources();
        }
    }
}

TEST_F (Hosted, aMonoOutputRendersAndALayoutWithAnInputIsRefused)
{
    auto plugin = instance();
    ASSERT_NE (plugin, nullptr);

    auto withInput = plugin->getBusesLayout();
    withInput.inputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_FALSE (plugin->setBusesLayout (withInput));

    auto mono = plugin->getBusesLayout();
    mono.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (plugin->setBusesLayout (mono));
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 1);

    plugin->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (1, 256);
    float peak = 0.0f;
    for (int round = 0; round < 40; ++round)
    {
        juce::MidiBuffer midi;
        if (round == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
        plugin->processBlock (buffer, midi);
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
        peak = std::max (peak, buffer.getMagnitude (0, 0, 256));
    }
    EXPECT_GT (peak, 0.01f) << "the bundle's own bank plays";
    EXPECT_LT (peak, 1.0f);
    plugin->releaseResources();
}

TEST_F (Hosted, savedStateRestoresIntoAFreshInstanceWithoutAudioRunning)
{
    auto first = instance();
    ASSERT_NE (first, nullptr);
    const auto firstOwn = ownParameters (*first);
    ASSERT_GE (firstOwn.size(), 14);
    // Move a few float parameters away from their defaults.
    for (int i : { 1, 5, 10, 13 })
    {
        firstOwn[i]->beginChangeGesture();
        firstOwn[i]->setValueNotifyingHost (0.25f + 0.05f * (float) i);
        firstOwn[i]->endChangeGesture();
    }
    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto second = instance();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());
    const auto secondOwn = ownParameters (*second);
    for (int i = 0; i < 14; ++i)
        EXPECT_NEAR (secondOwn[i]->getValue(), firstOwn[i]->getValue(), 1.0e-5f) << firstOwn[i]->getName (100);

    // Garbage is ignored and leaves the instance usable.
    const char junk[] = "not a saved state";
    second->setStateInformation (junk, (int) sizeof (junk));
    EXPECT_NEAR (secondOwn[1]->getValue(), firstOwn[1]->getValue(), 1.0e-5f);
}
