#include "processor/BirdsProcessor.h"
#include "support/TestBanks.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

std::shared_ptr<const BirdBank> twoBirds (const char* second = "ramphastos-toco")
{
    return testbanks::make ({ testbanks::entry ("pica-pica", testbanks::sine (480, 440.0, 48000.0)),
                              testbanks::entry (second, testbanks::sine (480, 440.0, 48000.0)) });
}

struct Shell : testing::Test
{
    juce::TemporaryFile languageFile { ".txt" };
    BirdsProcessor processor { languageFile.getFile(), twoBirds() };
};
} // namespace

TEST_F (Shell, theIdentityIsThatOfAMidiPlayedInstrumentWithOneProgramNamedDefault)
{
    EXPECT_EQ (processor.getName(), "Zorvel Birds");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    for (int index : { -1, 1, 7 })
        EXPECT_EQ (processor.getProgramName (index), "") << "there is no program " << index;
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

struct LayoutCase
{
    const char* what;
    Set input;
    Set output;
    bool accepted;
    bool withInputBus = true;
    bool withOutputBus = true;
};

void PrintTo (const LayoutCase& c, std::ostream* os)
{
    *os << c.what;
}

class LayoutAcceptance : public testing::TestWithParam<LayoutCase>
{};

TEST_P (LayoutAcceptance, onlyAMonoOrStereoOutputWithoutInputIsAccepted)
{
    const juce::TemporaryFile languageFile (".txt");
    BirdsProcessor processor (languageFile.getFile(), twoBirds());
    const auto& c = GetParam();
    juce::AudioProcessor::BusesLayout layout;
    if (c.withInputBus)
        layout.inputBuses.add (c.input);
    if (c.withOutputBus)
        layout.outputBuses.add (c.output);
    EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted) << c.what;
}

INSTANTIATE_TEST_SUITE_P (
    Layouts, LayoutAcceptance,
    testing::Values (LayoutCase { "stereo out", Set::disabled(), Set::stereo(), true },
                     LayoutCase { "mono out", Set::disabled(), Set::mono(), true },
                     LayoutCase { "stereo out, no input bus at all", {}, Set::stereo(), true, false },
                     LayoutCase { "stereo in and out", Set::stereo(), Set::stereo(), false },
                     LayoutCase { "mono in", Set::mono(), Set::stereo(), false },
                     LayoutCase { "disabled output", Set::disabled(), Set::disabled(), false },
                     LayoutCase { "5.1 output", Set::disabled(), Set::create5point1(), false },
                     LayoutCase { "quadraphonic output", Set::disabled(), Set::quadraphonic(), false },
                     LayoutCase { "discrete 2 channels", Set::disabled(), Set::discreteChannels (2), false },
                     LayoutCase { "no buses at all", {}, {}, false, false, false }),
    [] (const auto& info) {
        return juce::String (info.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789").toStdString();
    });

TEST_F (Shell, theHostSeesFourteenParametersSpeciesFirstThenTheTableInOrder)
{
    struct Expected
    {
        const char* id;
        const char* name;
        float minimum, maximum, defaultValue;
        int versionHint;
    };
    const Expected expected[] = {
        { "gain", "Salida", 0, 1, 0.8f, 1 },
        { "tone", "Tono", 0, 1, 1.0f, 1 },
        { "drive", "Saturacion", 0, 1, 0, 1 },
        { "echo", "Eco", 0, 1, 0, 1 },
        { "space", "Espacio", 0, 1, 0, 1 },
        { "vowel", "Vocal", 0, 1, 0.45f, 2 },
        { "voice", "Carácter", 0, 1, 0.5f, 2 },
        { "glide", "Portamento", 0, 2, 0, 2 },
        { "vibrato", "Vibrato", 0, 1, 0, 2 },
        { "time", "Tiempo de eco", 0.02f, 1.5f, 0.233f, 2 },
        { "feedback", "Repeticiones", 0, 0.85f, 0.36f, 2 },
        { "attack", "Ataque", 0.002f, 1, 0.002f, 2 },
        { "release", "Liberación", 0.005f, 3, 0.045f, 2 },
    };

    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 14);

    auto* species = dynamic_cast<juce::AudioParameterChoice*> (parameters[0]);
    ASSERT_NE (species, nullptr);
    EXPECT_EQ (species->getParameterID(), "species");
    EXPECT_EQ (species->getName (100), "Especie");
    EXPECT_EQ (species->getVersionHint(), 1);
    EXPECT_EQ (species->choices, juce::StringArray ({ "Name of pica-pica", "Name of ramphastos-toco" }));
    EXPECT_EQ (species->getIndex(), 1) << "the toucan is the default species";
    EXPECT_EQ (static_cast<juce::AudioProcessorParameter*> (species)->getDefaultValue(), 1.0f);

    for (size_t row = 0; row < std::size (expected); ++row)
    {
        const auto& e = expected[row];
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (parameters[(int) row + 1]);
        ASSERT_NE (p, nullptr) << e.id;
        EXPECT_EQ (p->getParameterID(), e.id);
        EXPECT_EQ (p->getName (100), juce::String::fromUTF8 (e.name));
        EXPECT_FLOAT_EQ (p->range.start, e.minimum) << e.id;
        EXPECT_FLOAT_EQ (p->range.end, e.maximum) << e.id;
        EXPECT_EQ (p->range.interval, 0.0f) << e.id;
        EXPECT_EQ (p->range.skew, 1.0f) << e.id;
        EXPECT_NEAR (p->get(), e.defaultValue, 1.0e-6) << e.id;
        EXPECT_NEAR (p->convertFrom0to1 (static_cast<juce::AudioProcessorParameter*> (p)->getDefaultValue()),
                     e.defaultValue, 1.0e-6)
            << e.id;
        EXPECT_EQ (p->getVersionHint(), e.versionHint) << e.id;
        // The unit: the times in seconds (their text says "ms" below one), the rest in percent.
        const juce::String id (e.id);
        const bool isTime = id == "glide" || id == "time" || id == "attack" || id == "release";
        EXPECT_EQ (p->getLabel(), isTime ? "s" : "%") << e.id;
    }
}

TEST (ShellSpecies, withoutABankTheOnlyChoiceSaysTheBankIsAbsent)
{
    const juce::TemporaryFile languageFile (".txt");
    BirdsProcessor processor (languageFile.getFile(), std::make_shared<const BirdBank> (juce::File()));
    auto* species = dynamic_cast<juce::AudioParameterChoice*> (processor.getParameters()[0]);
    ASSERT_NE (species, nullptr);
    EXPECT_EQ (species->choices, juce::StringArray ({ "Banco de aves ausente" }));
    EXPECT_EQ (species->getIndex(), 0);
    EXPECT_EQ (processor.getBank().size(), 0);
    // A lone choice still gives the host a normalised number, never 0/0.
    auto* asHostSeesIt = static_cast<juce::AudioProcessorParameter*> (species);
    EXPECT_EQ (asHostSeesIt->getValue(), 0.0f);
    EXPECT_EQ (asHostSeesIt->getDefaultValue(), 0.0f);
    asHostSeesIt->setValue (0.7f);
    EXPECT_EQ (asHostSeesIt->getValue(), 0.0f);
    EXPECT_EQ (species->getIndex(), 0);
}

TEST (ShellSpecies, aBankWithoutTheToucanDefaultsToItsFirstRecording)
{
    const juce::TemporaryFile languageFile (".txt");
    BirdsProcessor processor (languageFile.getFile(), twoBirds ("pavo-cristatus"));
    auto* species = dynamic_cast<juce::AudioParameterChoice*> (processor.getParameters()[0]);
    EXPECT_EQ (species->getIndex(), 0);
    ASSERT_EQ (processor.getBank().size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_GT (processor.getBank().at (i)->loop.end, 0) << "every recording has its loop";
}

TEST (ShellLifetime, manyProcessorsCanBeMadeAndDestroyedInAnyOrder)
{
    // Each processor's keyboard plays its own engine and no other, before and after the other
    // processor is gone, whichever of the two goes first.
    const juce::TemporaryFile languageFile (".txt");
    auto bank = twoBirds();
    auto pending = [] (const BirdsProcessor& p) { return p.getEngine().getEditorQueue().pending(); };
    for (const bool olderGoesFirst : { true, false })
    {
        auto older = std::make_unique<BirdsProcessor> (languageFile.getFile(), bank);
        auto newer = std::make_unique<BirdsProcessor> (languageFile.getFile(), bank);
        older->prepareToPlay (48000.0, 64);
        newer->prepareToPlay (48000.0, 64);
        older->getKeyboardState().noteOn (1, 60, 0.5f);
        newer->getKeyboardState().noteOn (1, 62, 0.5f);
        EXPECT_EQ (pending (*older), 1) << olderGoesFirst;
        EXPECT_EQ (pending (*newer), 1) << olderGoesFirst;

        auto& gone = olderGoesFirst ? older : newer;
        auto& kept = olderGoesFirst ? newer : older;
        gone.reset();
        kept->getKeyboardState().noteOn (1, 64, 0.5f);
        EXPECT_EQ (pending (*kept), 2) << olderGoesFirst;

        juce::AudioBuffer<float> out (2, 64);
        juce::MidiBuffer midi;
        kept->processBlock (out, midi);
        EXPECT_EQ (kept->notesStarted.load(), 2u) << olderGoesFirst;
        EXPECT_GT (out.getMagnitude (0, 0, 64), 0.0f) << olderGoesFirst;
        kept.reset();
    }
}
