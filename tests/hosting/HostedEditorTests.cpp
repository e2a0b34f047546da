// The editor of the built bundle, opened through the framework's VST3 hosting in a real X window
// (the test runs under Xvfb): its size and limits, content scale, opening without showing, and
// opening and closing again and again while audio renders and parameters change on other threads.

#include "HostXEvents.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <malloc.h>
#include <random>
#include <set>
#include <thread>

namespace
{
// Xlib must be told about threads before anything opens a display, and a harmless error (a window
// gone a moment early) must not end the process, which is Xlib's default.
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

const bool xReady = [] {
    XInitThreads();
    XSetErrorHandler (ignoreXError);
    return true;
}();

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
const juce::Point<int> windowOrigin { 40, 30 };
// Where the listen button sits in the window at its default size (the stage's pad column).
const juce::Point<int> listenButton { 694 + 113, 339 + 16 };

// A connection of the test's own to the display. A busy server can turn a connection away for a
// moment (the socket answers "try again"), so it is asked until it takes one, within a bound.
Display* openDisplay()
{
    const double end = juce::Time::getMillisecondCounterHiRes() + 10000.0;
    Display* display = XOpenDisplay (nullptr);
    while (display == nullptr && juce::Time::getMillisecondCounterHiRes() < end)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
        display = XOpenDisplay (nullptr);
    }
    return display;
}

// Pointer presses as the X server delivers them, from a connection of the test's own. Each call
// returns once the server has taken the event in, so events reach the windows in the order sent.
struct Pointer
{
    Display* display = openDisplay();
    ~Pointer()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
    void moveTo (juce::Point<int> p)
    {
        XTestFakeMotionEvent (display, -1, p.x, p.y, CurrentTime);
        XSync (display, False);
    }
    void button (bool down)
    {
        XTestFakeButtonEvent (display, 1, down ? True : False, CurrentTime);
        XSync (display, False);
    }
};

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Runs the message loop until `done` holds; false when it still does not after `limitMs`, a bound
// for a test that has failed, never a time the test relies on.
template <typename Condition> bool pumpUntil (Condition done, double limitMs = 30000.0)
{
    const double end = juce::Time::getMillisecondCounterHiRes() + limitMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        pump (5);
    }
    return true;
}

// Until every message posted before this call has been delivered (twice over, so that what those
// messages post in turn is delivered too).
void flushMessages()
{
    for (int round = 0; round < 2; ++round)
    {
        auto delivered = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        pumpUntil ([&] { return delivered->load(); });
    }
}

// What the X server shows, from a connection of the test's own: whether the window of a component
// and every window inside it (the plug-in's view is one) is mapped, and whether its area on the
// screen has been painted (many colours, where an unpainted window shows one).
struct Screen
{
    Display* display = openDisplay();
    ~Screen()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    // Whether `window` is viewable at the given size and some window inside it, viewable too, has
    // that size: the plug-in's view fills the host's window once it is shown at the window's size.
    bool mappedWithViewInside (::Window window, int width, int height)
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
            return false;
        return attributes.width == width && attributes.height == height && holds (window, width, height);
    }

    bool holds (::Window window, int width, int height)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return false;
        bool found = false;
        for (unsigned int i = 0; i < count && ! found; ++i)
        {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;
            found = (attributes.width == width && attributes.height == height) || holds (children[i], width, height);
        }
        if (children != nullptr)
            XFree (children);
        return found;
    }

    // A property of no meaning changed on `window`, so that its owner gets an event: once that is
    // handled, every event sent to the owner before it has been handled too.
    void nudge (::Window window)
    {
        const Atom atom = XInternAtom (display, "BIRDS_TEST_NUDGE", False);
        const long value = 0;
        XChangeProperty (display, window, atom, XA_INTEGER, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (&value), 1);
        XSync (display, False);
    }

    // Distinct colours on a grid over the area.
    int colours (juce::Rectangle<int> area)
    {
        XImage* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                   (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        std::set<unsigned long> seen;
        for (int y = 0; y < area.getHeight(); y += 7)
            for (int x = 0; x < area.getWidth(); x += 7)
                seen.insert (XGetPixel (image, x, y));
        XDestroyImage (image);
        return (int) seen.size();
    }
};

::Window nativeWindowOf (juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr ? (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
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
        ASSERT_NE (screen.display, nullptr) << "the test cannot open a connection of its own to the display";
        ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
            << "these tests need an X display (tests/support/own-x-display.sh gives them one)";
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
            EXPECT_TRUE (waitUntilShown (*window)) << "the plug-in's view was not mapped and painted";
        }
        return window;
    }

    // Until the host's window and the plug-in's view inside it are mapped and the view is painted,
    // and the events that brought them are through (see settled).
    bool waitUntilShown (juce::Component& window)
    {
        const auto area = juce::Rectangle<int> (window.getWidth(), window.getHeight()) + windowOrigin;
        const bool shown = pumpUntil ([&] {
            const auto native = nativeWindowOf (window);
            return native != 0 && screen.mappedWithViewInside (native, window.getWidth(), window.getHeight())
                   && screen.colours (area) >= minimumPaintedColours;
        });
        return settled (window) && shown;
    }

    // Until the plug-in's view has the host's window's size on the screen, and the events that
    // brought it are through: the framework's host side (7.0.5) answers each configure event of
    // the view with a deferred call into its embedding component, which must run before that
    // component is deleted. The server has sent those events once it shows the new size; an event
    // of the test's own sent after them makes the host read its connection up to it (events can
    // otherwise wait unread in its queue indefinitely), and then the calls they posted are delivered.
    bool settled (juce::Component& window)
    {
        const auto native = nativeWindowOf (window);
        if (native == 0)
            return false;
        const bool resized = pumpUntil (
            [&] { return screen.mappedWithViewInside (native, window.getWidth(), window.getHeight()); });
        screen.nudge (native);
        const bool read = pumpUntil ([&] {
            if (! hostx::eventsPending())
                return true;
            screen.nudge (native);
            return false;
        });
        flushMessages();
        return resized && read;
    }

    // Until the audio thread has rendered a block louder than `level`.
    template <typename Audio> bool waitForSound (Audio& audio, float level)
    {
        audio.peak = 0.0f;
        return pumpUntil ([&] { return audio.peak.load() > level; });
    }

    // The editor's panels, labels and scene give far more colours than this; a window not yet
    // painted shows one.
    static constexpr int minimumPaintedColours = 16;
    Screen screen;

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
        EXPECT_TRUE (settled (*window)) << "asked for " << r.w << " x " << r.h;
        EXPECT_EQ (window->getWidth(), r.expectedW) << "asked for " << r.w << " x " << r.h;
        EXPECT_EQ (window->getHeight(), r.expectedH) << "asked for " << r.w << " x " << r.h;
    }
}

TEST_F (HostedEditor, atContentScaleTwoTheWindowCoversTwiceThePixels)
{
    auto window = openWindow();
    ASSERT_NE (window, nullptr);
    window->setScaleFactor (2.0f);
    EXPECT_TRUE (settled (*window));
    EXPECT_EQ (window->getWidth(), 1872);
    EXPECT_EQ (window->getHeight(), 1240);
    window->setScaleFactor (1.5f);
    EXPECT_TRUE (settled (*window));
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
    flushMessages();
}

TEST_F (HostedEditor, closingTheWindowWhileTheListenButtonIsHeldLeavesNoNoteSounding)
{
    AudioThread audio (*plugin, false);
    auto window = openWindow();
    ASSERT_NE (window, nullptr);
    Pointer pointer;
    ASSERT_NE (pointer.display, nullptr);
    pointer.moveTo (windowOrigin + listenButton);
    pointer.button (true);
    EXPECT_TRUE (waitForSound (audio, 0.01f)) << "the listen button sounds while held";
    EXPECT_TRUE (waitForSound (audio, 0.01f)) << "and goes on sounding";

    window.reset();
    flushMessages();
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
        // A resized window is closed only once the resize has settled (see settled).
        case 1:
            window->setSize (620 + (int) (random() % 880), 520 + (int) (random() % 530));
            EXPECT_TRUE (settled (*window)) << "cycle " << cycle;
            break;
        case 2:
            window->setScaleFactor (cycle % 2 == 0 ? 2.0f : 1.5f);
            EXPECT_TRUE (settled (*window)) << "cycle " << cycle;
            break;
        case 3: // closed with the listen button held
            pointer.moveTo (windowOrigin + listenButton);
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
    flushMessages();
    renderQuietly ((int) (4.0 * sampleRate / blockSize)); // the longest release, set by the changer, is 3 s
    EXPECT_LT (renderQuietly ((int) (0.5 * sampleRate / blockSize)), 1.0e-4f) << "a note is still sounding";
}
