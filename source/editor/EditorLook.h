#pragma once

#include "text/BirdsText.h"

// The editor's look-and-feel: self-drawn selectors with their menus, the faders' slider area, and
// every other text through the text layer it derives from. `rightToLeft` (the layer's own flag) is
// the writing direction of the language in effect; `language` its route, for regional faces. It
// carries the palette's selector and menu colours from construction.
//
// Threads: message thread only.
class BirdsEditorLook : public birdsText::TextLook
{
public:
    BirdsEditorLook();

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    // A button with the keyboard focus carries the same clear outline as a focused fader.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                               bool down) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // Menus open inside this component (the editor) when it is set, so that in a host's embedded
    // window they are plain child components rather than top-level windows.
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;
    juce::Component::SafePointer<juce::Component> menuParent;
};
