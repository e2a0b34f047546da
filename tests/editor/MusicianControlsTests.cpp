#include "ControlTestSupport.h"
#include "EditorHarness.h"

#include "editor/EditorProbe.h"

// The faders as a musician sets them by hand: tapered travel for the times, fine drags, a bird that
// is grabbed rather than clicked to, typed values, a context menu that never changes a value, and
// MIDI learn.

using birdsEngine::ParameterTable;
using editortest::EditorTest;
using editortest::HostLog;

namespace
{
juce::int64 nextTime()
{
    static juce::int64 time = 1000;
    return time += 500; // far enough apart not to count as double clicks
}

// Mouse events as the window system delivers them.
struct Mouse
{
    juce::ComponentPeer& peer;
    juce::int64 time = nextTime();

    void press (juce::Point<float> at, juce::ModifierKeys mods)
    {
        juce::ModifierKeys::currentModifiers = mods;
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, 1.0f, 0.0f, time += 20);
    }
    void moveTo (juce::Point<float> at, juce::ModifierKeys mods)
    {
        juce::ModifierKeys::currentModifiers = mods;
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, 1.0f, 0.0f, time += 20);
    }
    void release (juce::Point<float> at, juce::ModifierKeys keys = {})
    {
        juce::ModifierKeys::currentModifiers = keys;
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, keys, 1.0f, 0.0f, time += 20);
        juce::ModifierKeys::currentModifiers = {};
    }
};

const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys shiftLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);

// Where the fader's bird sits, in the window.
juce::Point<float> thumbOf (BirdFader& fader)
{
    return { (float) fader.getBounds().getCentreX(),
             (float) fader.getY() + (float) fader.getPositionOfValue (fader.getValue()) };
}

float valueOfParameter (BirdsProcessor& processor, const char* id)
{
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}

// Pixels of the button's top edge row, just inside its border, close to `colour`.
int edgePixels (const juce::Image& image, juce::Colour colour)
{
    int n = 0;
    for (int x = 10; x < image.getWidth() - 10; ++x)
        n += controltests::near (image.getPixelAt (x, 3), colour, 20) ? 1 : 0;
    return n;
}

int rowOf (const char* id)
{
    for (size_t row = 0; row < ParameterTable::definitions.size(); ++row)
        if (juce::String (id) == ParameterTable::definitions[row].id)
            return (int) row;
    return -1;
}
} // namespace

struct TravelCase
{
    const char* id;
    double position;
    double value;
};

class TimeFaderTravel : public EditorTest, public testing::WithParamInterface<TravelCase>
{};

TEST_P (TimeFaderTravel, givesShortTimesRealTravelWhileTheHostsValueStaysLinear)
{
    const auto& c = GetParam();
    open ("en");
    auto& fader = this->fader (c.id);
    EXPECT_NEAR (fader.proportionOfLengthToValue (c.position), c.value, 1.0e-5) << c.id << " at " << c.position;
    EXPECT_NEAR (fader.valueToProportionOfLength (c.value), c.position, 1.0e-5);

    fader.setValue (fader.proportionOfLengthToValue (c.position), juce::sendNotificationSync);
    const auto& definition = ParameterTable::definitions[(size_t) rowOf (c.id)];
    EXPECT_NEAR (parameter (c.id).getValue(),
                 (c.value - definition.minimum) / (definition.maximum - definition.minimum), 1.0e-5)
        << "the host's normalised value is the plain value's, linearly";
}

INSTANTIATE_TEST_SUITE_P (Positions, TimeFaderTravel,
                          testing::Values (TravelCase { "attack", 0.25, 0.041283 }, TravelCase { "attack", 0.5, 0.2 },
                                           TravelCase { "attack", 0.75, 0.512013 },
                                           TravelCase { "release", 0.25, 0.017696 }, TravelCase { "release", 0.5, 0.2 },
                                           TravelCase { "release", 0.75, 0.968856 }, TravelCase { "glide", 0.25, 0.02 },
                                           TravelCase { "glide", 0.5, 0.2 }, TravelCase { "glide", 1.0, 2.0 },
                                           TravelCase { "time", 0.25, 0.041892 }, TravelCase { "time", 0.5, 0.2 },
                                           TravelCase { "time", 1.0, 1.5 }));

TEST_F (EditorTest, theOtherFadersKeepAStraightTravel)
{
    open ("en");
    for (const char* id : { "gain", "tone", "feedback", "vibrato" })
        EXPECT_NEAR (fader (id).valueToProportionOfLength (fader (id).proportionOfLengthToValue (0.3)), 0.3, 1.0e-6);
    EXPECT_NEAR (fader ("gain").proportionOfLengthToValue (0.3), 0.3, 1.0e-6);
}

TEST_F (EditorTest, keyStepsMoveAlongTheTaperedTravel)
{
    open ("en");
    auto& release = fader ("release");
    release.setValue (0.2, juce::sendNotificationSync); // mid-travel
    release.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_NEAR (release.valueToProportionOfLength (release.getValue()), 0.51, 1.0e-6);
}

TEST_F (EditorTest, aClickOnTheBirdMovesNothingAndTakesTheFocus)
{
    open ("en");
    Mouse mouse { show() };
    for (const char* id : { "gain", "vowel", "glide", "release" })
    {
        auto& fader = this->fader (id);
        fader.setValue (fader.proportionOfLengthToValue (0.57), juce::sendNotificationSync);
        const double before = fader.getValue();
        const auto at = thumbOf (fader).translated (0.0f, 3.0f); // a few pixels off the exact height
        mouse.press (at, left);
        mouse.release (at);
        EXPECT_EQ (fader.getValue(), before) << id;
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &fader) << id;
    }
}

TEST_F (EditorTest, aDragOnTheBirdMovesFromWhereTheValueIsAndAShiftDragAtATenthOfTheSpeed)
{
    open ("en");
    Mouse mouse { show() };
    auto& gain = fader ("gain");
    auto moveBy = [&] (juce::ModifierKeys mods, float pixels) {
        gain.setValue (0.5, juce::sendNotificationSync);
        const auto from = thumbOf (gain);
        mouse.press (from, mods);
        mouse.moveTo (from.translated (0.0f, -pixels), mods);
        mouse.release (from.translated (0.0f, -pixels));
        return gain.getValue() - 0.5;
    };
    const double normal10 = moveBy (left, 10.0f);
    const double fine100 = moveBy (shiftLeft, 100.0f);
    const double fine10 = moveBy (shiftLeft, 10.0f);
    ASSERT_GT (normal10, 0.0);
    // Within the float parameter's resolution.
    EXPECT_NEAR (fine100, normal10, 1.0e-6) << "100 px with Shift moves as far as 10 px without";
    EXPECT_NEAR (fine10, normal10 * BirdFader::fineRatio, 1.0e-6);
}

TEST_F (EditorTest, theShiftWheelMovesATenthOfTheWheelsStep)
{
    open ("en");
    auto& gain = fader ("gain");
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.1f;
    auto stepWith = [&] (juce::ModifierKeys mods) {
        gain.setValue (0.5, juce::sendNotificationSync);
        const auto event = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, mods, 1.0f, 0.0f,
                                             0.0f, 0.0f, 0.0f, &gain, &gain, juce::Time::getCurrentTime(), {},
                                             juce::Time::getCurrentTime(), 1, false);
        gain.mouseWheelMove (event, wheel);
        return gain.getValue() - 0.5;
    };
    const double coarse = stepWith ({});
    const double fine = stepWith (juce::ModifierKeys::shiftModifier);
    ASSERT_GT (coarse, 0.0);
    EXPECT_NEAR (fine, coarse * BirdFader::fineRatio, 1.0e-6);
}

TEST_F (EditorTest, aRightClickOnAnyFaderChangesNoParameterAndPlaysNothing)
{
    headless::ensureAScreen();
    open ("en");
    Mouse mouse { show() };
    editortest::NoteLog notes;
    processor->getKeyboardState().addListener (&notes);
    HostLog log;
    processor->addListener (&log);

    std::vector<juce::Component*> targets;
    for (const auto& control : BirdsEditor::controls)
        targets.push_back (&fader (control.id));
    for (auto* target : targets)
    {
        for (const auto at : { target->getBounds().getCentre(), target->getBounds().getCentre().translated (0, 20) })
        {
            mouse.press (at.toFloat(), right);
            mouse.moveTo (at.toFloat().translated (0.0f, -15.0f), right);
            mouse.release (at.toFloat().translated (0.0f, -15.0f));
            juce::PopupMenu::dismissAllActiveMenus();
        }
    }
    EXPECT_EQ (log.changes, 0);
    EXPECT_EQ (log.gestureBegins, 0);
    EXPECT_TRUE (notes.events.empty());
    processor->removeListener (&log);
    processor->getKeyboardState().removeListener (&notes);
}

TEST_F (EditorTest, aRightClickOnThePadChangesNoParameterAndPlaysNothing)
{
    headless::ensureAScreen();
    open ("en");
    editortest::NoteLog notes;
    processor->getKeyboardState().addListener (&notes);
    HostLog log;
    processor->addListener (&log);
    auto& pad = part ("xy");
    const juce::ModifierKeys mods (juce::ModifierKeys::rightButtonModifier);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(),
                                  pad.getLocalBounds().getCentre().toFloat(), mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &pad,
                                  &pad, now, pad.getLocalBounds().getCentre().toFloat(), now, 1, false);
    pad.mouseDown (press);
    pad.mouseDrag (press.withNewPosition (juce::Point<float> (5.0f, 5.0f)));
    pad.mouseUp (press);
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_EQ (log.changes, 0);
    EXPECT_TRUE (notes.events.empty());
    processor->removeListener (&log);
    processor->getKeyboardState().removeListener (&notes);
}

namespace
{
// The menu's items, joined by " | ", a separator as "---".
juce::String itemTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().isSeparator ? juce::String ("---") : it.getItem().text);
    return texts.joinIntoString (" | ");
}

// A host that offers its own items for a parameter, as a VST3 host does through the framework.
struct HostMenu final : juce::HostProvidedContextMenu
{
    juce::PopupMenu getEquivalentPopupMenu() const override
    {
        juce::PopupMenu menu;
        menu.addItem ("Automate", [] {});
        menu.addItem ("Show in lane", [] {});
        return menu;
    }
    void showNativeMenu (juce::Point<int>) const override {}
};

struct HostContext final : juce::AudioProcessorEditorHostContext
{
    mutable std::vector<const juce::AudioProcessorParameter*> asked;
    std::unique_ptr<juce::HostProvidedContextMenu> getContextMenuForParameter (
        const juce::AudioProcessorParameter* parameter) const override
    {
        asked.push_back (parameter);
        return std::make_unique<HostMenu>();
    }
};
} // namespace

TEST_F (EditorTest, theMenuOffersTypingResetAndLearningAndForgettingOnceAControllerIsLearned)
{
    auto& e = open ("en");
    const int glide = rowOf ("glide");
    EXPECT_EQ (itemTexts (e.controlMenu (glide, true)),
               juce::String::fromUTF8 ("Type a value… | Reset to default | Learn MIDI controller"));
    const_cast<BirdsEngine&> (processor->getEngine()).getControllerMap().assign (20, glide);
    EXPECT_EQ (
        itemTexts (e.controlMenu (glide, true)),
        juce::String::fromUTF8 ("Type a value… | Reset to default | Learn MIDI controller | Forget controller CC 20"));
    EXPECT_EQ (itemTexts (e.controlMenu (glide, false)),
               "Reset to default | Learn MIDI controller | Forget controller CC 20")
        << "the pad's menu types nothing";
}

TEST_F (EditorTest, aHostsOwnItemsForTheParameterComeFirstThenOurs)
{
    auto& e = open ("es");
    HostContext host;
    e.setHostContext (&host);
    const int release = rowOf ("release");
    EXPECT_EQ (itemTexts (e.controlMenu (release, true)),
               juce::String::fromUTF8 ("Automate | Show in lane | --- | Escribir un valor… | Restablecer el valor "
                                       "predeterminado | Aprender controlador MIDI"));
    ASSERT_EQ (host.asked.size(), 1u);
    EXPECT_EQ (host.asked[0], &parameter ("release"));
    e.setHostContext (nullptr);
}

TEST_F (EditorTest, resetToDefaultFromTheMenuIsOneGesture)
{
    auto& e = open ("en");
    fader ("vowel").setValue (0.9, juce::sendNotificationSync);
    HostLog log;
    processor->addListener (&log);
    auto menu = e.controlMenu (rowOf ("vowel"), true);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Reset to default")
            it.getItem().action();
    EXPECT_NEAR (valueOfParameter (*processor, "vowel"), 0.45f, 1.0e-6f);
    EXPECT_EQ (log.gestureBegins, 1);
    EXPECT_EQ (log.gestureEnds, 1);
    processor->removeListener (&log);
}

struct TypedCase
{
    const char* id;
    const char* text;
    bool escape;
    float expected; // negative: unchanged
};

class TypedValues : public EditorTest, public testing::WithParamInterface<TypedCase>
{};

TEST_P (TypedValues, enterSetsTheTypedValueAsOneGestureAndAnythingElseLeavesItAlone)
{
    const auto& c = GetParam();
    auto& e = open ("en");
    show();
    const float before = valueOfParameter (*processor, c.id);
    HostLog log;
    processor->addListener (&log);

    auto& fader = this->fader (c.id);
    fader.grabKeyboardFocus();
    fader.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); // Enter on a focused fader opens the field
    auto& entry = part<juce::TextEditor> ("value-entry");
    EXPECT_EQ (entry.getText(), fader.getTextFromValue (fader.getValue())) << "the field starts with the value";
    entry.setText (juce::String::fromUTF8 (c.text));
    entry.keyPressed (juce::KeyPress (c.escape ? juce::KeyPress::escapeKey : juce::KeyPress::returnKey));
    // The field hears its keys through a posted message: wait for it to close.
    for (int i = 0; i < 200 && e.findChildWithID ("value-entry") != nullptr; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    if (c.expected < 0.0f)
    {
        EXPECT_EQ (valueOfParameter (*processor, c.id), before) << c.text;
        EXPECT_EQ (log.gestureBegins, 0);
    }
    else
    {
        EXPECT_NEAR (valueOfParameter (*processor, c.id), c.expected, 1.0e-6f) << c.text;
        EXPECT_EQ (log.gestureBegins, 1);
        EXPECT_EQ (log.gestureEnds, 1);
    }
    EXPECT_EQ (e.findChildWithID ("value-entry"), nullptr) << "the field closes";
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &fader) << "the fader has the keys again";
    processor->removeListener (&log);
}

INSTANTIATE_TEST_SUITE_P (
    Entries, TypedValues,
    testing::Values (TypedCase { "release", "150 ms", false, 0.15f }, TypedCase { "release", "1,5 s", false, 1.5f },
                     TypedCase { "release", "2.25", false, 2.25f }, TypedCase { "glide", "0,3", false, 0.3f },
                     TypedCase { "gain", "50%", false, 0.5f }, TypedCase { "gain", "12,5 %", false, 0.125f },
                     TypedCase { "gain", "150%", false, 1.0f }, TypedCase { "attack", "-5 ms", false, 0.002f },
                     TypedCase { "time", "9 s", false, 1.5f }, TypedCase { "release", "slow", false, -1.0f },
                     TypedCase { "gain", "", false, -1.0f }, TypedCase { "release", "150 ms", true, -1.0f }));

TEST_F (EditorTest, aFaderShowsTheValueALearnedControllerHoldsItsParameterAtUntilTheParameterChanges)
{
    auto& e = open ("en");
    processor->prepareToPlay (48000.0, 64);
    const int tone = rowOf ("tone");
    processor->learnController (tone);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 20, 127), 0);
    processor->processBlock (buffer, midi);
    EXPECT_EQ (processor->learnedController (tone), 20);
    EXPECT_EQ (processor->learningRow(), -1);

    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 0), 0);
    processor->processBlock (buffer, midi);
    BirdsEditorProbe::tick (e);
    EXPECT_EQ (fader ("tone").getValue(), 0.0) << "the fader shows what plays";
    EXPECT_EQ (valueOfParameter (*processor, "tone"), 1.0f) << "the parameter itself is untouched";

    // The fixed map does the same for its controllers.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 0), 0);
    processor->processBlock (buffer, midi);
    BirdsEditorProbe::tick (e);
    EXPECT_EQ (fader ("gain").getValue(), 0.0);

    parameter ("tone").setValueNotifyingHost (0.4f);
    processor->processBlock (buffer, midi);
    BirdsEditorProbe::tick (e);
    EXPECT_NEAR (fader ("tone").getValue(), 0.4, 1.0e-6) << "the parameter plays again";
    processor->releaseResources();
}

TEST_F (EditorTest, theEditorReopensAtTheSizeTheSavedStateRemembers)
{
    auto& e = open ("en");
    e.setSize (1100, 700);
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    editor.reset();

    BirdsProcessor restored (languageFile.getFile(), editortest::threeSpecies());
    restored.setStateInformation (state.getData(), (int) state.getSize());
    BirdsEditor reopened (restored, editortest::noKeyIsDown);
    EXPECT_EQ (reopened.getWidth(), 1100);
    EXPECT_EQ (reopened.getHeight(), 700);
}

TEST_F (EditorTest, theListenButtonShowsAClearOutlineWhenItHasTheFocus)
{
    open ("en");
    show();
    auto& button = previewButton();
    const auto unfocused = controltests::render (button);
    button.grabKeyboardFocus();
    ASSERT_TRUE (button.hasKeyboardFocus (false));
    const auto focused = controltests::render (button);
    EXPECT_EQ (edgePixels (unfocused, palette::deep), 0);
    EXPECT_GE (edgePixels (focused, palette::deep), button.getWidth() - 24)
        << "an outline all round, not a darker fill";
}
