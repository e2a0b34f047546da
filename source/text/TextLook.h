#pragma once

#include "text/TextDrawing.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A look-and-feel that sends JUCE's own text drawing through the text layer, so that labels (and
// with them combo-box texts), popup-menu items and their sizes, text buttons and tooltips show
// every script shaped, in bidi order and with font fallback. Everything else is LookAndFeel_V4's.
//
// `rightToLeft` is the writing direction of the language in effect: paragraphs are then laid out
// right to left, and menu items are right-aligned with their tick on the right. `language` is the
// route of the language in effect; it picks the regional CJK faces and language-specific shaping.
//
// Threads: message thread only, like all painting.
namespace birdsText
{
class TextLook : public juce::LookAndFeel_V4
{
public:
    bool rightToLeft = false;
    juce::String language;

    // The layer's style for a JUCE font, with the direction and language in effect.
    Style styleFor (const juce::Font& font) const;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

protected:
    // The tooltip's text laid out as LookAndFeel_V4 does it: bold 13 px, lines at most 400 px wide, centred.
    TextBlock tooltipLayout (const juce::String& text) const;

    // Menu item text right-aligned with the tick on the right, for right-to-left languages.
    void drawRightToLeftMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isActive, bool isHighlighted,
                                  bool isTicked, const juce::String& text);
};
} // namespace birdsText
