#pragma once

// An editor on a small bank of the tests' own, optionally put "on screen" in a window whose peer
// records what it is asked to repaint, so that tests can see repaints, focus and the timer
// without a display.

#include "editor/EditorProbe.h"
#include "language/BirdsLanguages.h"
#include "plugin/BirdsPlugin.h"
#include "support/TestBanks.h"

#include <gtest/gtest.h>

namespace editortest
{
// A peer that draws nothing, is always focused and remembers every area it was asked to repaint.
class RecordingPeer final : public juce::ComponentPeer
{
public:
    RecordingPeer (juce::Component& c, int flags) : juce::ComponentPeer (c, flags) {}

    std::vector<juce::Rectangle<int>> repaints;

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& b, bool) override { bounds = b; }
    juce::Rectangle<int> getBounds() const override { return component.getBounds(); }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + getBounds().getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - getBounds().getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return component.getLocalBounds().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return true; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return true; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>& area) override { repaints.push_back (area); }
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> bounds;
};

// The host's window: a desktop component whose peer is a RecordingPeer.
class HostWindow final : public juce::Component
{
public:
    juce::ComponentPeer* createNewPeer (int flags, void*) override { return new RecordingPeer (*this, flags); }
    RecordingPeer* peer() { return dynamic_cast<RecordingPeer*> (getPeer()); }
};

inline juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

inline int languageIndex (const char* route)
{
    return BirdsLanguages::get().indexFor (route);
}

inline bool noKeyIsDown (int)
{
    return false;
}

// Three real species, so that they have common names in many languages and a bird to show.
inline std::shared_ptr<const BirdBank> threeSpecies()
{
    auto bird = [] (const char* id, const char* name, const char* scientific) {
        auto e = testbanks::entry (id, testbanks::sine (4800, 440.0, 48000.0));
        e.name = name;
        e.scientific = scientific;
        return e;
    };
    return testbanks::make ({ bird ("turdus-migratorius", "Zorzal americano", "Turdus migratorius"),
                              bird ("ramphastos-toco", "Tucán grande", "Ramphastos toco"),
                              bird ("phoenicopterus-ruber", "Flamenco", "Phoenicopterus ruber") });
}

// Note-ons and note-offs that reach the processor's keyboard state, per channel.
struct NoteLog final : juce::MidiKeyboardState::Listener
{
    struct Event
    {
        bool on;
        int channel, note;
    };
    std::vector<Event> events;

    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float) override
    {
        events.push_back ({ true, channel, note });
    }
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float) override
    {
        events.push_back ({ false, channel, note });
    }
    int count (bool on, int channel) const
    {
        int n = 0;
        for (auto& e : events)
            n += e.on == on && e.channel == channel ? 1 : 0;
        return n;
    }
};

// Parameter changes and gestures the host would see.
struct HostLog final : juce::AudioProcessorListener
{
    int changes = 0, gestureBegins = 0, gestureEnds = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestureBegins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestureEnds; }
};

struct EditorTest : testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::TemporaryFile languageFile { ".txt" };
    std::unique_ptr<BirdsPlugin> processor;
    std::unique_ptr<BirdsEditor> editor;
    HostWindow host;

    // The editor of a processor on `bank` (three species unless given), in the language `route`.
    BirdsEditor& open (const char* route = "en", std::shared_ptr<const BirdBank> bank = threeSpecies())
    {
        languageFile.getFile().replaceWithText (route);
        processor = std::make_unique<BirdsPlugin> (languageFile.getFile(), std::move (bank));
        editor = std::make_unique<BirdsEditor> (*processor, noKeyIsDown);
        return *editor;
    }

    // Puts the editor into a window on the (recorded) screen.
    RecordingPeer& show()
    {
        host.setSize (editor->getWidth(), editor->getHeight());
        host.addAndMakeVisible (*editor);
        host.setVisible (true);
        host.addToDesktop (0);
        return *host.peer();
    }

    void TearDown() override
    {
        editor.reset();
        host.removeFromDesktop();
        processor.reset();
    }

    template <typename Type = juce::Component> Type& part (const char* id)
    {
        auto* c = dynamic_cast<Type*> (editor->findChildWithID (id));
        if (c == nullptr)
            throw std::runtime_error (std::string ("no part ") + id);
        return *c;
    }

    juce::ComboBox& speciesBox() { return part<juce::ComboBox> ("species"); }
    juce::ComboBox& languageBox() { return part<juce::ComboBox> ("language"); }
    juce::Label& label (const char* id) { return part<juce::Label> (id); }
    juce::TextButton& previewButton() { return part<juce::TextButton> ("preview"); }
    BirdFader& fader (const char* id) { return part<BirdFader> (id); }
    BirdScene& scene() { return BirdsEditorProbe::scene (*editor); }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor->getValueTreeState().getParameter (id); }

    // Sets the species as a host automating it does: the normalised value, from outside the editor.
    void automateSpecies (int index)
    {
        auto& species = parameter (BirdsProcessor::speciesId);
        species.setValueNotifyingHost (species.convertTo0to1 ((float) index));
    }
};
} // namespace editortest
