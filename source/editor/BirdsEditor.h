#pragma once

#include "editor/BirdFader.h"
#include "editor/EditorLook.h"
#include "editor/MidiKeys.h"
#include "editor/Palette.h"
#include "editor/ProductTitle.h"
#include "editor/ScenePad.h"
#include "engine/ParameterTable.h"
#include "scene/BirdScene.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class BirdsProcessor;

// The instrument's window: a header with the logos, the title and the species and language
// selectors; a stage with the bird, the XY pad and the listen button; thirteen faders in four
// sections; and the on-screen keyboard. It polls the processor 30 times a second and never
// receives messages from it.
//
// Threads: message thread only. It reads the processor's atomics and talks to the audio thread
// through the parameters and the keyboard state.
class BirdsEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    using Look = BirdsEditorLook;
    using ProductTitle = BirdsProductTitle;
    using MidiKeys = BirdsMidiKeys;
    using ScenePad = BirdsScenePad;

    using ParameterTable = birdsEngine::ParameterTable;

    // One fader of the panel, in panel order: its parameter's row in the table, and the row.
    struct Control
    {
        int row;
        const char* id;
        const ParameterTable::Definition* definition;
        bool isTime() const noexcept { return definition->unit == ParameterTable::Unit::time; }
    };
    static constexpr int faderCount = ParameterTable::parameterCount;
    static const std::array<Control, faderCount> controls;
    static constexpr std::array<int, ParameterTable::sectionCount> sectionEnds = ParameterTable::sectionEnds();

    // The window's size: what it opens at, and what the host may resize it between.
    static constexpr int defaultWidth = 936, defaultHeight = 620;
    static constexpr int minimumWidth = 620, minimumHeight = 520;
    static constexpr int maximumWidth = 1500, maximumHeight = 1050;
    static constexpr int timerHz = 30;
    // With nothing sounding, moving or touched for a second, the editor polls this seldom instead.
    static constexpr int idleTimerHz = 4;
    static constexpr int keyboardPollHz = 20; // the framework keyboard's own rate
    static constexpr int loadingBarHeight = 3;

    BirdsEditor (BirdsProcessor& processor, bool (*isKeyDown) (int keyCode));
    ~BirdsEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void setScaleFactor (float newScale) override;

    void applyLanguage (int index);
    void refreshSpecies();

    // The context menu of a parameter's row: the host's own items for it where the host offers them,
    // then ours ("Type a value…" where `withTyping`, "Reset to default", "Learn MIDI controller" and,
    // when one is learned, "Forget controller CC n").
    juce::PopupMenu controlMenu (int row, bool withTyping);
    void showControlMenu (int position);
    // The typed-value field over fader `position`: Enter sets the value as one gesture, Escape or
    // leaving the field changes nothing, text that is no value is ignored, a number out of range is
    // held to it.
    void openValueEntry (int position);

    // The text a fader shows for a value, and the value typed text stands for.
    static juce::String formatValue (double value, bool isTime);
    static double parseValue (const juce::String& text, bool isTime);

private:
    friend struct BirdsEditorProbe; // tests and tools look at the parts and drive the timer

    void timerCallback() override;
    void showLoading();

    // Construction steps that are more than a line or two.
    void addLogos();
    void updateLogoImages();
    void setUpLabels();
    void setUpSelectors();
    void setUpFaders();
    void setUpKeyboard();

    // Run-time callbacks.
    void speciesParameterChanged (float value);
    void speciesChosen();
    void languageChosen();
    void previewStateChanged();
    void showingChanged();

    // Context menus, typed values and MIDI controllers (ControlMenu.cpp).
    void setUpControlMenus();
    void showPadMenu();
    void showMenu (juce::PopupMenu menu, juce::Component& target);
    void commitValueEntry();
    void closeValueEntry();
    void resetToDefault (int row);
    void toggleLearning (int row);
    void showHeldControllers();

    // The abbreviated caption a short-caption key has in a language, empty where it has none.
    static juce::String shortCaption (const juce::String& route, const juce::String& key);
    // Every short-caption key that has an abbreviation in some language.
    static juce::StringArray shortCaptionKeys();

    // Painting pieces.
    void paintBackground (juce::Graphics&);
    void paintStill (juce::Graphics&);
    void paintSectionCaptions (juce::Graphics&);

    BirdsProcessor& processor;
    Look look;
    BirdScene scene;
    ScenePad pad;
    std::array<juce::ImageComponent, 2> logos;
    ProductTitle title;
    juce::ComboBox speciesBox;
    juce::ComboBox languageBox;
    juce::Label speciesLabel;
    juce::Label languageLabel;
    juce::Label scientificLabel;
    juce::TextButton previewButton;
    MidiKeys keyboard;
    std::array<BirdFader, faderCount> faders;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, faderCount> attachments;
    std::unique_ptr<juce::ParameterAttachment> speciesAttachment;
    int shownLanguage = -1;
    std::array<juce::String, ParameterTable::sectionCount> sectionTitles;
    juce::TooltipWindow tooltips;
    juce::StringArray speciesNames;
    int shownSpecies = -2;
    bool previewHeld = false;
    juce::Rectangle<int> faderPanel;
    std::array<juce::Rectangle<int>, ParameterTable::sectionCount> sectionAreas;
    bool compact = false; // the layout in effect is the compact one
    juce::TextEditor valueEntry;
    int entryPosition = -1;                      // the fader the typed-value field is open over, or -1
    std::array<bool, faderCount> showingHeld {}; // the fader shows a controller's value, not its parameter's
    int learningRow = -1;                        // the row that was waiting for a controller at the last tick
    int stillTicks = 0;                          // ticks in a row with nothing to show
    juce::Point<float> lastMouse;
    // A line along the foot of the stage, as long as the share of recordings decoded, while any is not.
    struct LoadingBar : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (palette::accent); }
    } loadingBar;

    std::array<int, 2> logoPixels {}; // the size the logos' images were picked for

    // The background, hatching, scene backdrop and fader panel, drawn once per layout and pixel scale.
    struct BackgroundKey
    {
        int pixelWidth = 0, pixelHeight = 0;
        float scale = 0.0f;
        juce::Rectangle<int> stage, panel;
        bool operator!= (const BackgroundKey& o) const
        {
            return pixelWidth != o.pixelWidth || pixelHeight != o.pixelHeight || scale != o.scale || stage != o.stage
                   || panel != o.panel;
        }
    };
    juce::Image background;
    BackgroundKey backgroundKey;

    // Runs the timer only while the window is on screen, whichever ancestor shows or hides it.
    struct ShowingWatcher : juce::ComponentMovementWatcher
    {
        explicit ShowingWatcher (BirdsEditor& editor) : juce::ComponentMovementWatcher (&editor), owner (editor) {}
        void componentMovedOrResized (bool, bool) override {}
        void componentPeerChanged() override {}
        void componentVisibilityChanged() override { owner.showingChanged(); }
        using juce::ComponentMovementWatcher::componentMovedOrResized;
        using juce::ComponentMovementWatcher::componentVisibilityChanged;
        BirdsEditor& owner;
    };
    ShowingWatcher showingWatcher { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BirdsEditor)
};
