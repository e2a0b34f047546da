// The editor of the built bundle, opened through the framework's VST3 hosting in a real X window
// (the test runs under Xvfb): its size and limits, content scale, opening without showing, and
// opening and closing again and again while audio renders and parameters change on other threads.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include "XPointer.h"

#include <atomic>
#include <malloc.h>
#include <random>
#include <thread>

namespace
{
using birdstest::Pointer;
using birdstest::windowOrigin;
using birdstest::xReady;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// Where the listen button sits in the window at its default size (the stage's pad column).
const juce::Point<int> listenButton { 694 + 113, 339 + 16 };

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct HostedEditor : testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> plugin;

    void SetUp() override
    {
        ASSERT_TRUE (xReady);
        ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
            << "these tests need an X display (run them under xvfb-run)";
        formats.addFormat (new juce::VST3PluginFormat());
        juce::OwnedArray<juce::PluginDescription> found;
        formats.getFormat (0)->findAllTypesForFile (found, BIRDS_VST3_BUNDLE);
        ASSERT_EQ (found.size(), 1);
        juce::String error;
        plugin = formats.createPluginInstance (*found[0], sampleRate, blockSize, error);
        ASSERT_NE (plugin, nullptr) << error;
        plugin->prepareToPlay (sampleRate, blockSize);
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->releaseResources();
        plugin.reset();
    }

    // The host's window around the plug-in's view, put on screen.
    std::unique_ptr<juce::AudioProcessorEditor> openWindow()
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
        if (window != nullptr)
        {
            window->setTopLeftPosition (windowOrigin);
            window->addToDesktop (0);
            window->setVisible (true);
            pump (60);
        }
        return window;
    }

    // The plug-in's own parameters, without the wrapper's controller emulation and bypass.
    juce::Array<juce::AudioProcessorParameter*> ownParameters()
    {
        juce::Array<juce::AudioProcessorParameter*> own;
        for (auto* p : plugin->getParameters())
            if (! p->getName (100).startsWith ("MIDI CC") && p->getName (100) != "Bypass")
                own.add (p);
        return own;
    }

    // The loudest sample of `blocks` blocks rendered with no MIDI.
    float renderQuietly (int blocks)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        float peak = 0.0f;
        for (int i = 0; i < blocks; ++i)
        {
            juce::MidiBuffer midi;
            plugin->processBlock (buffer, midi);
            peak = std::max (peak, buffer.getMagnitude (0, blockSize));
        }
        return peak;
    }

    // Every parameter back at its default, so that nothing but a held note can still sound.
    void restoreDefaults()
    {
        for (auto* p : ownParameters())
            p->setValueNotifyingHost (p->getDefaultValue());
    }
};

// Audio rendered on a thread of its own, as a host's audio thread does, optionally playing notes.
struct AudioThread
{
    AudioThread (juce::AudioPluginInstance& p, bool playNotes) : plugin (p), notes (playNotes)
    {
        thread = std::thread ([this] { run(); });
    }
    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        std::minstd_rand random (7);
        std::array<bool, 128> held {};
        while (running)
        {
            juce::MidiBuffer midi;
            if (notes)
            {
                const int note = 48 + (int) (random() % 24);
                midi.addEvent (held[(size_t) note] ? juce::MidiMessage::noteOff (1, note)
                                                   : juce::MidiMessage::noteOn (1, note, (juce::uint8) 90),
                               (int) (random() % blockSize));
                held[(size_t) note] = ! held[(size_t) note];
            }
            plugin.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                if (! std::isfinite (buffer.getMagnitude (c, 0, blockSize)))
                    ++nonFinite;
            peak = std::max (peak.load(), buffer.getMagnitude (0, blockSize));
            std::this_thread::sleep_for (std::chrono::microseconds (1500));
        }
        juce::MidiBuffer offs;
        for (int note = 0; note < 128; ++note)
            if (held[(size_t) note])
                offs.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        plugin.processBlock (buffer, offs);
    }

    juce::AudioPluginInstance& plugin;
    const bool notes;
    std::atomic<bool> running { true };
    std::atomic<int> nonFinite { 0 };
    std::atomic<float> peak { 0.0f };
    std::thread thread;
};
} // namespace

TEST_F (HostedEditor, theWindowOpensAt936By620AndTheHostCannotSizeItPastItsLimits)
{
    ASSERT_TRUE (plugin->hasEditor());
    auto window = openWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getWidth(), 936);
    EXPECT_EQ (window->getHeight(), 620);

    struct Request
    {
        int w, h, expectedW, expectedH;
    };
    for (auto r : { Request { 300, 200, 620, 520 }, Request { 2000, 1400, 1500, 1050 }, Request { 937, 621, 937, 621 },
                    Request { 619, 1051, 620, 1050 }, Request { 1200, 700, 1200, 700 } })
    {
        window->setSize (r.w, r.h);
        pump (20);
        EXPECT_EQ (window->getWidth(), r.expectedW) << "asked for " << r.w << " x " << r.h;
        EXPECT_EQ (window->getHeight(), r.expectedH) << "asked for " << r.w << " x " << r.h;
    }
}

TEST_F (HostedEditor, atContentScaleTwoTheWindowCoversTwiceThePixels)
{
    auto window = openWindow();
    ASSERT_NE (window, nullptr);
    window->setScaleFactor (2.0f);
    pump (60);
    EXPECT_EQ (window->getWidth(), 1872);
    EXPECT_EQ (window->getHeight(), 1240);
    window->setScaleFactor (1.5f);
    pump (60);
    EXPECT_EQ (window->getWidth(), 1404);
    EXPECT_EQ (window->getHeight(), 930);
}

TEST_F (HostedEditor, viewsCreatedAndDeletedWithoutEverBeingShownCostNothing)
{
    for (int i = 0; i < 10; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getWidth(), 936);
        window.reset();
        EXPECT_TRUE (plugin->hasEditor()) << "asking creates and deletes one more view";
    }
    pump (50);
}

TEST_F (HostedEditor, closingTheWindowWhileTheListenButtonIsHeldLeavesNoNoteSounding)
{
    AudioThread audio (*plugin, false);
    auto window = openWindow();
    ASSERT_NE (window, nullptr);
    Pointer pointer;
    ASSERT_NE (pointer.display, nullptr);
    pointer.moveTo (windowOrigin + listenButton);
    pump (30);
    pointer.button (true);
    pump (200);
    audio.peak = 0.0f;
    pump (100);
    EXPECT_GT (audio.peak.load(), 0.01f) << "the listen button sounds while held";

    window.reset();
    pump (50);
    pointer.button (false);
    audio.stop();

    EXPECT_EQ (audio.nonFinite.load(), 0);
    renderQuietly ((int) (0.5 * sampleRate / blockSize));
    EXPECT_LT (renderQuietly ((int) (0.5 * sampleRate / blockSize)), 1.0e-4f) << "a note outlived the editor";
}

TEST_F (HostedEditor, fiftyOpenAndCloseCyclesDuringAudioAndParameterChangesLeaveNothingBehind)
{
    AudioThread audio (*plugin, true);
    const auto parameters = ownParameters();
    ASSERT_GE (parameters.size(), 14);
    std::atomic<bool> changing { true };
    std::thread changer ([&] {
        std::minstd_rand random (11);
        while (changing)
        {
            auto* p = parameters[(int) (random() % (unsigned) parameters.size())];
            p->beginChangeGesture();
            p->setValueNotifyingHost ((float) (random() % 1000) / 999.0f);
            p->endChangeGesture();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    Pointer pointer;
    ASSERT_NE (pointer.display, nullptr);
    std::minstd_rand random (3);
    size_t heapAfterWarmUp = 0;
    constexpr int cycles = 50, warmUp = 10;
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        if (cycle == warmUp)
            heapAfterWarmUp = heapInUse();
        auto window = openWindow();
        ASSERT_NE (window, nullptr) << "cycle " << cycle;
        switch (cycle % 5)
        {
        // After a resize the framework's host side (7.0.5) answers the plug-in window's configure
        // event with a deferred call into its embedding component and must get to run it before
        // that component is deleted; so a resized window is closed only once the events are through.
        case 1:
            window->setSize (620 + (int) (random() % 880), 520 + (int) (random() % 530));
            pump (50);
            break;
        case 2:
            window->setScaleFactor (cycle % 2 == 0 ? 2.0f : 1.5f);
            pump (50);
            break;
        case 3: // closed with the listen button held
            pointer.moveTo (windowOrigin + listenButton);
            pump (10);
            pointer.button (true);
            break;
        default:
            break;
        }
        pump ((int) (random() % 40));
        window.reset();
        pointer.button (false);
        pump (5);
    }
    const size_t heapAtEnd = heapInUse();

    changing = false;
    changer.join();
    audio.stop();
    EXPECT_EQ (audio.nonFinite.load(), 0);

    // Forty editors kept alive would hold their background, scene and text images: far above this.
    EXPECT_LT ((double) heapAtEnd - (double) heapAfterWarmUp, 8.0e6)
        << "heap grew from " << heapAfterWarmUp << " to " << heapAtEnd << " bytes";

    restoreDefaults();
    pump (20);
    renderQuietly ((int) (4.0 * sampleRate / blockSize)); // the longest release, set by the changer, is 3 s
    EXPECT_LT (renderQuietly ((int) (0.5 * sampleRate / blockSize)), 1.0e-4f) << "a note is still sounding";
}
