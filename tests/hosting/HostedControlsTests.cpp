// The faders of the built bundle's editor, opened through the framework's VST3 hosting in a real X
// window and played with real X input (XTest, as xdotool sends it): a right-click changes nothing,
// a Shift drag is fine, and a value typed into Release is the value the host sees.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

// After the framework: Xlib defines names the framework's headers use.
#include "XPointer.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
using birdstest::windowOrigin;
using birdstest::xReady;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// Fader columns at the default size: the panel's first column starts at x 22, columns are 67 px
// apart with a 7 px gap between sections; the faders' tracks run over y 403 to 536.
constexpr int faderTop = 403, faderHeight = 133;
int faderCentreX (int position, int section)
{
    return 22 + position * 67 + section * 7 + 32;
}

using XInput = birdstest::Pointer;

// Runs the message loop until `done` holds, for at most five seconds; true when it held.
template <typename Condition> bool pumpUntil (Condition done)
{
    for (int i = 0; i < 500 && ! done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return done();
}

struct HostedControls : testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> window;
    XInput input;

    void SetUp() override
    {
        ASSERT_TRUE (xReady);
        ASSERT_NE (input.display, nullptr) << "these tests need an X display";
        formats.addFormat (new juce::VST3PluginFormat());
        juce::OwnedArray<juce::PluginDescription> found;
        formats.getFormat (0)->findAllTypesForFile (found, BIRDS_VST3_BUNDLE);
        ASSERT_EQ (found.size(), 1);
        juce::String error;
        plugin = formats.createPluginInstance (*found[0], sampleRate, blockSize, error);
        ASSERT_NE (plugin, nullptr) << error;
        plugin->prepareToPlay (sampleRate, blockSize);
        window.reset (plugin->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        window->setTopLeftPosition (windowOrigin);
        window->addToDesktop (0);
        window->setVisible (true);
        ASSERT_TRUE (pumpUntil ([this] { return isMapped(); })) << "the window never appeared";
        // The plug-in's view is a window inside the host's: wait until it is mapped too.
        ASSERT_TRUE (pumpUntil ([this] { return childMapped(); })) << "the plug-in's view never appeared";
    }

    void TearDown() override
    {
        window.reset();
        if (plugin != nullptr)
            plugin->releaseResources();
        plugin.reset();
    }

    bool isMapped()
    {
        auto* peer = window->getPeer();
        if (peer == nullptr)
            return false;
        XWindowAttributes attributes {};
        return XGetWindowAttributes (input.display, (::Window) peer->getNativeHandle(), &attributes) != 0
               && attributes.map_state == IsViewable;
    }

    bool childMapped()
    {
        auto* peer = window->getPeer();
        ::Window root {}, parent {}, *children = nullptr;
        unsigned count = 0;
        if (peer == nullptr
            || XQueryTree (input.display, (::Window) peer->getNativeHandle(), &root, &parent, &children, &count) == 0)
            return false;
        bool mapped = false;
        for (unsigned i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};
            mapped = mapped
                     || (XGetWindowAttributes (input.display, children[i], &attributes) != 0
                         && attributes.map_state == IsViewable);
        }
        if (children != nullptr)
            XFree (children);
        return mapped;
    }

    juce::AudioProcessorParameter& parameter (const juce::String& name)
    {
        for (auto* p : plugin->getParameters())
            if (p->getName (100) == name)
                return *p;
        throw std::runtime_error (("no parameter " + name).toStdString());
    }

    juce::Array<float> values()
    {
        juce::Array<float> all;
        for (auto* p : plugin->getParameters())
            all.add (p->getValue());
        return all;
    }

    void press (juce::Point<int> at, int button)
    {
        input.moveTo (windowOrigin + at);
        input.button (button, true);
    }
};

// Glide, Gain and Release at the default size: their place in the panel and section.
const juce::Point<int> glideMiddle { faderCentreX (3, 0), faderTop + faderHeight / 2 };
const juce::Point<int> gainMiddle { faderCentreX (12, 3), faderTop + faderHeight / 2 };
const juce::Point<int> releaseCaption { faderCentreX (6, 1), faderTop + 12 };
} // namespace

// Every value a hosted parameter is set to.
struct ValueLog final : juce::AudioProcessorParameter::Listener
{
    std::vector<float> values;
    void parameterValueChanged (int, float value) override { values.push_back (value); }
    void parameterGestureChanged (int, bool) override {}
};

TEST_F (HostedControls, aRightClickOnAFaderOpensItsMenuAndChangesNoParameter)
{
    const auto before = values();
    auto& glide = parameter (juce::String::fromUTF8 ("Portamento"));
    ValueLog glideLog;
    glide.addListener (&glideLog);
    press (glideMiddle, 3);
    input.moveTo (windowOrigin + glideMiddle.translated (0, -20));
    input.button (3, false);
    input.tap (XK_Escape); // closes the menu
    // The right-click gave Glide the keys: End moves it to the top. Once that arrived, so had the click.
    input.tap (XK_End);
    ASSERT_TRUE (pumpUntil ([&] { return glide.getValue() == 1.0f; })) << "Glide never took the keys";
    glide.removeListener (&glideLog);
    EXPECT_EQ (glideLog.values, std::vector<float> { 1.0f }) << "Glide moved only for the End key";
    const auto after = values();
    for (int i = 0; i < before.size(); ++i)
    {
        if (plugin->getParameters()[i] != &glide)
            EXPECT_EQ (after[i], before[i]) << plugin->getParameters()[i]->getName (100);
    }
}

TEST_F (HostedControls, aShiftDragMovesAtATenthOfTheSpeedFromWhereTheValueIs)
{
    auto& gain = parameter ("Salida");
    const float before = gain.getValue();
    input.key (XK_Shift_L, true);
    press (gainMiddle, 1);
    input.moveTo (windowOrigin + gainMiddle.translated (0, -25));
    input.moveTo (windowOrigin + gainMiddle.translated (0, -50));
    input.button (1, false);
    input.key (XK_Shift_L, false);
    // 50 px of a travel of about 60 px: a plain drag would reach the top, a fine one a tenth of that.
    ASSERT_TRUE (pumpUntil ([&] { return gain.getValue() - before > 0.05f; })) << "the drag never arrived";
    EXPECT_LT (gain.getValue() - before, 0.15f) << "fine, not a full-speed drag";
    EXPECT_GT (gain.getValue() - before, 0.05f);
}

TEST_F (HostedControls, typing150MsAndEnterIntoReleaseGivesAHundredAndFiftyMilliseconds)
{
    auto& release = parameter (juce::String::fromUTF8 ("Liberación"));
    press (releaseCaption, 1); // gives Release the keys
    input.button (1, false);
    input.tap (XK_Return); // opens the field
    for (const KeySym key : { XK_1, XK_5, XK_0, XK_space, XK_m, XK_s })
        input.tap (key);
    input.tap (XK_Return);
    const float expected = (0.15f - 0.005f) / (3.0f - 0.005f);
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (release.getValue() - expected) < 1.0e-5f; }))
        << "Release is at " << release.getText (release.getValue(), 32);
}
