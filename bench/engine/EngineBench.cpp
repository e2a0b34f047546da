// Playback cost of the engine against the framework's own sampler (juce::Synthesiser with
// juce::SamplerSound / juce::SamplerVoice, plus juce::Reverb where effects are on), on the same
// 3-second recording, at 48 kHz in 512-frame blocks. Prints ns per output frame, times real time,
// and the ratio ours / peer per case (medians of five runs each, the two interleaved).

#include "engine/BirdsEngine.h"
#include "support/TestBanks.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockFrames = 512;
constexpr int heldVoices = 12;
constexpr int firstNote = 60;

// A chirping call: a falling-rising whistle with a few harmonics, pulsed, over a little noise.
std::vector<float> chirpyCall()
{
    const int frames = (int) (3.0 * rate);
    std::vector<float> x ((size_t) frames);
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = i / rate;
        const double sweep = 2600.0 + 900.0 * std::sin (2.0 * juce::MathConstants<double>::pi * 7.0 * t);
        phase += sweep / rate;
        const double p = 2.0 * juce::MathConstants<double>::pi * phase;
        const double pulse = 0.5 + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 11.0 * t);
        const double tone = std::sin (p) + 0.4 * std::sin (2 * p) + 0.2 * std::sin (3 * p);
        x[(size_t) i] = (float) (0.45 * pulse * tone) + 0.02f * noise (random);
    }
    return x;
}

const std::vector<float>& recording()
{
    static const auto samples = chirpyCall();
    return samples;
}

std::shared_ptr<const BirdBank> bank()
{
    static const auto shared = [] {
        auto e = testbanks::entry ("chirper", recording(), rate);
        e.bitsPerSample = 32;
        return testbanks::make ({ e });
    }();
    return shared;
}

enum class Case
{
    held,
    effects,
    stealing
};

void setEffects (BirdsEngine::ParameterValues& values)
{
    for (const auto& [row, value] : { std::pair { BirdsEngine::vowelRow, 0.85f },
                                      { BirdsEngine::voiceRow, 0.25f },
                                      { BirdsEngine::driveRow, 0.6f },
                                      { BirdsEngine::echoRow, 0.5f },
                                      { BirdsEngine::feedbackRow, 0.6f },
                                      { BirdsEngine::spaceRow, 0.6f },
                                      { BirdsEngine::vibratoRow, 0.5f },
                                      { BirdsEngine::glideRow, 0.2f } })
        values.rows[(size_t) row] = value;
}

void addFrames (benchmark::State& state, double blocks)
{
    const double frames = blocks * blockFrames;
    state.counters["ns_per_frame"] = benchmark::Counter (frames * 1.0e-9,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime"] = benchmark::Counter (frames / rate, benchmark::Counter::kIsRate);
}

void ours (benchmark::State& state, Case which)
{
    BirdsEngine engine (bank());
    auto values = BirdsEngine::ParameterValues::defaults();
    if (which == Case::effects)
        setEffects (values);
    engine.prepare (rate, values);

    juce::AudioBuffer<float> out (2, blockFrames);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    for (int k = 0; k < heldVoices; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1, firstNote + k, (juce::uint8) 100), 0);
    engine.process (out, midi, values);

    int next = 0;
    for (auto _ : state)
    {
        if (which == Case::stealing)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1 + next % 4, 48 + next % 36, (juce::uint8) 100),
                           next % blockFrames);
            ++next;
        }
        engine.process (out, midi, values);
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    addFrames (state, (double) state.iterations());
}

void peer (benchmark::State& state, Case which)
{
    juce::MemoryBlock wav = testbanks::wavBytes (recording(), rate, 1, 32);
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::MemoryInputStream (wav, false), true));

    juce::Synthesiser synth;
    for (int k = 0; k < heldVoices; ++k)
        synth.addVoice (new juce::SamplerVoice());
    juce::BigInteger notes;
    notes.setRange (0, 128, true);
    synth.addSound (new juce::SamplerSound ("chirper", *reader, notes, 60, 0.002, 0.045, 3.1));
    synth.setCurrentPlaybackSampleRate (rate);

    juce::Reverb reverb;
    reverb.setSampleRate (rate);
    juce::Reverb::Parameters settings;
    settings.roomSize = 0.55f;
    settings.damping = 0.52f;
    settings.wetLevel = 0.24f * 0.6f;
    settings.dryLevel = 0.5f;
    settings.width = 0.9f;
    reverb.setParameters (settings);

    juce::AudioBuffer<float> out (2, blockFrames);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    int next = 0;
    for (auto _ : state)
    {
        out.clear();
        if (which == Case::stealing)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1 + next % 4, 48 + next % 36, (juce::uint8) 100),
                           next % blockFrames);
            ++next;
        }
        else
        {
            // The framework's sampler stops at the end of the recording: start again every note
            // that has run out, so that twelve voices keep sounding as ours do on their loops.
            for (int k = 0; k < heldVoices; ++k)
            {
                bool sounding = false;
                for (int v = 0; v < synth.getNumVoices(); ++v)
                    sounding = sounding || synth.getVoice (v)->getCurrentlyPlayingNote() == firstNote + k;
                if (! sounding)
                    midi.addEvent (juce::MidiMessage::noteOn (1, firstNote + k, (juce::uint8) 100), 0);
            }
        }
        synth.renderNextBlock (out, midi, 0, blockFrames);
        if (which == Case::effects)
            reverb.processStereo (out.getWritePointer (0), out.getWritePointer (1), blockFrames);
        midi.clear();
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    addFrames (state, (double) state.iterations());
}

// Keeps every case's median time per block, to print ours / peer at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && ! run.error_occurred)
                times[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns (runs);
    }

    std::map<std::string, double> times;
};
} // namespace

BENCHMARK_CAPTURE (ours, a_held_12_voices, Case::held)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (peer, a_held_12_voices, Case::held)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (ours, b_every_effect, Case::effects)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (peer, b_every_effect, Case::effects)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (ours, c_note_every_block, Case::stealing)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (peer, c_note_every_block, Case::stealing)->Repetitions (5)->ReportAggregatesOnly (true);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    for (const char* name : { "a_held_12_voices", "b_every_effect", "c_note_every_block" })
    {
        const auto o = reporter.times.find (std::string ("ours/") + name);
        const auto p = reporter.times.find (std::string ("peer/") + name);
        if (o != reporter.times.end() && p != reporter.times.end() && p->second > 0.0)
            std::printf ("ratio ours/peer %-20s %.3f (ours %.1f ns per frame, peer %.1f ns per frame)\n", name,
                         o->second / p->second, o->second / blockFrames, p->second / blockFrames);
    }
    benchmark::Shutdown();
    return 0;
}
