#pragma once

#include "processor/BirdsProcessor.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

// The framework's standalone window with the app's own Options menu: the presets (the factory ones
// and the user's, with saving and opening .vstpreset files in the user's VST3 preset folder), the
// state files with their own extension, a reset that asks first, and a line in the window while no
// audio output is open, pointing to the settings that open one.
class BirdsStandaloneWindow final : public juce::StandaloneFilterWindow, private juce::ChangeListener
{
public:
    // The Options menu's items; a preset's item is its base plus its place in its list.
    enum Item
    {
        audioSettings = 1,
        savePreset,
        openPreset,
        saveState,
        loadState,
        reset,
        factoryPresetBase = 100,
        userPresetBase = 1000
    };

    // The extension of the files "Save current state..." writes.
    static constexpr const char* stateExtension = ".zorvelbirds";
    static constexpr const char* noOutputText
        = "No audio output is open: choose one in Options > Audio/MIDI Settings...";

    BirdsStandaloneWindow (const juce::String& title, juce::Colour background, juce::PropertySet* settings);
    ~BirdsStandaloneWindow() override;

    BirdsProcessor* birds() const;
    juce::PopupMenu optionsMenu();
    void handleOptionsItem (int item);
    bool showsNoOutputNotice() const { return noOutput.isVisible(); }

    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void updateNoOutputNotice();

    void askToSavePreset();
    void askToOpenPreset();
    void askToSaveState();
    void askToLoadState();
    void askToReset();
    void choose (const juce::String& title, const juce::File& start, const juce::String& pattern, bool saving,
                 std::function<void (const juce::File&)> chosen);

    std::unique_ptr<juce::FileChooser> chooser;
    juce::Array<juce::File> userPresets; // as the menu last listed them
    juce::Label noOutput;
    bool noOutputDismissed = false;
};
