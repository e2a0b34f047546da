// Playback cost of the engine against the framework's own sampler (juce::Synthesiser with
// juce::SamplerSound / juce::SamplerVoice), on the same 3-second recording, at 48 kHz in 512-frame
// blocks. Prints ns per output frame, times real time, and the ratio ours / peer per case (medians
// of five runs each, ours and the peers interleaved).
//
// With every effect on there are two peers. `peer` runs the sampler and juce::Reverb only: it does
// less than our chain (no vibrato, formants, tone, drive, echo or gain), and its ratio is kept
// because figures on record use it. `peerChain` runs the sampler and the framework's own stages for
// the work our chain does (a swept delay line for the vibrato, two state-variable band-passes, a
// one-pole low-pass, a tanh waveshaper, a ping-pong echo on a delay line, juce::dsp::Reverb and a
// gain): like compared with like.

#include "engine/BirdsEngine.h"
#include "support/TestBanks.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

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

// Our reverb's settings at the space of setEffects.
juce::Reverb::Parameters reverbSettings()
{
    juce::Reverb::Parameters settings;
    settings.roomSize = 0.55f;
    settings.damping = 0.52f;
    settings.wetLevel = 0.24f * 0.6f;
    settings.dryLevel = 0.5f;
    settings.width = 0.9f;
    return settings;
}

// The framework's stages for the work of our chain at the settings of setEffects, stereo.
class FrameworkChain
{
public:
    void prepare()
    {
        const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockFrames, 2 };
        for (auto* line : { &vibrato, &echo })
            line->prepare (spec);
        formant1.prepare (spec);
        formant2.prepare (spec);
        tone.prepare (spec);
        reverb.prepare (spec);
        gain.prepare (spec);
        formant1.setType (juce::dsp::StateVariableTPTFilterType::bandpass);
        formant2.setType (juce::dsp::StateVariableTPTFilterType::bandpass);
        formant1.setCutoffFrequency (420.0f);
        formant2.setCutoffFrequency (2100.0f);
        tone.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
        tone.setCutoffFrequency (4000.0f);
        reverb.setParameters (reverbSettings());
        gain.setGainLinear (0.8f);
    }

    void process (juce::AudioBuffer<float>& out)
    {
        constexpr float colour = 0.8f, drive = 0.6f, echoLevel = 0.5f, feedback = 0.6f;
        constexpr float echoLeft = 0.233f * (float) rate, echoRight = echoLeft * 1.13f + 0.05371f * (float) rate;
        float* channels[2] = { out.getWritePointer (0), out.getWritePointer (1) };
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const float sweep = 24.0f + 20.0f * std::sin (phase);
            phase = std::fmod (phase + juce::MathConstants<float>::twoPi * 5.5f / (float) rate,
                               juce::MathConstants<float>::twoPi);
            float wet[2];
            for (int c = 0; c < 2; ++c)
            {
                vibrato.pushSample (c, channels[c][i]);
                float x = vibrato.popSample (c, sweep);
                const float f = 0.55f * x + 0.45f * formant1.processSample (c, x)
                                + 0.32f * formant2.processSample (c, x);
                x = tone.processSample (c, x + colour * (f - x));
                wet[c] = x + (shaper.processSample ((8.0f * drive + 1.0f) * x) - x) * drive;
            }
            const float tapLeft = echo.popSample (0, echoLeft), tapRight = echo.popSample (1, echoRight);
            echo.pushSample (0, feedback * tapRight + wet[0] * echoLevel);
            echo.pushSample (1, feedback * tapLeft + wet[1] * echoLevel);
            channels[0][i] = tapLeft * echoLevel * 0.72f + wet[0];
            channels[1][i] = tapRight * echoLevel * 0.72f + wet[1];
        }
        juce::dsp::AudioBlock<float> block (out);
        const juce::dsp::ProcessContextReplacing<float> context (block);
        reverb.process (context);
        gain.process (context);
    }

private:
    using Line = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>;
    Line vibrato { 480 };
    Line echo { (int) (2.0 * rate) };
    juce::dsp::StateVariableTPTFilter<float> formant1, formant2;
    juce::dsp::FirstOrderTPTFilter<float> tone;
    juce::dsp::WaveShaper<float> shaper { [] (float x) { return std::tanh (x); } };
    juce::dsp::Reverb reverb;
    juce::dsp::Gain<float> gain;
    float phase = 0.0f;
};

// The framework's sampler; with effects on, `stages` says which peer: its reverb alone or its
// stages for our whole chain.
void peerWith (benchmark::State& state, Case which, bool stages)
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
    reverb.setParameters (reverbSettings());
    FrameworkChain chain;
    chain.prepare();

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
        if (which == Case::effects && stages)
            chain.process (out);
        else if (which == Case::effects)
            reverb.processStereo (out.getWritePointer (0), out.getWritePointer (1), blockFrames);
        midi.clear();
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    addFrames (state, (double) state.iterations());
}

void peer (benchmark::State& state, Case which)
{
    peerWith (state, which, false);
}

void peerChain (benchmark::State& state, Case which)
{
    peerWith (state, which, true);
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
BENCHMARK_CAPTURE (peerChain, b_every_effect, Case::effects)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (ours, c_note_every_block, Case::stealing)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK_CAPTURE (peer, c_note_every_block, Case::stealing)->Repetitions (5)->ReportAggregatesOnly (true);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    struct Ratio
    {
        const char* peer;
        const char* name;
        const char* label;
    };
    for (const auto& [peerName, name, label] :
         { Ratio { "peer", "a_held_12_voices", "a_held_12_voices" },
           Ratio { "peer", "b_every_effect", "b_every_effect (peer: sampler + juce::Reverb only)" },
           Ratio { "peerChain", "b_every_effect", "b_every_effect (peer: sampler + juce::dsp stages, like for like)" },
           Ratio { "peer", "c_note_every_block", "c_note_every_block" } })
    {
        const auto o = reporter.times.find (std::string ("ours/") + name);
        const auto p = reporter.times.find (std::string (peerName) + "/" + name);
        if (o != reporter.times.end() && p != reporter.times.end() && p->second > 0.0)
            std::printf ("ratio ours/peer %-66s %.3f (ours %.1f ns per frame, peer %.1f ns per frame)\n", label,
                         o->second / p->second, o->second / blockFrames, p->second / blockFrames);
    }
    benchmark::Shutdown();
    return 0;
}
