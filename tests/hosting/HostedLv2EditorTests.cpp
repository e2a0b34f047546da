// The LV2 bundle's editor opened through the framework's LV2 hosting in a real X window (the test runs
// on an Xvfb display of its own): a fader moved by the pointer reaches the host as a write to the
// parameter's control port, between a touch and its release, as a host records automation from it.

#include "PluginHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include "XPointer.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// A point inside the Vowel fader of the editor at its default size.
const juce::Point<int> vowelFader { 121, 470 };

// What a host hears of one parameter: its gestures, in order, and its last value.
struct HostSide : juce::AudioProcessorParameter::Listener
{
    juce::StringArray events;
    float lastValue = -1.0f;

    void parameterValueChanged (int, float value) override { lastValue = value; }
    void parameterGestureChanged (int, bool starting) override { events.add (starting ? "touch" : "release"); }
};

struct HostedLv2Editor : testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    render::PluginHost host { render::PluginFormat::lv2, juce::File (BIRDS_LV2_BUNDLE), sampleRate, blockSize };
    juce::AudioBuffer<float> buffer { 2, blockSize };

    void SetUp() override
    {
        ASSERT_TRUE (birdstest::xReady);
        ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
            << "these tests need an X display";
        host.plugin().prepareToPlay (sampleRate, blockSize);
    }

    void TearDown() override { host.plugin().releaseResources(); }

    // Runs the message loop and, as a host's audio does, the plug-in's blocks, which take the UI's
    // port writes to the host's parameters, until `done` holds (true) or `limit` milliseconds have passed.
    template <typename Condition> bool runUntil (Condition done, int limit = 10000)
    {
        for (int elapsed = 0; elapsed < limit; elapsed += 10)
        {
            if (done())
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            juce::MidiBuffer none;
            buffer.clear();
            host.plugin().processBlock (buffer, none);
        }
        return done();
    }
};
} // namespace

TEST_F (HostedLv2Editor, aFaderMovedInTheEditorReachesTheHostBetweenATouchAndItsRelease)
{
    auto* vowel = render::PluginHost::findParameter (host.plugin(), render::PluginFormat::lv2, "vowel");
    ASSERT_NE (vowel, nullptr);
    const auto before = vowel->getValue();
    HostSide hostSide;
    vowel->addListener (&hostSide);

    std::unique_ptr<juce::AudioProcessorEditor> window (host.plugin().createEditorIfNeeded());
    ASSERT_NE (window, nullptr);
    window->setTopLeftPosition (birdstest::windowOrigin);
    window->addToDesktop (0);
    window->setVisible (true);
    // Once it runs, the UI writes every parameter's value to its port: then it takes the pointer.
    ASSERT_TRUE (runUntil ([&] { return hostSide.lastValue >= 0.0f; })) << "the UI wrote no value";
    EXPECT_NEAR (hostSide.lastValue, before, 1.0e-6f) << "the UI wrote the plug-in's own Vowel";
    ASSERT_TRUE (hostSide.events.isEmpty()) << "opening the editor touches nothing";

    birdstest::Pointer pointer;
    ASSERT_NE (pointer.display, nullptr);
    auto at = birdstest::windowOrigin + vowelFader;
    // The plug-in's view is a window inside the host's: the fader can be pressed once it shows there.
    const auto hostWindow = (Window) (juce::pointer_sized_uint) window->getWindowHandle();
    ASSERT_TRUE (runUntil ([&] {
        const auto shown = pointer.windowAt (at);
        return shown != hostWindow && shown != DefaultRootWindow (pointer.display);
    })) << "the plug-in's view never showed in the host's window";
    // The view may take a press only once it has seen the pointer arrive: a press not answered by a
    // touch is released, whatever it did late is forgotten, and the press is made again.
    pointer.moveTo (at);
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        pointer.button (true);
        if (runUntil ([&] { return ! hostSide.events.isEmpty(); }, 1000))
            break;
        pointer.button (false);
        runUntil ([&] { return hostSide.events.size() == 2; }, 300);
        hostSide.events.clear();
    }
    ASSERT_EQ (hostSide.events.joinIntoString (" "), "touch") << "pressing the fader touched nothing";
    // Each step up raises the value the host hears (four steps stay below the fader's top).
    for (int step = 0; step < 4; ++step)
    {
        const auto heard = hostSide.lastValue;
        at = at.translated (0, -4);
        pointer.moveTo (at);
        EXPECT_TRUE (runUntil ([&] { return hostSide.lastValue > heard; })) << "step " << step;
    }
    pointer.button (false);
    runUntil ([&] { return hostSide.events.size() == 2; });
    vowel->removeListener (&hostSide);
    window.reset();

    EXPECT_GT (vowel->getValue(), before + 0.1f) << "the editor's move reached the host's Vowel port";
    EXPECT_EQ (hostSide.events.joinIntoString (" "), "touch release");
}
