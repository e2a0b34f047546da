#include "editor/EditorLook.h"

BirdsEditorLook::BirdsEditorLook() = default;

void BirdsEditorLook::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                         bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                         const juce::String& text, const juce::String& shortcutKeyText,
                                         const juce::Drawable* icon, const juce::Colour* textColour)
{
    TextLook::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                 shortcutKeyText, icon, textColour);
}

juce::Font BirdsEditorLook::getPopupMenuFont()
{
    return TextLook::getPopupMenuFont();
}

void BirdsEditorLook::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX,
                                    int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    TextLook::drawComboBox (g, width, height, isButtonDown, buttonX, buttonY, buttonW, buttonH, box);
}

void BirdsEditorLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    TextLook::positionComboBoxText (box, label);
}

juce::PopupMenu::Options BirdsEditorLook::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    return TextLook::getOptionsForComboBoxPopupMenu (box, label);
}

juce::Slider::SliderLayout BirdsEditorLook::getSliderLayout (juce::Slider& slider)
{
    return TextLook::getSliderLayout (slider);
}

juce::Component* BirdsEditorLook::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    return menuParent != nullptr ? menuParent.getComponent() : TextLook::getParentComponentForMenuOptions (options);
}
