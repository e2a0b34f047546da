#include "standalone/BirdsStandaloneWindow.h"

#include "standalone/UserPresets.h"

namespace
{
constexpr const char* presetExtension = ".vstpreset";
constexpr const char* lastStateKey = "lastStateFile";
constexpr int noticeHeight = 26;
// A saved state is a few kilobytes; anything far larger is not one.
constexpr juce::int64 stateSizeLimit = 1 << 20;

void warn (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
}
} // namespace

BirdsStandaloneWindow::BirdsStandaloneWindow (const juce::String& title, juce::Colour background,
                                              juce::PropertySet* settings)
    : juce::StandaloneFilterWindow (title, background, settings, false)
{
    noOutput.setText (noOutputText, juce::dontSendNotification);
    noOutput.setComponentID ("noAudioOutput");
    noOutput.setJustificationType (juce::Justification::centred);
    noOutput.setColour (juce::Label::backgroundColourId, juce::Colour (0xffb3541e));
    noOutput.setColour (juce::Label::textColourId, juce::Colours::white);
    noOutput.setTooltip ("Click to hide");
    noOutput.addMouseListener (this, false);
    juce::Component::addChildComponent (noOutput);
    getDeviceManager().addChangeListener (this);
    updateNoOutputNotice();
}

BirdsStandaloneWindow::~BirdsStandaloneWindow()
{
    getDeviceManager().removeChangeListener (this);
}

BirdsProcessor* BirdsStandaloneWindow::birds() const
{
    return dynamic_cast<BirdsProcessor*> (getAudioProcessor());
}

juce::PopupMenu BirdsStandaloneWindow::optionsMenu()
{
    juce::PopupMenu presets;
    const auto& factory = FactoryPresets::all();
    for (size_t i = 0; i < factory.size(); ++i)
        presets.addItem (factoryPresetBase + (int) i, juce::String::fromUTF8 (factory[i].name));
    userPresets = UserPresets::list();
    if (! userPresets.isEmpty())
    {
        presets.addSeparator();
        for (int i = 0; i < userPresets.size() && userPresetBase + i < std::numeric_limits<int>::max(); ++i)
            presets.addItem (userPresetBase + i, userPresets[i].getFileNameWithoutExtension());
    }

    juce::PopupMenu menu;
    menu.addItem (audioSettings, "Audio/MIDI Settings...");
    menu.addSeparator();
    menu.addSubMenu ("Presets", presets);
    menu.addItem (savePreset, "Save preset...");
    menu.addItem (openPreset, "Open preset...");
    menu.addSeparator();
    menu.addItem (saveState, "Save current state...");
    menu.addItem (loadState, "Load a saved state...");
    menu.addSeparator();
    menu.addItem (reset, "Reset to default state...");
    return menu;
}

void BirdsStandaloneWindow::handleOptionsItem (int item)
{
    auto* processor = birds();
    if (item >= userPresetBase)
    {
        if (processor != nullptr && item - userPresetBase < userPresets.size()
            && ! UserPresets::open (*processor, userPresets[item - userPresetBase]))
            warn ("Open preset", "This file is not a preset of Zorvel Birds.");
        return;
    }
    if (item >= factoryPresetBase)
    {
        const auto index = (size_t) (item - factoryPresetBase);
        if (processor != nullptr && index < FactoryPresets::all().size())
            UserPresets::apply (*processor, FactoryPresets::all()[index]);
        return;
    }
    switch (item)
    {
    case audioSettings:
        pluginHolder->showAudioSettingsDialog();
        break;
    case savePreset:
        askToSavePreset();
        break;
    case openPreset:
        askToOpenPreset();
        break;
    case saveState:
        askToSaveState();
        break;
    case loadState:
        askToLoadState();
        break;
    case reset:
        askToReset();
        break;
    default:
        break;
    }
}

void BirdsStandaloneWindow::buttonClicked (juce::Button*)
{
    optionsMenu().showMenuAsync (juce::PopupMenu::Options(),
                                 [safe = juce::Component::SafePointer<BirdsStandaloneWindow> (this)] (int item) {
                                     if (safe != nullptr && item != 0)
                                         safe->handleOptionsItem (item);
                                 });
}

void BirdsStandaloneWindow::choose (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                    bool saving, std::function<void (const juce::File&)> chosen)
{
    using Browser = juce::FileBrowserComponent;
    const int flags = saving ? Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting
                             : Browser::openMode | Browser::canSelectFiles;
    chooser = std::make_unique<juce::FileChooser> (title, start, pattern);
    chooser->launchAsync (flags, [chosen = std::move (chosen)] (const juce::FileChooser& fc) {
        if (fc.getResult() != juce::File())
            chosen (fc.getResult());
    });
}

void BirdsStandaloneWindow::askToSavePreset()
{
    UserPresets::folder().createDirectory();
    choose ("Save preset", UserPresets::folder(), juce::String ("*") + presetExtension, true,
            [this] (const juce::File& file) {
                const auto target = file.hasFileExtension (presetExtension) ? file
                                                                            : file.withFileExtension (presetExtension);
                if (auto* processor = birds(); processor == nullptr || ! UserPresets::save (*processor, target))
                    warn ("Save preset", "The preset could not be written to " + target.getFullPathName());
            });
}

void BirdsStandaloneWindow::askToOpenPreset()
{
    choose ("Open preset", UserPresets::folder(), juce::String ("*") + presetExtension, false,
            [this] (const juce::File& file) {
                if (auto* processor = birds(); processor == nullptr || ! UserPresets::open (*processor, file))
                    warn ("Open preset", "This file is not a preset of Zorvel Birds.");
            });
}

void BirdsStandaloneWindow::askToSaveState()
{
    auto* settings = pluginHolder->settings.get();
    const juce::File last (settings != nullptr ? settings->getValue (lastStateKey) : juce::String());
    const auto start = last != juce::File() ? last
                                            : juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                                  .getChildFile (juce::String (JucePlugin_Name) + stateExtension);
    choose ("Save current state", start, juce::String ("*") + stateExtension, true, [this] (const juce::File& file) {
        const auto target = file.hasFileExtension (stateExtension) ? file : file.withFileExtension (stateExtension);
        juce::MemoryBlock state;
        if (auto* processor = birds())
            processor->getStateInformation (state);
        if (state.isEmpty() || ! target.replaceWithData (state.getData(), state.getSize()))
            warn ("Save current state", "The state could not be written to " + target.getFullPathName());
        else if (auto* settings = pluginHolder->settings.get())
            settings->setValue (lastStateKey, target.getFullPathName());
    });
}

void BirdsStandaloneWindow::askToLoadState()
{
    auto* settings = pluginHolder->settings.get();
    const juce::File last (settings != nullptr ? settings->getValue (lastStateKey) : juce::String());
    const auto start = last != juce::File() ? last : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    choose ("Load a saved state", start, juce::String ("*") + stateExtension, false, [this] (const juce::File& file) {
        juce::MemoryBlock state;
        if (file.getSize() > stateSizeLimit || ! file.loadFileAsData (state))
        {
            warn ("Load a saved state", "The file could not be read: " + file.getFullPathName());
            return;
        }
        if (auto* processor = birds())
            processor->setStateInformation (state.getData(), (int) state.getSize());
        if (auto* settings = pluginHolder->settings.get())
            settings->setValue (lastStateKey, file.getFullPathName());
    });
}

void BirdsStandaloneWindow::askToReset()
{
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                      .withTitle ("Reset to default state")
                                      .withMessage ("Every control, the bird and the language go back to their "
                                                    "defaults. Your presets and saved states are kept.")
                                      .withButton ("Reset")
                                      .withButton ("Cancel")
                                      .withAssociatedComponent (this),
                                  [safe = juce::Component::SafePointer<BirdsStandaloneWindow> (this)] (int button) {
                                      if (button == 1 && safe != nullptr)
                                          safe->resetToDefaultState();
                                  });
}

void BirdsStandaloneWindow::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateNoOutputNotice();
}

// Said once: shown while no output is open until the user hides it; gone once an output opens.
void BirdsStandaloneWindow::updateNoOutputNotice()
{
    const auto* device = getDeviceManager().getCurrentAudioDevice();
    const bool silent = device == nullptr || device->getActiveOutputChannels().isZero();
    noOutput.setVisible (silent && ! noOutputDismissed);
    if (! silent)
        noOutputDismissed = true;
    resized();
}

void BirdsStandaloneWindow::resized()
{
    juce::StandaloneFilterWindow::resized();
    if (auto* content = getContentComponent())
        noOutput.setBounds (content->getBounds().withHeight (noticeHeight));
    noOutput.toFront (false);
}

void BirdsStandaloneWindow::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == &noOutput)
    {
        noOutputDismissed = true;
        noOutput.setVisible (false);
        return;
    }
    juce::StandaloneFilterWindow::mouseDown (event);
}
