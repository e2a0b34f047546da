#include "editor/BirdsEditor.h"

#include "engine/ParameterText.h"
#include "language/MenuTexts.h"
#include "processor/BirdsProcessor.h"

// The faders' and the pad's context menu, the typed-value field, MIDI learn, and faders that show
// the value a MIDI controller holds their parameter at.

namespace
{
constexpr int entryHeight = 22, entryMinimumWidth = 64;

juce::RangedAudioParameter& parameterOf (BirdsProcessor& processor, int row)
{
    return *processor.getValueTreeState().getParameter (BirdsProcessor::definitions[(size_t) row].id);
}
} // namespace

void BirdsEditor::setUpControlMenus()
{
    valueEntry.setComponentID ("value-entry");
    valueEntry.setJustification (juce::Justification::centred);
    valueEntry.setSelectAllWhenFocused (true);
    valueEntry.setColour (juce::TextEditor::backgroundColourId, palette::deep);
    valueEntry.setColour (juce::TextEditor::textColourId, palette::ink);
    valueEntry.setColour (juce::TextEditor::outlineColourId, palette::accent);
    valueEntry.setColour (juce::TextEditor::focusedOutlineColourId, palette::ink);
    valueEntry.onReturnKey = [this] { commitValueEntry(); };
    valueEntry.onEscapeKey = [this] { closeValueEntry(); };
    valueEntry.onFocusLost = [this] { closeValueEntry(); };

    pad.onMenuRequest = [this] { showPadMenu(); };
}

juce::PopupMenu BirdsEditor::controlMenu (int row, bool withTyping)
{
    juce::PopupMenu menu;
    if (const auto* host = getHostContext())
        if (const auto hostMenu = host->getContextMenuForParameter (&parameterOf (processor, row)))
        {
            menu = hostMenu->getEquivalentPopupMenu();
            if (menu.getNumItems() > 0)
                menu.addSeparator();
        }

    const auto texts = MenuTexts::forRoute (look.language);
    const int position = ParameterTable::definitions[(size_t) row].faderPosition;
    if (withTyping)
        menu.addItem (texts.typeValue, [this, position] { openValueEntry (position); });
    menu.addItem (texts.reset, [this, row] { resetToDefault (row); });
    const bool waiting = processor.learningRow() == row;
    menu.addItem (
        juce::PopupMenu::Item (waiting ? texts.learning : texts.learn).setTicked (waiting).setAction ([this, row] {
            toggleLearning (row);
        }));
    if (const int learned = processor.learnedController (row); learned >= 0)
        menu.addItem (texts.forgetText (learned), [this, row] { processor.forgetController (row); });
    return menu;
}

void BirdsEditor::showControlMenu (int position)
{
    if (! juce::isPositiveAndBelow (position, faderCount))
        return;
    showMenu (controlMenu (controls[(size_t) position].row, true), faders[(size_t) position]);
}

void BirdsEditor::showMenu (juce::PopupMenu menu, juce::Component& target)
{
    // In the window's look, which opens menus inside the window (as a plug-in's must be).
    menu.setLookAndFeel (&look);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target));
}

void BirdsEditor::showPadMenu()
{
    showMenu (controlMenu (ParameterTable::toneRow, false), pad);
}

void BirdsEditor::resetToDefault (int row)
{
    auto& parameter = parameterOf (processor, row);
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (parameter.getDefaultValue());
    parameter.endChangeGesture();
}

void BirdsEditor::toggleLearning (int row)
{
    if (processor.learningRow() == row)
        processor.cancelLearning();
    else
        processor.learnController (row);
}

void BirdsEditor::openValueEntry (int position)
{
    if (! juce::isPositiveAndBelow (position, faderCount))
        return;
    entryPosition = position;
    auto& fader = faders[(size_t) position];
    const int width = juce::jmax (fader.getWidth(), entryMinimumWidth);
    valueEntry.setBounds (juce::Rectangle<int> (width, entryHeight)
                              .withCentre ({ fader.getBounds().getCentreX(), fader.getBottom() - entryHeight / 2 })
                              .constrainedWithin (getLocalBounds()));
    valueEntry.setText (fader.getTextFromValue (fader.getValue()), false);
    valueEntry.setTitle (fader.getTitle());
    // A child only while open, so that it never stands in the focus order.
    addAndMakeVisible (valueEntry);
    valueEntry.toFront (true);
    valueEntry.selectAll();
}

void BirdsEditor::commitValueEntry()
{
    if (! juce::isPositiveAndBelow (entryPosition, faderCount))
        return;
    const auto& definition = *controls[(size_t) entryPosition].definition;
    auto& fader = faders[(size_t) entryPosition];
    if (const auto typed = birdsEngine::valueFromText (definition.unit, valueEntry.getText()))
    {
        // One gesture, so the host records a single undoable change.
        juce::Slider::ScopedDragNotification gesture (fader);
        fader.setValue (juce::jlimit ((double) definition.minimum, (double) definition.maximum, *typed),
                        juce::sendNotificationSync);
    }
    closeValueEntry();
}

void BirdsEditor::closeValueEntry()
{
    if (entryPosition < 0)
        return;
    const int position = std::exchange (entryPosition, -1);
    removeChildComponent (&valueEntry);
    faders[(size_t) position].grabKeyboardFocus();
}

void BirdsEditor::showHeldControllers()
{
    // A learned controller arrived: the saved state changed.
    const int waiting = processor.learningRow();
    if (learningRow >= 0 && waiting < 0)
        processor.controllersChanged();
    learningRow = waiting;

    for (size_t k = 0; k < faders.size(); ++k)
    {
        auto& fader = faders[k];
        if (fader.isMouseButtonDown())
            continue;
        const float held = processor.heldController (controls[k].row);
        if (held >= 0.0f)
        {
            if (! showingHeld[k] || fader.getValue() != (double) held)
                fader.setValue (held, juce::dontSendNotification);
            showingHeld[k] = true;
        }
        else if (showingHeld[k])
        {
            // The parameter plays again: show its value.
            showingHeld[k] = false;
            fader.setValue (processor.getValueTreeState().getRawParameterValue (controls[k].id)->load(),
                            juce::dontSendNotification);
        }
    }
}
