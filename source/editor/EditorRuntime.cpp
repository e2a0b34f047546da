#include "editor/BirdsEditor.h"

#include "language/BirdsLanguages.h"
#include "processor/BirdsProcessor.h"

#include <cmath>

// The window at run time: the species selector and parameter following each other, the language
// selector, the listen button, the 30 Hz poll of the processor, and the orderly teardown.

namespace
{
// The selector's item id for a species index: 0 (nothing selected) outside the list.
int itemIdFor (double index, int count)
{
    if (! std::isfinite (index))
        return 0;
    const double nearest = std::nearbyint (index); // halves to even
    return nearest >= 0.0 && nearest < (double) count ? (int) nearest + 1 : 0;
}
} // namespace

BirdsEditor::~BirdsEditor()
{
    stopTimer();
    pad.release();
    if (previewHeld)
    {
        previewHeld = false;
        processor.previewNote (false);
    }
    previewButton.onStateChange = nullptr;
    speciesBox.onChange = nullptr;
    languageBox.onChange = nullptr;
    // A menu open inside the window must not outlive it or the look it is drawn with.
    speciesBox.hidePopup();
    languageBox.hidePopup();
    setLookAndFeel (nullptr);
}

void BirdsEditor::speciesParameterChanged (float value)
{
    speciesBox.setSelectedId (itemIdFor (value, speciesNames.size()), juce::dontSendNotification);
    refreshSpecies();
}

void BirdsEditor::speciesChosen()
{
    const int id = speciesBox.getSelectedId();
    if (id > 0 && speciesAttachment != nullptr)
        speciesAttachment->setValueAsCompleteGesture ((float) (id - 1));
    refreshSpecies();
}

void BirdsEditor::languageChosen()
{
    const int index = languageBox.getSelectedId() - 1;
    const auto& languages = BirdsLanguages::get();
    if (! juce::isPositiveAndBelow (index, languages.count()))
        return;
    processor.setLanguage (languages.at (index).route);
    applyLanguage (processor.languageSelection());
}

void BirdsEditor::previewStateChanged()
{
    const bool down = previewButton.isDown();
    if (down == previewHeld)
        return;
    previewHeld = down;
    processor.previewNote (down);
}

void BirdsEditor::refreshSpecies()
{
    const int selected = speciesBox.getSelectedId() - 1;
    if (selected == shownSpecies)
        return;
    shownSpecies = selected;

    const bool valid = juce::isPositiveAndBelow (selected, speciesNames.size());
    const auto scientific = valid ? processor.speciesScientific (selected) : juce::String();
    // The item's own text: the box's shown text may still be the one before a relabelling.
    const auto shown = valid ? speciesBox.getItemText (selected) : speciesBox.getText();

    // A stale LV2 description makes the host show other species than the bank plays: that comes first.
    const auto& stale = processor.descriptionMismatch();
    // Otherwise the line names the species scientifically, unless the box already shows that very name.
    const auto underSpecies = stale.isNotEmpty() ? stale : shown == scientific ? juce::String() : scientific;
    scientificLabel.setText (underSpecies, juce::dontSendNotification);
    scientificLabel.setTooltip (underSpecies);
    scientificLabel.setTitle (underSpecies);

    const auto description = ! valid || shown == scientific ? shown : shown + dot + scientific;
    speciesBox.setDescription (description);
    speciesBox.setTooltip (description.isNotEmpty() ? description : speciesBox.getTitle());

    scene.setTitle (shown);
    scene.setDescription (scientific);
    scene.setVisible (valid);
    pad.setEnabled (valid);
    previewButton.setEnabled (valid);
    if (valid)
        scene.setSpecies (scientific, speciesNames[selected]);
}

void BirdsEditor::timerCallback()
{
    applyLanguage (processor.languageSelection());
    refreshSpecies();
    processor.syncKeyboardDisplay();
    const float activity = processor.activity.load();
    scene.setActivity (activity, (unsigned long) processor.notesStarted.load());
    pad.syncTone();
    const double now = juce::Time::getMillisecondCounterHiRes();
    bool fadersMove = false;
    for (auto& fader : faders)
    {
        fader.advance (now);
        showHeldControllers();
        fadersMove = fadersMove || fader.isDragging() || fader.getFlutterAmount() != 0.0f;
    }
    showLoading();

    // Idle (nothing sounding, the bird at rest, no fader moving, the pointer still, the bank loaded),
    // the editor paints nothing and every wake-up is the whole cost: the polls slow down until something
    // moves again. The pointer's last known position costs no call to the window system.
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
    const auto& motion = scene.getMotion();
    const bool busy = activity > 0.0f || motion.level > 0.0f || motion.burst > 0.0f || fadersMove || mouse != lastMouse
                      || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() || pad.isMouseButtonDown()
                      || processor.getBank().isLoading();
    lastMouse = mouse;
    stillTicks = busy ? 0 : std::min (stillTicks + 1, timerHz);
    const int hz = stillTicks < timerHz ? timerHz : idleTimerHz;
    if (isTimerRunning() && getTimerInterval() != 1000 / hz)
    {
        startTimerHz (hz);
        keyboard.pollEvery (hz == timerHz ? 1000 / keyboardPollHz : 1000 / idleTimerHz);
    }
}

void BirdsEditor::showLoading()
{
    const auto& bank = processor.getBank();
    const bool loading = bank.isLoading();
    if (loading && loadingBar.getParentComponent() == nullptr)
    {
        loadingBar.setInterceptsMouseClicks (false, false);
        addChildComponent (loadingBar);
    }
    if (loadingBar.isVisible() != loading)
        loadingBar.setVisible (loading);
    if (! loading)
        return;
    // Across the foot of the stage, as far as the decoding has got.
    const auto stage = scene.getBounds();
    const int done = bank.decodedCount();
    const auto bar = stage.withTop (stage.getBottom() - loadingBarHeight)
                         .withWidth (stage.getWidth() * done / std::max (bank.size(), 1));
    if (loadingBar.getBounds() != bar)
        loadingBar.setBounds (bar);
    loadingBar.setTitle (juce::String (done) + " / " + juce::String (bank.size()));
}

void BirdsEditor::showingChanged()
{
    if (isShowing())
    {
        if (! isTimerRunning())
            startTimerHz (timerHz);
        return;
    }
    stopTimer();
    // Hidden with the listen button held: the button never sees its mouse-up, so end the note here.
    if (previewButton.getState() == juce::Button::buttonDown)
        previewButton.setState (juce::Button::buttonNormal);
}
