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
    juce::ComboBox box;
    box.addItem (utf8 (u8"हिन्दी"), 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setSize (200, 28);
    look.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    look.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    look.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    look.setColour (juce::ComboBox::arrowColourId, juce::Colours::transparentBlack);
    box.setLookAndFeel (&look);
    box.resized();
    auto ink = inkBounds (paint (box));
    EXPECT_FALSE (ink.isEmpty());
}

TEST_F (LookTest, popupMenuItemsAreAsWideAsTheirShapedText)
{
    int width = 0, height = 0;
    auto text = utf8 (u8"中文（繁體）");
    look.getIdealPopupMenuItemSize (text, false, 25, width, height);
    EXPECT_EQ (height, 25);
    auto font = look.getPopupMenuFont();
    font.setHeight (std::min (font.getHeight(), 25.0f / 1.3f));
    EXPECT_EQ (width, (int) std::ceil (textWidth (text, styleFromFont (font))) + 50);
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
    auto shortTip = look.getTooltipBounds ("Listen", { 100, 100 }, { 0, 0, 2000, 2000 });
    EXPECT_EQ (shortTip.getWidth(), (int) (textWidth ("Listen", sans (13.0f, true)) + 14.0f));
    EXPECT_EQ (shortTip.getHeight(), (int) (13.0f + 6.0f));
    EXPECT_EQ (shortTip.getPosition(), juce::Point<int> (124, 106));

    auto longTip = look.getTooltipBounds ("Use the arrow keys to adjust. Hold Shift for larger steps. Use Home and End "
                                          "for the limits. Double-click to reset.",
                                          { 100, 100 }, { 0, 0, 2000, 2000 });
    EXPECT_LE (longTip.getWidth(), 414);
    EXPECT_GE (longTip.getHeight(), 2 * 13 + 6);

    juce::Image image (juce::Image::ARGB, longTip.getWidth(), longTip.getHeight(), true);
    {
        juce::Graphics g (image);
        look.setColour (juce::TooltipWindow::backgroundColourId, juce::Colours::transparentBlack);
        look.setColour (juce::TooltipWindow::outlineColourId, juce::Colours::transparentBlack);
        look.setColour (juce::TooltipWindow::textColourId, juce::Colours::white);
        look.drawTooltip (g,
                          "Use the arrow keys to adjust. Hold Shift for larger steps. Use Home and End for the limits. "
                          "Double-click to reset.",
                          longTip.getWidth(), longTip.getHeight());
    }
    auto ink = inkBounds (image);
    EXPECT_TRUE (image.getBounds().contains (ink));
    EXPECT_GT (ink.getHeight(), 20);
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
