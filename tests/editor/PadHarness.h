#pragma once

// A scene pad on a real processor over a one-bird test bank, with what a host would see of it:
// the notes its keyboard state passes to the processor and the "tone" parameter's gestures and values.

#include "support/TestBanks.h"

#include "editor/ScenePad.h"
#include "language/BirdsLanguages.h"
#include "processor/BirdsProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace padtests
{
// One note message as the processor's keyboard listener receives it.
struct NoteEvent
{
    bool on;
    int channel;
    int note;
    float velocity;

    bool operator== (const NoteEvent& o) const
    {
        return on == o.on && channel == o.channel && note == o.note && velocity == o.velocity;
    }
};

inline NoteEvent on (int note)
{
    return { true, 1, note, 0.86f };
}
inline NoteEvent off (int note)
{
    return { false, 1, note, 0.0f };
}

inline std::ostream& operator<< (std::ostream& out, const NoteEvent& e)
{
    return out << (e.on ? "on(" : "off(") << e.channel << ", " << e.note << ", " << e.velocity << ")";
}

struct KeyboardWatcher : juce::MidiKeyboardState::Listener
{
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        events.push_back ({ true, channel, note, velocity });
        ++sounding[note];
    }
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        events.push_back ({ false, channel, note, velocity });
        --sounding[note];
    }

    // Note-ons not yet matched by a note-off, over all notes.
    int soundingCount() const
    {
        int total = 0;
        for (auto& [note, count] : sounding)
            total += count;
        return total;
    }

    std::vector<NoteEvent> events;
    std::map<int, int> sounding;
};

// What a host sees of the "tone" parameter.
struct ToneWatcher : juce::AudioProcessorParameter::Listener
{
    enum Kind
    {
        begin,
        end,
        value
    };
    struct Event
    {
        Kind kind;
        float value;
    };

    void parameterValueChanged (int, float newValue) override { events.push_back ({ value, newValue }); }
    void parameterGestureChanged (int, bool starting) override
    {
        events.push_back ({ starting ? begin : end, 0.0f });
        openGestures += starting ? 1 : -1;
    }

    int count (Kind kind) const
    {
        int n = 0;
        for (auto& e : events)
            n += e.kind == kind ? 1 : 0;
        return n;
    }
    std::vector<Kind> kinds() const
    {
        std::vector<Kind> out;
        for (auto& e : events)
            out.push_back (e.kind);
        return out;
    }

    std::vector<Event> events;
    int openGestures = 0;
};

// The injected key query: only Space can be down, and the tests say when it is.
inline bool spaceIsDown = false;
inline bool querySpace (int keyCode)
{
    return keyCode == juce::KeyPress::spaceKey && spaceIsDown;
}

inline int languageIndex (const char* route)
{
    return BirdsLanguages::get().indexFor (route);
}

constexpr int defaultWidth = 226, defaultHeight = 239; // the pad at the window's default size

class PadTest : public ::testing::Test
{
protected:
    PadTest()
    {
        spaceIsDown = false;
        keys().addListener (&notes);
        tone().addListener (&host);
        pad->setSize (defaultWidth, defaultHeight);
        pad->setVisible (true);
        pad->setCopy (languageIndex ("en"));
    }

    ~PadTest() override
    {
        pad.reset();
        tone().removeListener (&host);
        keys().removeListener (&notes);
    }

    juce::MidiKeyboardState& keys() { return processor.getKeyboardState(); }
    juce::RangedAudioParameter& tone() { return *processor.getValueTreeState().getParameter ("tone"); }

    // The host moves "tone" on its own, and the editor's timer lets the pad follow.
    void hostSetsTone (float value)
    {
        tone().setValueNotifyingHost (value);
        pad->syncTone();
    }

    void forgetEvents()
    {
        notes.events.clear();
        host.events.clear();
    }

    juce::MouseEvent mouse (juce::Point<float> p, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 p,
                 buttons,
                 1.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 pad.get(),
                 pad.get(),
                 now,
                 p,
                 now,
                 1,
                 false };
    }
    void press (juce::Point<float> p, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        pad->mouseDown (mouse (p, buttons));
    }
    void drag (juce::Point<float> p, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        pad->mouseDrag (mouse (p, buttons));
    }
    void lift (juce::Point<float> p, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        pad->mouseUp (mouse (p, buttons));
    }

    bool type (int keyCode, juce::ModifierKeys mods = {})
    {
        return pad->keyPressed (juce::KeyPress (keyCode, mods, 0));
    }
    void spaceDown()
    {
        spaceIsDown = true;
        type (juce::KeyPress::spaceKey);
    }
    // The physical key goes up: the query reports it and the component hears of a key change.
    bool spaceUp()
    {
        spaceIsDown = false;
        return pad->keyStateChanged (false);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    BirdsProcessor processor { juce::File::createTempFile ("pad-language"),
                               testbanks::make (
                                   { testbanks::entry ("wren", testbanks::sine (4800, 440.0, 48000.0)) }) };
    KeyboardWatcher notes;
    ToneWatcher host;
    std::unique_ptr<BirdsScenePad> pad = std::make_unique<BirdsScenePad> (processor, querySpace);
};
} // namespace padtests
