#include "ToolPaths.h"
#include "ToolRun.h"
#include "support/PitchMeasure.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// The species whose voice is a steady hoot, so its fundamental is easy to measure.
constexpr const char* steadySpecies = "bubo-bubo";

// Installs the built plug-in with its demo bank, by the build's own install rule, into a staging
// folder (DESTDIR), once for the whole suite.
class Installed : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        staging = std::make_unique<juce::TemporaryFile>();
        const auto root = staging->getFile();
        root.createDirectory();
        const auto result = toolrun::run (
            { "/usr/bin/env", "DESTDIR=" + root.getFullPathName(), BIRDS_CMAKE, "--install", BIRDS_BUILD_FOLDER });
        installOutput = result.output;
        bundle = juce::File (root.getFullPathName() + BIRDS_INSTALL_FOLDER).getChildFile ("Zorvel Birds.vst3");
    }

    static void TearDownTestSuite()
    {
        staging->getFile().deleteRecursively();
        staging.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE (bundle.getChildFile ("Contents/Resources/Zorvel Birds.bank").existsAsFile()) << installOutput;
        output = outputName.getFile();
    }

    toolrun::Result render (juce::StringArray arguments)
    {
        arguments.insert (0, BIRDS_RENDER_TOOL);
        arguments.addArray ({ "--bundle", bundle.getFullPathName(), "--output", output.getFullPathName() });
        return toolrun::run (arguments);
    }

    // The left channel of the rendered file and its sample rate.
    std::vector<float> readOutput (double& rate) const
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (new juce::FileInputStream (output), true));
        if (reader == nullptr)
            return {};
        rate = reader->sampleRate;
        juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples() };
    }

    static inline std::unique_ptr<juce::TemporaryFile> staging;
    static inline juce::File bundle;
    static inline juce::String installOutput;
    juce::TemporaryFile outputName { ".wav" };
    juce::File output;
};

float rms (const std::vector<float>& x, double rate, double from, double to)
{
    const auto a = (size_t) (from * rate), b = std::min (x.size(), (size_t) (to * rate));
    double sum = 0.0;
    for (size_t i = a; i < b; ++i)
        sum += (double) x[i] * x[i];
    return b > a ? (float) std::sqrt (sum / (double) (b - a)) : 0.0f;
}

} // namespace

TEST_F (Installed, note72SoundsAnOctaveAboveNote60)
{
    double pitch[2] = {};
    const int notes[2] = { 60, 72 };
    for (int i = 0; i < 2; ++i)
    {
        const auto result = render (
            { "--species", steadySpecies, "--note", juce::String (notes[i]), "--length", "2.5", "--tail", "0.5" });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        double rate = 0.0;
        const auto samples = readOutput (rate);
        ASSERT_EQ (rate, 48000.0);
        pitch[i] = birdstest::medianPitch (samples, rate);
        ASSERT_GT (pitch[i], 0.0) << "no voiced frames at note " << notes[i];
    }
    EXPECT_NEAR (pitch[1] / pitch[0], 2.0, 0.04) << pitch[0] << " Hz and " << pitch[1] << " Hz";
    // The voice's own pitch at note 60: the eagle-owl's hoot, around 300 to 330 Hz.
    EXPECT_NEAR (pitch[0], 315.0, 25.0);
}

TEST_F (Installed, aHeldNoteStillSoundsAfterTenSeconds)
{
    const auto result = render ({ "--species", "cuculus-canorus", "--note", "60", "--length", "12", "--tail", "0" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    double rate = 0.0;
    const auto samples = readOutput (rate);
    ASSERT_NEAR ((double) samples.size(), 12.0 * rate, rate * 0.02);
    const float early = rms (samples, rate, 0.0, 2.0);
    const float late = rms (samples, rate, 10.0, 12.0);
    EXPECT_GT (early, 0.01f);
    EXPECT_GT (late, early * 0.3f) << "early " << early << ", late " << late;
}

TEST_F (Installed, rendersAMidiFileAtTheChosenRateAndBlockSize)
{
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100).withTimeStamp (0));
    track.addEvent (juce::MidiMessage::noteOff (1, 60).withTimeStamp (480));
    track.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100).withTimeStamp (480));
    track.addEvent (juce::MidiMessage::noteOff (1, 67).withTimeStamp (960));
    track.updateMatchedPairs();
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (track);
    juce::TemporaryFile midiFile (".mid");
    {
        juce::FileOutputStream out (midiFile.getFile());
        ASSERT_TRUE (midi.writeTo (out));
    }
    // 120 bpm by default: the last event is at one second.
    const auto result = render ({ "--midi", midiFile.getFile().getFullPathName(), "--species", "turdus-migratorius",
                                  "--rate", "44100", "--block", "100", "--tail", "1", "--set", "release=0.2" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    double rate = 0.0;
    const auto samples = readOutput (rate);
    EXPECT_EQ (rate, 44100.0);
    EXPECT_NEAR ((double) samples.size(), 2.0 * rate, 2.0);
    EXPECT_GT (rms (samples, rate, 0.0, 1.0), 0.01f);
}

TEST_F (Installed, theBuiltInDemoPhrasePlaysWithoutAMidiFile)
{
    const auto result = render ({ "--species", "dacelo-novaeguineae", "--set", "space=0.3" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    double rate = 0.0;
    const auto samples = readOutput (rate);
    EXPECT_GT (samples.size(), (size_t) (4.0 * rate));
    EXPECT_GT (rms (samples, rate, 0.0, 4.0), 0.01f);
}

TEST_F (Installed, badInputsFailWithOneLineNamingTheProblem)
{
    juce::TemporaryFile notMidi (".mid");
    notMidi.getFile().replaceWithText ("not a MIDI file");
    struct Case
    {
        const char* name;
        juce::StringArray arguments;
        const char* expected;
    };
    const Case cases[] = {
        { "unknown species", { "--species", "avis-imaginaria" }, "unknown species \"avis-imaginaria\"" },
        { "unknown parameter", { "--set", "loudness=1" }, "unknown parameter \"loudness\"" },
        { "parameter out of range", { "--set", "release=9" }, "\"release\" takes values from 0.005 to 3" },
        { "bad MIDI file", { "--midi", notMidi.getFile().getFullPathName() }, "not a standard MIDI file" },
        { "missing MIDI file", { "--midi", "/nonexistent.mid" }, "MIDI file not found" },
        { "bad note", { "--note", "128" }, "--note must be from 0 to 127" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = render (c.arguments);
        EXPECT_NE (result.exitCode, 0);
        const auto lines = toolrun::lines (result.output);
        ASSERT_EQ (lines.size(), 1) << result.output;
        EXPECT_TRUE (lines[0].contains (c.expected)) << lines[0];
    }
}

TEST_F (Installed, aMissingBundleOrAnUnwritableOutputFailsWithOneLine)
{
    const auto missing = toolrun::run (
        { BIRDS_RENDER_TOOL, "--bundle", "/nonexistent/Zorvel Birds.vst3", "--output", output.getFullPathName() });
    EXPECT_EQ (missing.exitCode, 1);
    EXPECT_EQ (toolrun::lines (missing.output).size(), 1) << missing.output;
    EXPECT_TRUE (missing.output.contains ("no such plug-in bundle")) << missing.output;

    const auto unwritable = toolrun::run (
        { BIRDS_RENDER_TOOL, "--bundle", bundle.getFullPathName(), "--output", "/nonexistent-folder/out.wav" });
    EXPECT_EQ (unwritable.exitCode, 1);
    EXPECT_EQ (toolrun::lines (unwritable.output).size(), 1) << unwritable.output;
    EXPECT_TRUE (unwritable.output.contains ("the folder /nonexistent-folder does not exist")) << unwritable.output;
}
