/*
 * Checks the finished demo bank and the voices it is synthesised from. Several tests share one
 * bank loaded from BIRDS_DEMO_BANK and compare it with the species table, the label document or
 * fixed limits on the sound. The repeatability test runs the bank tool twice instead, and two
 * tests use demo::voices() directly, without a bank file. The loop test measures loudness by
 * itself, so that analyzeLoop is judged against a second method.
 */
#include "ToolPaths.h"
#include "ToolRun.h"

#include "DemoBank.h"
#include "DemoVoices.h"
#include "bank/BirdBank.h"
#include "bank/LoopAnalysis.h"
#include "species/BirdSpecies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
std::shared_ptr<const BirdBank> demoBank()
{
    // A static local: the file is read on the first call and later calls share that bank. It also
    // keeps the recordings alive where a test loops over demoBank()->recordings, since the pointer
    // returned there may be gone before the loop body runs.
    static const auto bank = BirdBank::load (juce::File (BIRDS_DEMO_BANK));
    return bank;
}

// The audible part measured independently of the loop analysis: the first and last 10 ms windows
// whose RMS is within 40 dB of the loudest window.
juce::Range<int> audiblePart (const juce::AudioBuffer<float>& audio, double rate)
{
    // At 48000 Hz a window is 480 frames. A shorter remainder at the end is not measured, and the
    // audio must fill at least one window, because the largest level is read from the list.
    const int window = (int) std::lround (0.010 * rate);
    const int n = audio.getNumSamples();
    std::vector<float> levels;
    for (int start = 0; start + window <= n; start += window)
        levels.push_back (audio.getRMSLevel (0, start, window));
    const float loudest = *std::max_element (levels.begin(), levels.end());
    int first = -1, last = -1;
    // An amplitude ratio of 0.01 is -40 dB. Quiet windows between loud ones stay inside the range:
    // if the first loud window is 2 and the last is 9, the result is 960 to 4800.
    for (int w = 0; w < (int) levels.size(); ++w)
        if (levels[(size_t) w] >= loudest * 0.01f)
        {
            if (first < 0)
                first = w;
            last = w;
        }
    return { first * window, (last + 1) * window };
}
} // namespace

TEST (DemoBank, loadsCompletelyWithOneRecordingPerKnownSpecies)
{
    const auto bank = demoBank();
    ASSERT_EQ (bank->size(), BirdSpecies::count);
    std::set<juce::String> scientific;
    for (const auto& r : bank->recordings)
        scientific.insert (r.scientific);
    // A set counts a name as 0 or 1 and hides duplicates. Together with the size check above, a
    // repeated species still shows, because it leaves another one missing.
    for (const auto& species : BirdSpecies::all)
        EXPECT_EQ (scientific.count (juce::String::fromUTF8 (species.scientific)), 1u) << species.scientific;
}

TEST (DemoBank, idsAreTheHyphenatedLowerCaseScientificNamesAndTheDefaultSpeciesIsThere)
{
    const auto bank = demoBank();
    for (const auto& r : bank->recordings)
        EXPECT_EQ (r.id, r.scientific.toLowerCase().replace (" ", "-")) << r.scientific;
    EXPECT_GE (bank->find (BirdSpecies::defaultIdentifier), 0);
}

TEST (DemoBank, namesAreTheArgentineSpanishLabelsAndCreditsAreHonest)
{
    ASSERT_TRUE (juce::File (BIRDS_NAMES_DOCUMENT).existsAsFile()) << BIRDS_NAMES_DOCUMENT;
    const auto labels = banktool::readArgentineNames (juce::File (BIRDS_NAMES_DOCUMENT));
    const auto bank = demoBank();
    ASSERT_EQ (bank->recordings.size(), labels.size());
    for (const auto& r : bank->recordings)
    {
        const auto label = labels.find (r.scientific);
        ASSERT_NE (label, labels.end()) << r.scientific << " has no Argentine Spanish label";
        EXPECT_EQ (r.name, label->second) << r.id;
        EXPECT_EQ (r.credit, juce::String ("Zorvel Birds project\nCC0-1.0\nsynthesised demo voice\n")
                                 + banktool::democredit::modifications);
    }
    EXPECT_EQ (bank->at (bank->find ("turdus-migratorius"))->name, "Zorzal americano");
}

TEST (DemoBank, twoSynthesesGiveIdenticalBytes)
{
    juce::TemporaryFile first (".bank"), second (".bank");
    for (auto* file : { &first, &second })
    {
        const auto result = toolrun::run ({ BIRDS_BANK_TOOL, "synth", file->getFile().getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.output;
    }
    juce::MemoryBlock a, b;
    ASSERT_TRUE (first.getFile().loadFileAsData (a));
    ASSERT_TRUE (second.getFile().loadFileAsData (b));
    // Two empty files would compare equal too, so the size is checked as well.
    EXPECT_GT (a.getSize(), 1000000u);
    EXPECT_TRUE (a == b);
}

TEST (DemoBank, everyVoiceIs48KhzMonoOfOneAndAHalfToSixSecondsPeakingAtMinus3Dbfs)
{
    for (const auto& r : demoBank()->recordings)
    {
        SCOPED_TRACE (r.id);
        EXPECT_EQ (r.sampleRate, 48000.0);
        const double seconds = r.audio.getNumSamples() / r.sampleRate;
        EXPECT_GE (seconds, 1.5);
        EXPECT_LE (seconds, 6.0);
        const float peak = r.audio.getMagnitude (0, 0, r.audio.getNumSamples());
        // -3 dBFS is a peak of about 0.708 of full scale.
        EXPECT_NEAR (juce::Decibels::gainToDecibels (peak), -3.0f, 0.05f);
        // Clean ends: the first and last frames sit at silence.
        EXPECT_LT (std::abs (r.audio.getSample (0, 0)), 1.0e-3f);
        EXPECT_LT (std::abs (r.audio.getSample (0, r.audio.getNumSamples() - 1)), 1.0e-3f);
    }
}

TEST (DemoBank, everyVoiceIsKeyedToAKnownSpeciesAndTheBankFollowsTheSpeciesTable)
{
    ASSERT_NO_THROW (demo::voices()); // a voice for an unknown species, or a species without one, throws
    // The size check that follows comes before the loop, which uses one index for both tables.
    const auto& voices = demo::voices();
    ASSERT_EQ (voices.size(), (std::size_t) BirdSpecies::count);
    for (std::size_t i = 0; i < voices.size(); ++i)
        EXPECT_STREQ (voices[i].scientific, BirdSpecies::all[i].scientific) << "position " << i;
}

TEST (DemoBank, noRecipeRunsPastTheLongestRecording)
{
    for (const auto& voice : demo::voices())
    {
        // A fresh phrase for each voice, so contentEnd() reflects that recipe alone.
        demo::Phrase phrase (1);
        voice.recipe (phrase);
        EXPECT_LE (phrase.contentEnd() + demo::Phrase::tail, demo::Phrase::longest) << voice.scientific;
    }
}

TEST (DemoBank, everyVoiceSoundsAndItsLoopSpansItsAudiblePart)
{
    for (const auto& r : demoBank()->recordings)
    {
        SCOPED_TRACE (r.id);
        const int n = r.audio.getNumSamples();
        EXPECT_GT (r.audio.getRMSLevel (0, 0, n), 0.03f);

        const auto audible = audiblePart (r.audio, r.sampleRate);
        const auto loop = analyzeLoop (r);
        // 30 ms is 1440 frames at 48000 Hz, three of the windows audiblePart measures in. Its
        // edges are only exact to a window, so the loop needs this margin.
        const int slack = (int) std::lround (0.030 * r.sampleRate);
        // The sound starts promptly after a short lead-in.
        EXPECT_LT (audible.getStart(), (int) (0.1 * r.sampleRate));
        // The loop lies inside the recording and covers its audible part.
        EXPECT_GE (loop.start, 0);
        EXPECT_LE (loop.end, n - 1);
        EXPECT_LE (loop.start, audible.getStart() + slack);
        EXPECT_GE (loop.end, audible.getEnd() - slack);
        EXPECT_GT (loop.crossfade, 0);
        EXPECT_GE (loop.end - loop.start, (int) (1.0 * r.sampleRate));
    }
}
