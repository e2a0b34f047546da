// Start-up of an instance as a host sees it, up to its first block (48 kHz, 512 frames, one note).
//
// On the demo bank: the first instance of a process opens the bank (its catalogue and headers),
// preparation decodes the selected recording and starts the rest in the background; a second instance
// shares all of it, loops included. Counters per instance, in milliseconds:
//   open_ms         reading the catalogue and every entry's header
//   instance_ms     the processor: parameters, language, engine (no audio, no loop analysis)
//   first_block_ms  prepareToPlay (waiting for the selected recording) and the first processBlock
//   all_decoded_ms  from the start until every recording is decoded, in the background
//   loops_ms        what analysing every loop costs, once per process (on the decoding threads)
//
// On a large made bank (500 recordings of 10 s, 16-bit, written once by the benchmark): the same
// split, and the resident memory the bank added (after against before) beside the decoded audio it holds.

#include "bank/LoopAnalysis.h"
#include "processor/BirdsProcessor.h"

#include <benchmark/benchmark.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <unistd.h>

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

double residentMegabytes()
{
    std::ifstream statm ("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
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
    double open = 0.0, instance = 0.0, block = 0.0, decoded = 0.0;

    void report (benchmark::State& state) const
    {
        const double n = (double) state.iterations();
        state.counters["open_ms"] = open / n;
        state.counters["instance_ms"] = instance / n;
        state.counters["first_block_ms"] = block / n;
        if (decoded > 0.0)
            state.counters["all_decoded_ms"] = decoded / n;
    }
};

// One instance of a process that holds no bank yet, to its first block; then until the bank is decoded.
void firstInstanceOn (benchmark::State& state, const juce::File& bankFile)
{
    const juce::TemporaryFile language (".txt");
    Split split;
    double resident = 0.0, audio = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const double residentBefore = residentMegabytes();
        state.ResumeTiming();
        const auto start = Clock::now();
        auto at = start;
        auto bank = BirdBank::open (bankFile);
        split.open += millisecondsSince (at);
        auto processor = std::make_unique<BirdsProcessor> (language.getFile(), bank);
        split.instance += millisecondsSince (at);
        firstBlock (*processor);
        split.block += millisecondsSince (at);
        bank->waitUntilAllDecoded();
        split.decoded += std::chrono::duration<double, std::milli> (Clock::now() - start).count();

        state.PauseTiming();
        if (bank->decodedCount() != bank->size() || bank->size() == 0)
            state.SkipWithError ("the bank did not decode");
        resident = std::max (resident, residentMegabytes() - residentBefore);
        audio = 0.0;
        for (const auto& r : bank->recordings)
            audio += (double) r.audio.getNumSamples() * sizeof (float) / (1024.0 * 1024.0);
        processor.reset();
        bank.reset();
        state.ResumeTiming();
    }
    split.report (state);
    state.counters["resident_mb"] = resident;
    state.counters["audio_mb"] = audio;
    state.counters["resident_per_audio"] = audio > 0.0 ? resident / audio : 0.0;
}

void firstInstance (benchmark::State& state)
{
    firstInstanceOn (state, juce::File (BIRDS_DEMO_BANK));
}

// A second instance beside a first that holds the bank: nothing of the bank is read, decoded or analysed again.
void secondInstance (benchmark::State& state)
{
    const juce::TemporaryFile language (".txt");
    const auto bank = BirdBank::open (juce::File (BIRDS_DEMO_BANK));
    BirdsProcessor first (language.getFile(), bank);
    first.prepareToPlay (48000.0, 512);
    bank->waitUntilAllDecoded();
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

// What the loop analysis of the whole demo bank costs: paid once per process, by the decoding threads.
void loopAnalysisOfTheDemoBank (benchmark::State& state)
{
    const auto bank = BirdBank::load (juce::File (BIRDS_DEMO_BANK));
    for (auto _ : state)
        for (const auto& r : bank->recordings)
            benchmark::DoNotOptimize (analyzeLoop (r));
}

// 500 recordings of 10 s at 48 kHz, 16-bit: made once, kept in the temporary folder for later runs.
juce::File largeBank()
{
    constexpr int recordings = 500;
    constexpr double rate = 48000.0;
    constexpr int frames = 480000;
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("zorvel-startup-bench-500x10s.bank");
    if (file.existsAsFile())
        return file;

    const auto partial = file.getSiblingFile (file.getFileName() + ".partial");
    juce::ZipFile::Builder builder;
    juce::Array<juce::var> items;
    juce::AudioBuffer<float> audio (1, frames);
    for (int k = 0; k < recordings; ++k)
    {
        // A chirp rising and falling, with a quiet lead-in and tail, different for every recording.
        const double base = 800.0 + 7.0 * k;
        for (int i = 0; i < frames; ++i)
        {
            const double t = i / rate;
            const double envelope = std::sin (juce::MathConstants<double>::pi * t / 10.0);
            audio.setSample (0, i,
                             (float) (0.4 * envelope
                                      * std::sin (2.0 * juce::MathConstants<double>::pi * base * t
                                                  * (1.0 + 0.1 * std::sin (3.0 * t)))));
        }
        juce::MemoryBlock bytes;
        {
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (
                wav.createWriterFor (new juce::MemoryOutputStream (bytes, false), rate, 1, 16, {}, 0));
            writer->writeFromAudioSampleBuffer (audio, 0, frames);
        }
        const auto name = "bird-" + juce::String (k).paddedLeft ('0', 3);
        builder.addEntry (new juce::MemoryInputStream (bytes, true), 0, name + ".wav", juce::Time::getCurrentTime());
        auto* object = new juce::DynamicObject();
        object->setProperty ("filename", name + ".wav");
        object->setProperty ("id", name);
        object->setProperty ("name", "Bird " + juce::String (k));
        object->setProperty ("scientific", "Avis " + juce::String (k));
        items.add (juce::var (object));
    }
    const auto text = juce::JSON::toString (juce::var (items));
    builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 0, "catalog.json",
                      juce::Time::getCurrentTime());
    {
        partial.deleteFile();
        juce::FileOutputStream out (partial);
        builder.writeToStream (out, nullptr);
    }
    partial.moveFileTo (file);
    return file;
}

void firstInstanceLargeBank (benchmark::State& state)
{
    firstInstanceOn (state, largeBank());
}
} // namespace

BENCHMARK (firstInstance)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5)->Repetitions (3);
BENCHMARK (secondInstance)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (20)->Repetitions (3);
BENCHMARK (loopAnalysisOfTheDemoBank)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (firstInstanceLargeBank)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (1)->Repetitions (2);

BENCHMARK_MAIN();
