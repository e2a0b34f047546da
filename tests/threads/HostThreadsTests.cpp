// A host's threads on one instance at once: the audio thread renders block after block, turning
// the echo's controller, while a host thread automates parameters, asks for the tail and saves and
// restores the state, and the message thread
// changes the language, moves the species, plays the on-screen keyboard and opens and closes the
// editor, running its timer. Under ThreadSanitizer any unsynchronised access is a report; in every
// build the sound must stay numbers within full scale.

#include "editor/EditorProbe.h"
#include "plugin/BirdsPlugin.h"
#include "support/TestBanks.h"

#include "HeadlessScreen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
std::shared_ptr<const BirdBank> threeSpecies()
{
    using namespace testbanks;
    return make ({ entry ("turdus-migratorius", sine (4800, 440.0, 48000.0)),
                   entry ("ramphastos-toco", sine (4800, 660.0, 48000.0)),
                   floatEntry ("phoenicopterus-ruber", flat (9600, 0.7f)) });
}

// A thread that runs `body` until finish() stops it. A worker with members of its own finishes in
// its own destructor, before they go.
class Worker
{
public:
    ~Worker() { finish(); }

    void finish()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }

protected:
    template <typename Body> void start (Body body)
    {
        thread = std::thread ([this, body]() mutable {
            for (int n = 0; ! stop; ++n)
                body (n);
        });
    }

private:
    std::atomic<bool> stop { false };
    std::thread thread;
};

// Renders block after block, a note starting every few blocks and the echo's controller (12)
// moving; counts blocks and bad samples.
struct AudioThread : Worker
{
    explicit AudioThread (BirdsProcessor& processor)
    {
        start ([this, &processor, buffer = juce::AudioBuffer<float> (2, 256)] (int n) mutable {
            juce::MidiBuffer midi;
            if (n % 8 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + n % 24, (juce::uint8) 100), n % 256);
            if (n % 8 == 5)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 12, n % 128), n % 256);
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (const float x = buffer.getSample (c, i); ! std::isfinite (x) || std::abs (x) > 1.0f)
                        ++badSamples;
            ++blocks;
        });
    }

    ~AudioThread() { finish(); }

    std::atomic<int> blocks { 0 };
    std::atomic<int> badSamples { 0 };
};

// Automates every parameter, asks for the tail and saves and restores the state, as a host's own
// threads do.
struct HostThread : Worker
{
    explicit HostThread (BirdsProcessor& processor)
    {
        start ([this, &processor, random = juce::Random (14)] (int n) mutable {
            const auto& parameters = processor.getParameters();
            parameters[random.nextInt (parameters.size())]->setValue (random.nextFloat());
            if (const double tail = processor.getTailLengthSeconds(); std::isfinite (tail) && tail > 0.0)
                ++tails;
            if (n % 16 == 0)
            {
                juce::MemoryBlock state;
                processor.getStateInformation (state);
                processor.setStateInformation (state.getData(), (int) state.getSize());
                ++restores;
            }
            std::this_thread::yield();
        });
    }

    ~HostThread() { finish(); }

    std::atomic<int> restores { 0 };
    std::atomic<int> tails { 0 };
};

void pump()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
}
} // namespace

TEST (HostThreads, audioHostAndMessageThreadsShareAnInstanceSafely)
{
    juce::ScopedJuceInitialiser_GUI gui;
    headless::ensureAScreen();
    const auto folder = juce::File::createTempFile ("birds-threads");
    BirdsPlugin processor (folder.getChildFile ("language.txt"), threeSpecies());
    processor.prepareToPlay (48000.0, 256);

    const char* languages[] = { "en", "ar", "ja", "es-AR", "zh-Hant", "de" };
    auto& species = *processor.getValueTreeState().getParameter (BirdsProcessor::speciesId);
    auto& keyboard = processor.getKeyboardState();
    {
        AudioThread audio (processor);
        HostThread host (processor);
        for (int round = 0; round < 6; ++round)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
            auto& birdsEditor = dynamic_cast<BirdsEditor&> (*editor);
            for (int step = 0; step < 12; ++step)
            {
                if (step % 4 == 0)
                    processor.setLanguage (languages[(round + step / 4) % std::size (languages)]);
                species.setValueNotifyingHost (species.convertTo0to1 ((float) ((round + step) % 3)));
                keyboard.noteOn (BirdsProcessor::editorChannel, 60 + step, 0.8f);
                BirdsEditorProbe::tick (birdsEditor);
                pump();
                keyboard.noteOff (BirdsProcessor::editorChannel, 60 + step, 0.0f);
                processor.syncKeyboardDisplay();
                BirdsEditorProbe::tick (birdsEditor);
                pump();
            }
        }
        // Every side has had its turn before the threads stop.
        while (audio.blocks.load() < 64 || host.restores.load() < 4 || host.tails.load() < 64)
            pump();
        host.finish();
        audio.finish();
        EXPECT_EQ (audio.badSamples.load(), 0);
    }
    folder.deleteRecursively();
}

// The bank decoding in the background while the audio thread plays every one of its recordings and
// the message thread moves the species and runs the editor, which shows the loading: a recording is
// read by the audio thread only once its decoding thread has published it.
TEST (HostThreads, theAudioThreadPlaysWhileTheBankDecodesInTheBackground)
{
    juce::ScopedJuceInitialiser_GUI gui;
    headless::ensureAScreen();
    using namespace testbanks;
    std::vector<Entry> entries;
    for (int k = 0; k < 24; ++k)
        entries.push_back (entry ("bird-" + juce::String (k), sine (12000, 200.0 + 20.0 * k, 48000.0)));
    const juce::TemporaryFile bankFile (".bank");
    write (bankFile.getFile(), entries);
    const auto bank = BirdBank::open (bankFile.getFile());

    const auto folder = juce::File::createTempFile ("birds-threads");
    BirdsPlugin processor (folder.getChildFile ("language.txt"), bank);
    processor.prepareToPlay (48000.0, 256);
    auto& species = *processor.getValueTreeState().getParameter (BirdsProcessor::speciesId);
    {
        AudioThread audio (processor);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        auto& birdsEditor = dynamic_cast<BirdsEditor&> (*editor);
        for (int step = 0; bank->isLoading() || audio.blocks.load() < 64; ++step)
        {
            species.setValueNotifyingHost (species.convertTo0to1 ((float) (step % bank->size())));
            BirdsEditorProbe::tick (birdsEditor);
            pump();
        }
        audio.finish();
        EXPECT_EQ (audio.badSamples.load(), 0);
    }
    EXPECT_EQ (bank->decodedCount(), bank->size());
    folder.deleteRecursively();
}
