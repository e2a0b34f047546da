// Start-up of an instance as a host sees it, on the demo bank, up to its first block (48 kHz,
// 512 frames, one note): the first instance of a process loads the bank, every instance analyses
// the loops of every recording in its engine. Prints wall time per instance, and how it splits:
// bank_ms (decoding the bank), instance_ms (the processor: parameters, engine, loop analysis),
// first_block_ms (prepareToPlay and the first processBlock).

#include "processor/BirdsProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

double millisecondsSince (Clock::time_point& from)
{
    const auto now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli> (now - from).count();
    from = now;
    return ms;
}

void firstBlock (BirdsProcessor& processor)
{
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> out (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlock (out, midi);
    benchmark::DoNotOptimize (out.getReadPointer (0));
}

struct Split
{
    double bank = 0.0, instance = 0.0, block = 0.0;

    void report (benchmark::State& state) const
    {
        const double n = (double) state.iterations();
        state.counters["bank_ms"] = bank / n;
        state.counters["instance_ms"] = instance / n;
        state.counters["first_block_ms"] = block / n;
    }
};

// Every iteration is the first instance of the process: nothing holds the bank before it.
void firstInstance (benchmark::State& state)
{
    const juce::TemporaryFile language (".txt");
    const juce::File bankFile (BIRDS_DEMO_BANK);
    Split split;
    for (auto _ : state)
    {
        auto at = Clock::now();
        auto bank = BirdBank::load (bankFile);
        split.bank += millisecondsSince (at);
        auto processor = std::make_unique<BirdsProcessor> (language.getFile(), bank);
        split.instance += millisecondsSince (at);
        firstBlock (*processor);
        split.block += millisecondsSince (at);

        state.PauseTiming();
        if (bank->size() == 0)
            state.SkipWithError ("the demo bank did not load");
        processor.reset();
        bank.reset();
        state.ResumeTiming();
    }
    split.report (state);
}

// A second instance beside a first that holds the bank.
void secondInstance (benchmark::State& state)
{
    const juce::TemporaryFile language (".txt");
    const auto bank = BirdBank::load (juce::File (BIRDS_DEMO_BANK));
    const BirdsProcessor first (language.getFile(), bank);
    Split split;
    for (auto _ : state)
    {
        auto at = Clock::now();
        auto processor = std::make_unique<BirdsProcessor> (language.getFile(), bank);
        split.instance += millisecondsSince (at);
        firstBlock (*processor);
        split.block += millisecondsSince (at);

        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
    split.report (state);
}
} // namespace

BENCHMARK (firstInstance)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5)->Repetitions (3);
BENCHMARK (secondInstance)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (20)->Repetitions (3);

BENCHMARK_MAIN();
