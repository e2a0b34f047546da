#include "text/TextLook.h"

namespace birdsText
{
namespace
{
constexpr float tooltipFontHeight = 13.0f;
constexpr float tooltipMaximumWidth = 400.0f;
constexpr float menuItemHeightToFont = 1.3f;

// As many lines as the box holds at the font's height, at least one.
int linesFitting (juce::Rectangle<float> area, const juce::Font& font)
{
    return font.getHeight() > 0 ? juce::jmax (1, (int) (area.getHeight() / font.getHeight())) : 1;
}
} // namespace

Style TextLook::styleFor (const juce::Font& font) const
{
    auto style = styleFromFont (font).withLanguage (language);
    if (rightToLeft)
        style.direction = Direction::rightToLeft;
    return style;
}

void TextLook::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        auto font = getLabelFont (label);
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).toFloat();
        drawFittedText (g, label.getText(), styleFor (font), area, label.getJustificationType(),
                        linesFitting (area, font), label.getMinimumHorizontalScale());
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}

void TextLook::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    g.setColour (findColour (juce::ComboBox::textColourId).withMultipliedAlpha (0.5f));
    auto font = label.getLookAndFeel().getLabelFont (label);
    auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).toFloat();
    drawFittedText (g, box.getTextWhenNothingSelected(), styleFor (font), area, label.getJustificationType(),
                    linesFitting (area, font), label.getMinimumHorizontalScale());
}

void TextLook::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                  bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                  const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                  const juce::Colour* textColour)
{
    if (isSeparator)
    {
        LookAndFeel_V4::drawPopupMenuItem (g, area, true, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                           shortcutKeyText, icon, textColour);
        return;
    }
    if (rightToLeft && ! hasSubMenu && icon == nullptr && shortcutKeyText.isEmpty())
    {
        drawRightToLeftMenuItem (g, area, isActive, isHighlighted, isTicked, text);
        return;
    }

    // LookAndFeel_V4's item, its text through the layer.
    auto colour = textColour == nullptr ? findColour (juce::PopupMenu::textColourId) : *textColour;
    auto r = area.reduced (1);
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);
    auto font = getPopupMenuFont();
    auto maxFontHeight = (float) r.getHeight() / menuItemHeightToFont;
    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5, 0), true));
    }

    if (hasSubMenu)
    {
        auto arrowH = 0.6f * font.getAscent();
        auto x = (float) r.removeFromRight ((int) arrowH).getX();
        auto halfH = (float) r.getCentreY();
        juce::Path arrow;
        arrow.startNewSubPath (x, halfH - arrowH * 0.5f);
        arrow.lineTo (x + arrowH * 0.6f, halfH);
        arrow.lineTo (x, halfH + arrowH * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    r.removeFromRight (3);
    drawFittedText (g, text, styleFor (font), r.toFloat(), juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcut = styleFor (font);
        shortcut.height *= 0.75f;
        shortcut.horizontalScale = 0.95f;
        shortcut.direction = Direction::automatic;
        birdsText::drawText (g, shortcutKeyText, shortcut, r.toFloat(), juce::Justification::centredRight, true);
    }
}

void TextLook::drawRightToLeftMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isActive,
                                        bool isHighlighted, bool isTicked, const juce::String& text)
{
    auto colour = findColour (juce::PopupMenu::textColourId);
    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (area);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }
    colour = colour.withAlpha (isActive ? 1.0f : 0.5f);
    g.setColour (colour);

    auto inner = area.withTrimmedLeft (6).withTrimmedRight (6);
    if (inner.getWidth() < 0)
        inner.setWidth (0);
    auto tickColumn = inner.removeFromRight (juce::jmin (15, inner.getWidth()));
    if (isTicked)
    {
        constexpr float dot = 5.0f;
        auto cx = (float) (tickColumn.getX() + tickColumn.getWidth() / 2);
        auto cy = (float) (area.getY() + area.getHeight() / 2);
        g.fillEllipse (cx - dot * 0.5f, cy - dot * 0.5f, dot, dot);
    }
    drawFittedText (g, text, styleFor (getPopupMenuFont()), inner.toFloat(), juce::Justification::centredRight, 1);
}

void TextLook::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                          int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        LookAndFeel_V4::getIdealPopupMenuItemSize (text, true, standardMenuItemHeight, idealWidth, idealHeight);
        return;
    }
    auto font = getPopupMenuFont();
    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / menuItemHeightToFont)
        font.setHeight ((float) standardMenuItemHeight / menuItemHeightToFont);
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight
                                             : juce::roundToInt (font.getHeight() * menuItemHeightToFont);
    idealWidth = (int) std::ceil (textWidth (text, styleFor (font))) + idealHeight * 2;
}

void TextLook::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                           const juce::String& sectionName)
{
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    auto style = styleFor (getPopupMenuFont()).withBold (true);
    juce::Rectangle<float> box ((float) area.getX() + 12, (float) area.getY(), (float) area.getWidth() - 16,
                                (float) area.getHeight() * 0.8f);
    drawFittedText (g, sectionName, style, box,
                    rightToLeft ? juce::Justification::bottomRight : juce::Justification::bottomLeft, 1);
}

void TextLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto font = getTextButtonFont (button, button.getHeight());
    g.setColour (
        button
            .findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
            .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    auto cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    auto width = button.getWidth() - leftIndent - rightIndent;
    if (width > 0)
        drawFittedText (
            g, button.getButtonText(), styleFor (font),
            { (float) leftIndent, (float) yIndent, (float) width, (float) (button.getHeight() - yIndent * 2) },
            juce::Justification::centred, 2);
}

TextBlock TextLook::tooltipLayout (const juce::String& text) const
{
    auto style = styleFor (fontFromStyle (sans (tooltipFontHeight, true)));
    return layoutWrapped (text, style, tooltipMaximumWidth, juce::Justification::centred);
}

juce::Rectangle<int> TextLook::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                 juce::Rectangle<int> parentArea)
{
    auto block = tooltipLayout (tipText);
    auto w = (int) (block.width + 14.0f);
    auto h = (int) (block.height + 6.0f);
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w, h)
        .constrainedWithin (parentArea);
}

void TextLook::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    juce::Rectangle<float> bounds ((float) width, (float) height);
    constexpr float cornerSize = 5.0f;
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, cornerSize);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (bounds.reduced (0.5f, 0.5f), cornerSize, 1.0f);

    auto block = tooltipLayout (text);
    g.setColour (findColour (juce::TooltipWindow::textColourId));
    drawBlock (g, block, { (bounds.getWidth() - block.width) * 0.5f, (bounds.getHeight() - block.height) * 0.5f });
}
} // namespace birdsText
