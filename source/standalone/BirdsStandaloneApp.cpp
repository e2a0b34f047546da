// The Standalone app: JUCE's own plug-in window and audio/MIDI settings with the app's own Options
// menu (presets, state files, a reset that asks), plus what only a program of its own needs: saying
// so when it starts without a bank or without an audio output, and quitting in order on SIGTERM.
// It is compiled into the Standalone program only, never into the plug-ins' shared code.
#include "processor/BirdsProcessor.h"
#include "standalone/BankNotice.h"
#include "standalone/BirdsStandaloneWindow.h"
#include "standalone/TerminateSignal.h"

namespace
{
class BirdsStandaloneApp final : public juce::JUCEApplication
{
public:
    BirdsStandaloneApp()
    {
        // Where JUCE's own standalone app keeps its settings: ~/.config/Zorvel Birds.settings.
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.folderName = "~/.config";
        settings.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        window = std::make_unique<BirdsStandaloneWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            settings.getUserSettings());
        window->setVisible (true);
        terminate = std::make_unique<TerminateSignal> ([this] { systemRequestedQuit(); });

        if (const auto* processor = dynamic_cast<BirdsProcessor*> (window->getAudioProcessor());
            processor != nullptr && processor->getBank().size() == 0)
            notice = std::make_unique<BirdsBankNotice> (
                bankNoticeText (processor->languageSelection(), BirdBank::ownBinary()), *window);
    }

    void shutdown() override
    {
        notice = nullptr;
        terminate = nullptr;
        // Every way out (the window's close button, SIGTERM, Ctrl+C) keeps the instrument's state.
        if (window != nullptr)
            window->pluginHolder->savePluginState();
        window = nullptr;
        settings.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        // An open settings dialog is modal: close it first, then ask again.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
            return;
        }
        quit();
    }

private:
    juce::ApplicationProperties settings;
    std::unique_ptr<BirdsStandaloneWindow> window;
    std::unique_ptr<TerminateSignal> terminate;
    std::unique_ptr<BirdsBankNotice> notice;
};
} // namespace

// The Standalone wrapper's main() asks for the application here.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new BirdsStandaloneApp();
}
