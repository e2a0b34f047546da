// The Standalone app's Options menu and its presets, on the app's own window (not shown): the
// factory presets and the user's listed, a user preset saved as a .vstpreset in the user's VST3
// preset folder and opened again, a factory preset keeping the bird.

#include "presets/Vst3PresetFile.h"
#include "standalone/BirdsStandaloneWindow.h"
#include "standalone/UserPresets.h"

#include "HeadlessScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using Table = birdsEngine::ParameterTable;

// The app's window with a home folder of its own, so that the user's preset folder is a new one.
struct StandaloneWindow : testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::TemporaryFile home;
    juce::String savedHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    juce::PropertiesFile::Options options;
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<BirdsStandaloneWindow> window;

    void SetUp() override
    {
        headless::ensureAScreen();
        home.getFile().createDirectory();
        setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
        settings = std::make_unique<juce::PropertiesFile> (home.getFile().getChildFile ("app.settings"), options);
        window = std::make_unique<BirdsStandaloneWindow> ("Zorvel Birds", juce::Colours::black, settings.get());
        ASSERT_NE (window->birds(), nullptr);
    }

    void TearDown() override
    {
        window = nullptr;
        setenv ("HOME", savedHome.toRawUTF8(), 1);
        home.getFile().deleteRecursively();
    }

    BirdsProcessor& processor() { return *window->birds(); }

    void set (const char* id, float value)
    {
        auto* parameter = processor().getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float valueOf (const char* id) { return processor().getValueTreeState().getRawParameterValue (id)->load(); }

    // The item of the menu (or its submenus) with this text; 0 when there is none.
    static int itemCalled (const juce::PopupMenu& menu, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
            if (items.getItem().text == text)
                return items.getItem().itemID;
        return 0;
    }
};

TEST_F (StandaloneWindow, theOptionsMenuListsEveryFactoryPresetThenTheUsersOwnAndThePresetAndStateCommands)
{
    ASSERT_TRUE (UserPresets::save (processor(), UserPresets::fileFor ("Mi mirlo")));
    const auto menu = window->optionsMenu();
    for (const auto& preset : FactoryPresets::all())
        EXPECT_NE (itemCalled (menu, juce::String::fromUTF8 (preset.name)), 0) << preset.key;
    EXPECT_GE (itemCalled (menu, "Mi mirlo"), BirdsStandaloneWindow::userPresetBase);
    for (const char* command : { "Audio/MIDI Settings...", "Save preset...", "Open preset...", "Save current state...",
                                 "Load a saved state...", "Reset to default state..." })
        EXPECT_NE (itemCalled (menu, command), 0) << command;
}

TEST_F (StandaloneWindow, aUserPresetSavedInTheVst3PresetFolderReopensWithItsBirdAndControls)
{
    set ("species", 2.0f);
    set ("echo", 0.4f);
    set ("release", 1.25f);
    set ("vowel", 0.8f);
    processor().setLanguage ("ja");
    const auto file = UserPresets::fileFor ("Eco del mirlo");
    ASSERT_TRUE (UserPresets::save (processor(), file));
    EXPECT_EQ (file.getParentDirectory(), home.getFile().getChildFile (".vst3/presets/Plovek Company/Zorvel Birds"));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    ASSERT_TRUE (Vst3PresetFile::read (bytes).has_value()) << "a .vstpreset of the instrument";

    set ("species", 0.0f);
    set ("echo", 0.0f);
    set ("release", 0.045f);
    set ("vowel", 0.45f);
    processor().setLanguage ("de");
    const auto menu = window->optionsMenu();
    window->handleOptionsItem (itemCalled (menu, "Eco del mirlo"));

    EXPECT_EQ (valueOf ("species"), 2.0f);
    EXPECT_FLOAT_EQ (valueOf ("echo"), 0.4f);
    EXPECT_FLOAT_EQ (valueOf ("release"), 1.25f);
    EXPECT_FLOAT_EQ (valueOf ("vowel"), 0.8f);
    EXPECT_EQ (processor().language(), "de") << "the language stays the user's";
}

TEST_F (StandaloneWindow, aFactoryPresetFromTheMenuSetsTheSoundAndKeepsTheBird)
{
    set ("species", 2.0f);
    const auto& preset = FactoryPresets::all()[2];
    window->handleOptionsItem (itemCalled (window->optionsMenu(), juce::String::fromUTF8 (preset.name)));
    const auto values = preset.values();
    for (size_t row = 0; row < values.size(); ++row)
        EXPECT_FLOAT_EQ (valueOf (Table::definitions[row].id), values[row]) << Table::definitions[row].id;
    EXPECT_EQ (valueOf ("species"), 2.0f);
}

TEST_F (StandaloneWindow, offersJackBesideAlsa)
{
    juce::StringArray types;
    for (auto* type : window->getDeviceManager().getAvailableDeviceTypes())
        types.add (type->getTypeName());
    EXPECT_TRUE (types.contains ("ALSA")) << types.joinIntoString (", ");
    EXPECT_TRUE (types.contains ("JACK")) << types.joinIntoString (", ");
}

TEST_F (StandaloneWindow, withNoAudioOutputOpenTheWindowSaysSoPointingToTheSettings)
{
    if (window->getDeviceManager().getCurrentAudioDevice() != nullptr)
        GTEST_SKIP() << "this machine gave the app an audio output";
    EXPECT_TRUE (window->showsNoOutputNotice());
    EXPECT_TRUE (juce::String (BirdsStandaloneWindow::noOutputText).contains ("Options > Audio/MIDI Settings"));
}

TEST_F (StandaloneWindow, aFileThatIsNoPresetOfTheInstrumentOpensNothing)
{
    set ("echo", 0.3f);
    const auto junk = UserPresets::fileFor ("Basura");
    junk.getParentDirectory().createDirectory();
    ASSERT_TRUE (junk.replaceWithText ("VST3 not really a preset"));
    EXPECT_FALSE (UserPresets::open (processor(), junk));
    EXPECT_FLOAT_EQ (valueOf ("echo"), 0.3f);
}
} // namespace
