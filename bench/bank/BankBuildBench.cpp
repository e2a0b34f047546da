// Peak memory of `zorvel-bank build` over 200 recordings of 10 s each, against the same build of one
// recording: the build holds one recording at a time, so the two peaks are close, and far below the
// 384 MB the decoded audio of all 200 would take at once.

#include <benchmark/benchmark.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
constexpr double rate = 48000.0;
constexpr int seconds = 10;

// A folder of `count` recordings of 10 s (one file, linked under `count` names) and its catalogue.
struct Folder
{
    juce::TemporaryFile root { "" };
    juce::File recordings, catalogue, output;

    explicit Folder (int count)
    {
        root.getFile().createDirectory();
        recordings = root.getFile().getChildFile ("recordings");
        recordings.createDirectory();
        const auto first = recordings.getChildFile ("r0.wav");
        {
            juce::WavAudioFormat wav;
            auto stream = std::make_unique<juce::FileOutputStream> (first);
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 1, 16, {}, 0));
            stream.release();
            juce::AudioBuffer<float> audio (1, (int) rate * seconds);
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (0, i, 0.5f * (float) std::sin (0.05 * i));
            writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
        }
        juce::String text = "id,name,file\n";
        for (int i = 0; i < count; ++i)
        {
            const auto name = "r" + juce::String (i) + ".wav";
            if (i > 0)
                ::link (first.getFullPathName().toRawUTF8(),
                        recordings.getChildFile (name).getFullPathName().toRawUTF8());
            text << "r" << i << ",R" << i << "," << name << "\n";
        }
        catalogue = root.getFile().getChildFile ("catalogue.csv");
        catalogue.replaceWithText (text);
        output = root.getFile().getChildFile ("out.bank");
    }

    ~Folder() { root.getFile().deleteRecursively(); }
};

// Runs the build as its own process and returns its peak resident memory in megabytes.
double buildPeakMegabytes (const Folder& folder)
{
    std::vector<std::string> arguments { BIRDS_BANK_TOOL, "build", folder.recordings.getFullPathName().toStdString(),
                                         folder.catalogue.getFullPathName().toStdString(),
                                         folder.output.getFullPathName().toStdString() };
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back (a.data());
    argv.push_back (nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        return -1.0;
    posix_spawn_file_actions_destroy (&actions);
    int status = 0;
    rusage usage {};
    if (wait4 (pid, &status, 0, &usage) != pid || ! WIFEXITED (status) || WEXITSTATUS (status) != 0)
        return -1.0;
    return (double) usage.ru_maxrss / 1024.0;
}

void buildPeakMemory (benchmark::State& state)
{
    const Folder many (200), one (1);
    double peak = 0.0, peerPeak = 0.0;
    for (auto _ : state)
    {
        peak = buildPeakMegabytes (many);
        peerPeak = buildPeakMegabytes (one);
    }
    if (peak < 0.0 || peerPeak < 0.0)
        state.SkipWithError ("the build failed");
    state.counters["peak_MB_200x10s"] = peak;
    state.counters["peak_MB_one_recording"] = peerPeak;
    state.counters["ratio_to_one_recording"] = peak / peerPeak;
    state.counters["decoded_audio_MB_all_at_once"] = 200.0 * seconds * rate * sizeof (float) / 1.0e6;
}
} // namespace

BENCHMARK (buildPeakMemory)->Unit (benchmark::kSecond)->UseRealTime()->Iterations (1);

BENCHMARK_MAIN();
