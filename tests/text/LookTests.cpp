#include "InkBounds.h"
#include "text/TextLook.h"

#include <gtest/gtest.h>

using namespace birdsText;

namespace
{
juce::String utf8 (const char* s)
{
    return juce::String::fromUTF8 (s);
}

struct LookTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    TextLook look;

    juce::Image paint (juce::Component& c)
    {
        c.setLookAndFeel (&look);
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
        c.setLookAndFeel (nullptr);
        return image;
    }
};
} // namespace

TEST_F (LookTest, labelsDrawTheirTextThroughTheLayerWithTheirJustification)
{
    juce::Label label ({}, utf8 (u8"مستوى الصوت"));
    label.setFont (fontFromStyle (sans (16.0f, false)));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setBorderSize ({});
    label.setJustificationType (juce::Justification::centredRight);
    label.setSize (300, 24);
    auto ink = inkBounds (paint (label));
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_GE (ink.getRight(), 295);
    auto width = textWidth (label.getText(), sans (16.0f, false));
    EXPECT_NEAR ((float) ink.getWidth(), width, 3.0f);
}

TEST_F (LookTest, comboBoxShowsTheSelectedItemShaped)
{
    // The box's text must be the layer's shaped Devanagari: the same ink as the layer draws for
    // that text in the label's place (an unshaped drawing shows boxes or unjoined letters, whose
    // ink is laid out differently).
    const auto text = utf8 (u8"हिन्दी");
    juce::ComboBox box;
    box.addItem (text, 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setSize (200, 28);
    look.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    look.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    look.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    look.setColour (juce::ComboBox::arrowColourId, juce::Colours::transparentBlack);
    box.setLookAndFeel (&look);
    box.resized();
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // Painting gives the box the look and takes it away again, and the box makes a new label each
    // time: what the comparison needs is read from this one first.
    const auto labelBounds = label->getBounds();
    const auto area = label->getBorderSize().subtractedFrom (labelBounds).toFloat();
    const auto labelStyle = styleFromFont (label->getFont());
    const auto justification = label->getJustificationType();
    const auto minimumScale = label->getMinimumHorizontalScale();
    // Only the label's own area: the box draws its arrow beside it.
    auto drawn = inkBounds (paint (box).getClippedImage (labelBounds)) + labelBounds.getPosition();
    ASSERT_FALSE (drawn.isEmpty());

    juce::Image reference (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
    {
        juce::Graphics g (reference);
        g.setColour (juce::Colours::white);
        drawFittedText (g, text, labelStyle, area, justification, 1, minimumScale);
    }
    auto expected = inkBounds (reference);
    EXPECT_NEAR (drawn.getX(), expected.getX(), 1);
    EXPECT_NEAR (drawn.getRight(), expected.getRight(), 1);
    EXPECT_NEAR (drawn.getY(), expected.getY(), 1);
    EXPECT_NEAR (drawn.getBottom(), expected.getBottom(), 1);
}

TEST_F (LookTest, popupMenuItemsAreAsWideAsTheirShapedText)
{
    // An item drawn at its ideal size shows its whole text, with a margin on either side but not
    // much more room than the text needs.
    look.setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    for (auto* raw : { u8"中文（繁體）", u8"ትግርኛ", u8"Español (Argentina)", u8"ᐃᓄᐃᓐᓇᖅᑐᓐ" })
    {
        const auto text = utf8 (raw);
        int width = 0, height = 0;
        look.getIdealPopupMenuItemSize (text, false, 25, width, height);
        EXPECT_EQ (height, 25);
        juce::Image image (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g (image);
            look.drawPopupMenuItem (g, { 0, 0, width, height }, false, true, false, false, false, text, {}, nullptr,
                                    nullptr);
        }
        auto ink = inkBounds (image);
        ASSERT_FALSE (ink.isEmpty()) << raw;
        EXPECT_GT (ink.getX(), 2) << raw;
        EXPECT_LT (ink.getRight(), width - 2) << raw;
        EXPECT_LT (width - ink.getWidth(), 80) << raw;
    }
}

TEST_F (LookTest, rightToLeftMenuItemsAreRightAlignedWithTheTickOnTheRight)
{
    look.rightToLeft = true;
    look.setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    juce::Image image (juce::Image::ARGB, 240, 25, true);
    {
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 240, 25 }, false, true, false, true, false, utf8 (u8"العربية"), {}, nullptr,
                                nullptr);
    }
    auto ink = inkBounds (image);
    EXPECT_GE (ink.getRight(), 228); // tick dot in the right-most 15 px column inside the 6 px margin
    EXPECT_GT (ink.getX(), 120);     // short text, pushed to the right
}

TEST_F (LookTest, leftToRightMenuItemsStartAtTheLeft)
{
    look.setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    juce::Image image (juce::Image::ARGB, 240, 25, true);
    {
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 240, 25 }, false, true, false, false, false, "English", {}, nullptr,
                                nullptr);
    }
    auto ink = inkBounds (image);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_LT (ink.getX(), 40);
    EXPECT_LT (ink.getRight(), 120);
}

TEST_F (LookTest, textButtonsDrawTheirText)
{
    juce::TextButton button (utf8 (u8"ฟัง"));
    button.setSize (120, 30);
    look.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    look.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    look.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    juce::Image image (juce::Image::ARGB, 120, 30, true);
    {
        juce::Graphics g (image);
        look.drawButtonText (g, button, false, false);
    }
    auto ink = inkBounds (image);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_NEAR (ink.getCentreX(), 60, 4);
}

TEST_F (LookTest, tooltipBoundsHoldTheWrappedText)
{
    look.setColour (juce::TooltipWindow::backgroundColourId, juce::Colours::transparentBlack);
    look.setColour (juce::TooltipWindow::outlineColourId, juce::Colours::transparentBlack);
    look.setColour (juce::TooltipWindow::textColourId, juce::Colours::white);
    auto inkOfTip = [this] (const juce::String& text, juce::Rectangle<int> bounds) {
        juce::Image image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
        juce::Graphics g (image);
        look.drawTooltip (g, text, bounds.getWidth(), bounds.getHeight());
        return inkBounds (image);
    };

    // A short tip is one snug line, placed below and to the right of the mouse.
    const juce::String shortText ("Listen");
    auto shortTip = look.getTooltipBounds (shortText, { 100, 100 }, { 0, 0, 2000, 2000 });
    EXPECT_EQ (shortTip.getPosition(), juce::Point<int> (124, 106));
    auto shortInk = inkOfTip (shortText, shortTip);
    ASSERT_FALSE (shortInk.isEmpty());
    EXPECT_GT (shortInk.getX(), 1);
    EXPECT_LT (shortInk.getRight(), shortTip.getWidth() - 1);
    EXPECT_LT (shortTip.getWidth() - shortInk.getWidth(), 24);
    EXPECT_LT (shortTip.getHeight(), 30);

    // A long one wraps into lines of a readable width, every line inside the box.
    const juce::String longText ("Use the arrow keys to adjust. Hold Shift for larger steps. Use Home and End for the "
                                 "limits. Double-click to reset.");
    auto longTip = look.getTooltipBounds (longText, { 100, 100 }, { 0, 0, 2000, 2000 });
    EXPECT_LE (longTip.getWidth(), 414);
    EXPECT_GE (longTip.getWidth(), 300);
    auto longInk = inkOfTip (longText, longTip);
    ASSERT_FALSE (longInk.isEmpty());
    EXPECT_TRUE (longTip.withZeroOrigin().reduced (1).contains (longInk));
    EXPECT_GT (longInk.getHeight(), 2 * shortInk.getHeight());
}

TEST_F (LookTest, theLooksLanguagePicksTheRegionalFaceOfLabels)
{
    look.language = "zh-Hant";
    auto style = look.styleFor (fontFromStyle (sans (14.0f, false)));
    EXPECT_EQ (style.language, "zh-Hant");
    EXPECT_EQ (shapedLine (juce::String::fromUTF8 (u8"中文"), style)->glyphs.front().face->family(),
               "Noto Sans CJK TC");
    EXPECT_EQ (style.direction, Direction::automatic);
    look.rightToLeft = true;
    EXPECT_EQ (look.styleFor (fontFromStyle (sans (14.0f, false))).direction, Direction::rightToLeft);
}

TEST_F (LookTest, fontsAndStylesRoundTrip)
{
    auto style = sans (11.5f, true).withExtraKerning (0.08f);
    auto back = styleFromFont (fontFromStyle (style));
    EXPECT_EQ (back, style);
    auto scientific = serifItalic (13.0f);
    EXPECT_EQ (styleFromFont (fontFromStyle (scientific)), scientific);
}
