#include "editor/EditorLook.h"

#include "editor/BirdFader.h"
#include "editor/Palette.h"

namespace
{
constexpr float boxInset = 0.7f;
constexpr float boxCorner = 4.0f;
constexpr float chevronInset = 15.0f; // centre of the chevron from the box's arrow-side edge
constexpr float chevronHalfWidth = 5.0f;
constexpr float chevronHalfHeight = 2.0f;
constexpr float chevronThickness = 1.7f;

constexpr int textInsetOnArrowSide = 26; // room for the chevron
constexpr int textInsetOnOtherSide = 5;
constexpr int narrowestBoxForText = 32;
constexpr int textWidthReserve = 31;
constexpr float textHeightRatio = 0.49f;
constexpr float smallestBoxText = 13.0f;
constexpr float largestBoxText = 16.0f;

constexpr float menuTextHeight = 16.0f;
constexpr int narrowestMenu = 220;
constexpr int menuItemHeight = 25;

// A fader's track leaves room for its caption above it and for its value text below it.
constexpr int faderTrackTop = 41;
constexpr int faderTrackReserve = 72; // 41 above and 31 below

float selectorTextHeight (int boxHeight)
{
    return juce::jlimit (smallestBoxText, largestBoxText, textHeightRatio * (float) boxHeight);
}
} // namespace

BirdsEditorLook::BirdsEditorLook()
{
    // The selector and menu colours the look's own and the inherited drawing read.
    setColour (juce::ComboBox::backgroundColourId, palette::deep);
    setColour (juce::ComboBox::textColourId, palette::ink);
    setColour (juce::ComboBox::arrowColourId, palette::accent);
    setColour (juce::ComboBox::outlineColourId, palette::rule);
    setColour (juce::ComboBox::focusedOutlineColourId, palette::accent);
    setColour (juce::PopupMenu::backgroundColourId, palette::deep);
    setColour (juce::PopupMenu::textColourId, palette::ink);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, palette::accent);
    setColour (juce::PopupMenu::highlightedTextColourId, palette::deep);
}

void BirdsEditorLook::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                         bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                         const juce::String& text, const juce::String& shortcutKeyText,
                                         const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The layer's item: right-aligned with the tick on the right in right-to-left languages, else
    // the framework's item with its text shaped (the framework alone cannot draw most scripts).
    TextLook::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                 shortcutKeyText, icon, textColour);
}

void BirdsEditorLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                            bool highlighted, bool down)
{
    TextLook::drawButtonBackground (g, button, background, highlighted, down);
    if (! button.hasKeyboardFocus (false))
        return;
    constexpr float focusCorner = 4.0f, focusLine = 2.0f;
    // Dark on the button's light fill, as the fader's light outline is on its dark panel.
    g.setColour (palette::deep);
    g.drawRoundedRectangle (button.getLocalBounds().toFloat().reduced (focusLine * 1.5f), focusCorner, focusLine);
}

juce::Font BirdsEditorLook::getPopupMenuFont()
{
    return birdsText::fontFromStyle (birdsText::sans (menuTextHeight, false));
}

void BirdsEditorLook::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                    juce::ComboBox& box)
{
    juce::Rectangle<float> r (boxInset, boxInset, juce::jmax (0.0f, (float) width - 2 * boxInset),
                              juce::jmax (0.0f, (float) height - 2 * boxInset));
    g.setColour (isButtonDown ? palette::panel : palette::deep);
    g.fillRoundedRectangle (r, boxCorner);

    auto focused = box.hasKeyboardFocus (true);
    g.setColour (focused ? palette::accent : palette::rule);
    g.drawRoundedRectangle (r, boxCorner, focused ? 2.0f : 1.0f);

    auto x = rightToLeft ? chevronInset : (float) width - chevronInset;
    auto y = (float) height * 0.5f;
    g.setColour (palette::accent);
    g.drawLine (x - chevronHalfWidth, y - chevronHalfHeight, x, y + chevronHalfHeight, chevronThickness);
    g.drawLine (x, y + chevronHalfHeight, x + chevronHalfWidth, y - chevronHalfHeight, chevronThickness);
}

void BirdsEditorLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (rightToLeft ? textInsetOnArrowSide : textInsetOnOtherSide, 1,
                     juce::jmax (box.getWidth(), narrowestBoxForText) - textWidthReserve, box.getHeight() - 2);
    label.setJustificationType (rightToLeft ? juce::Justification::centredRight : juce::Justification::centredLeft);
    label.setFont (birdsText::fontFromStyle (birdsText::sans (selectorTextHeight (box.getHeight()), false)));
    label.setBorderSize ({});
}

juce::PopupMenu::Options BirdsEditorLook::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    return TextLook::getOptionsForComboBoxPopupMenu (box, label)
        .withMaximumNumColumns (1)
        .withMinimumWidth (juce::jmax (box.getWidth(), narrowestMenu))
        .withStandardItemHeight (menuItemHeight);
}

juce::Slider::SliderLayout BirdsEditorLook::getSliderLayout (juce::Slider& slider)
{
    auto layout = TextLook::getSliderLayout (slider);
    if (dynamic_cast<BirdFader*> (&slider) != nullptr)
        layout.sliderBounds = { 0, faderTrackTop, slider.getWidth(),
                                juce::jmax (0, slider.getHeight() - faderTrackReserve) };
    return layout;
}

juce::Component* BirdsEditorLook::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    return menuParent != nullptr ? menuParent.getComponent() : TextLook::getParentComponentForMenuOptions (options);
}
