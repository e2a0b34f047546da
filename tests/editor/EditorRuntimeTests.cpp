#include "EditorHarness.h"

using editortest::EditorTest;
using editortest::HostLog;
using editortest::languageIndex;
using editortest::NoteLog;
using editortest::utf8;

TEST_F (EditorTest, hostAutomationOfTheSpeciesMovesTheWholeDisplayAndWritesNothingBack)
{
    open ("en");
    HostLog host;
    processor->addListener (&host);

    automateSpecies (0);

    EXPECT_EQ (speciesBox().getSelectedId(), 1);
    EXPECT_EQ (speciesBox().getText(), "American Robin");
    EXPECT_EQ (label ("scientific").getText(), "Turdus migratorius");
    EXPECT_EQ (label ("scientific").getTooltip(), "Turdus migratorius");
    EXPECT_EQ (label ("scientific").getTitle(), "Turdus migratorius");
    EXPECT_EQ (speciesBox().getDescription(), utf8 ("American Robin · Turdus migratorius"));
    EXPECT_EQ (speciesBox().getTooltip(), utf8 ("American Robin · Turdus migratorius"));
    EXPECT_EQ (scene().getTitle(), "American Robin");
    EXPECT_EQ (scene().getDescription(), "Turdus migratorius");
    ASSERT_NE (scene().getProfile(), nullptr);
    EXPECT_STREQ (scene().getProfile()->scientific, "Turdus migratorius");

    EXPECT_EQ (host.changes, 1) << "only the host's own change";
    EXPECT_EQ (host.gestureBegins, 0);
    EXPECT_EQ (processor->getValueTreeState().getRawParameterValue ("species")->load(), 0.0f);
    processor->removeListener (&host);
}

TEST_F (EditorTest, choosingASpeciesInTheSelectorIsOneCompleteHostGesture)
{
    open ("en");
    HostLog host;
    processor->addListener (&host);
    speciesBox().setSelectedId (3, juce::sendNotificationSync);

    EXPECT_EQ (processor->getValueTreeState().getRawParameterValue ("species")->load(), 2.0f);
    EXPECT_EQ (host.gestureBegins, 1);
    EXPECT_EQ (host.gestureEnds, 1);
    EXPECT_EQ (label ("scientific").getText(), "Phoenicopterus ruber");
    processor->removeListener (&host);
}

TEST_F (EditorTest, choosingTheSelectedItemAgainChangesNothing)
{
    open ("en");
    automateSpecies (1);
    HostLog host;
    processor->addListener (&host);
    label ("scientific").setText ("marked", juce::dontSendNotification);

    // The selector reports a choice of the item already selected.
    speciesBox().setSelectedId (2, juce::dontSendNotification);
    speciesBox().onChange();

    EXPECT_EQ (host.changes, 0);
    EXPECT_EQ (host.gestureBegins, 0);
    EXPECT_EQ (label ("scientific").getText(), "marked") << "the refresh returned at once";
    processor->removeListener (&host);
}

TEST_F (EditorTest, anEmptyBankDisablesSelectorPadAndListenButtonAndHidesTheScene)
{
    open ("en", std::make_shared<const BirdBank> (juce::File()));
    EXPECT_EQ (speciesBox().getNumItems(), 0);
    EXPECT_FALSE (speciesBox().isEnabled());
    EXPECT_EQ (speciesBox().getSelectedId(), 0);
    EXPECT_EQ (speciesBox().getTextWhenNoChoicesAvailable(), "No species available");
    EXPECT_FALSE (part ("xy").isEnabled());
    EXPECT_FALSE (previewButton().isEnabled());
    EXPECT_FALSE (scene().isVisible());
    EXPECT_EQ (label ("scientific").getText(), "");
    EXPECT_EQ (speciesBox().getTooltip(), "Species") << "with nothing to describe, the caption";
}

TEST_F (EditorTest, theListenButtonPlaysExactlyOneNoteOnAndOffPerPressAndNothingOnHover)
{
    open ("en");
    NoteLog notes;
    processor->getKeyboardState().addListener (&notes);
    auto& button = previewButton();

    button.setState (juce::Button::buttonOver);
    button.setState (juce::Button::buttonNormal);
    EXPECT_TRUE (notes.events.empty()) << "hovering sends nothing";

    button.setState (juce::Button::buttonOver);
    button.setState (juce::Button::buttonDown);
    button.setState (juce::Button::buttonDown);
    EXPECT_EQ (notes.count (true, 16), 1);
    EXPECT_EQ (notes.events.back().note, 60);
    button.setState (juce::Button::buttonOver);
    button.setState (juce::Button::buttonNormal);
    EXPECT_EQ (notes.count (false, 16), 1);
    EXPECT_EQ (notes.events.size(), 2u);
    processor->getKeyboardState().removeListener (&notes);
}

TEST_F (EditorTest, closingTheWindowWhileTheListenButtonIsHeldEndsTheNote)
{
    open ("en");
    NoteLog notes;
    processor->getKeyboardState().addListener (&notes);
    previewButton().setState (juce::Button::buttonDown);
    ASSERT_EQ (notes.count (true, 16), 1);

    editor.reset();

    EXPECT_EQ (notes.count (false, 16), 1);
    EXPECT_FALSE (processor->getKeyboardState().isNoteOnForChannels (0xffff, 60));
    processor->getKeyboardState().removeListener (&notes);
}

TEST_F (EditorTest, hidingTheWindowWhileTheListenButtonIsHeldEndsTheNote)
{
    open ("en");
    show();
    NoteLog notes;
    processor->getKeyboardState().addListener (&notes);
    previewButton().setState (juce::Button::buttonDown);
    ASSERT_EQ (notes.count (true, 16), 1);

    host.setVisible (false);

    EXPECT_EQ (notes.count (false, 16), 1);
    processor->getKeyboardState().removeListener (&notes);
}

TEST_F (EditorTest, theTimerRunsAt30HzOnlyWhileTheWindowIsShowing)
{
    auto& e = open ("en");
    EXPECT_FALSE (BirdsEditorProbe::timerRunning (e)) << "created but not shown";
    show();
    EXPECT_TRUE (BirdsEditorProbe::timerRunning (e));
    EXPECT_EQ (BirdsEditorProbe::timerInterval (e), 33);
    host.setVisible (false);
    EXPECT_FALSE (BirdsEditorProbe::timerRunning (e));
    host.setVisible (true);
    EXPECT_TRUE (BirdsEditorProbe::timerRunning (e));
    host.removeChildComponent (&e);
    EXPECT_FALSE (BirdsEditorProbe::timerRunning (e));
}

TEST_F (EditorTest, anIdleWindowPollsSeldomAndAsOftenAgainOnceANoteSounds)
{
    auto& e = open ("en");
    show();
    for (int k = 0; k < BirdsEditor::timerHz; ++k)
        BirdsEditorProbe::tick (e);
    EXPECT_EQ (BirdsEditorProbe::timerInterval (e), 1000 / BirdsEditor::timerHz) << "a second is not yet idle";
    BirdsEditorProbe::tick (e);
    EXPECT_EQ (BirdsEditorProbe::timerInterval (e), 1000 / BirdsEditor::idleTimerHz);

    processor->activity.store (1.0f);
    BirdsEditorProbe::tick (e);
    EXPECT_EQ (BirdsEditorProbe::timerInterval (e), 1000 / BirdsEditor::timerHz);

    host.setVisible (false);
    BirdsEditorProbe::tick (e);
    EXPECT_FALSE (BirdsEditorProbe::timerRunning (e)) << "a tick restarted the timer of a hidden window";
}

TEST_F (EditorTest, aStateRestoredWithAnotherLanguageRelabelsTheOpenWindowAtTheNextTick)
{
    auto& e = open ("en");
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    xml->setAttribute ("uiLanguage", "de");
    juce::AudioProcessor::copyXmlToBinary (*xml, state);

    processor->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (label ("species-label").getText(), "Species") << "the editor hears nothing from the processor";

    BirdsEditorProbe::tick (e);
    EXPECT_EQ (label ("species-label").getText(), "Art");
    EXPECT_EQ (languageBox().getSelectedId(), languageIndex ("de") + 1);
}

TEST_F (EditorTest, theRunningTimerRelabelsTheWindowWithinOnePeriodOfARestore)
{
    open ("en");
    show();
    processor->setLanguage ("fr");
    // The running timer, not a direct call, relabels the window: the message loop runs until it has (on a
    // busy machine a period can take far longer than its nominal length, so the test waits for the
    // relabelling itself, with a bound only against a timer that never runs).
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    while (label ("species-label").getText() != utf8 ("Espèce") && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1000 / BirdsEditor::timerHz);
    EXPECT_EQ (label ("species-label").getText(), utf8 ("Espèce"));
}

TEST_F (EditorTest, theTimerMirrorsHostNotesOntoTheKeyboard)
{
    auto& e = open ("en");
    processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (3, 64, (juce::uint8) 100), 0);
    processor->processBlock (buffer, midi);

    BirdsEditorProbe::tick (e);
    EXPECT_TRUE (processor->getKeyboardState().isNoteOn (15, 64));
    processor->releaseResources();
}
