#include "ControlTestSupport.h"

#include "editor/BirdFader.h"
#include "editor/EditorLook.h"
#include "editor/Palette.h"

#include <gtest/gtest.h>

using namespace controltests;

namespace
{
juce::String utf8 (const char* s)
{
    return juce::String::fromUTF8 (s);
}

struct LookTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    BirdsEditorLook look;
    juce::ComboBox box;

    LookTest() { box.setLookAndFeel (&look); }
    ~LookTest() override { box.setLookAndFeel (nullptr); }

    juce::Label& boxLabel()
    {
        for (auto* child : box.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;
        throw std::logic_error ("a combo box always has its label");
    }

    void setDirection (bool rightToLeft)
    {
        look.rightToLeft = rightToLeft;
        box.sendLookAndFeelChange(); // as the window does on a language change
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Selectors

struct SelectorTextCase
{
    int boxHeight;
    float fontHeight;
};

class SelectorText : public LookTest, public ::testing::WithParamInterface<SelectorTextCase>
{};

TEST_P (SelectorText, growsWithTheBoxBetween13And16Pixels)
{
    box.setSize (200, GetParam().boxHeight);
    EXPECT_FLOAT_EQ (boxLabel().getFont().getHeight(), GetParam().fontHeight);
    EXPECT_FALSE (boxLabel().getFont().isBold());
}

INSTANTIATE_TEST_SUITE_P (BoxHeights, SelectorText,
                          ::testing::Values (SelectorTextCase { 29, 14.21f }, SelectorTextCase { 32, 15.68f },
                                             SelectorTextCase { 40, 16.0f }, SelectorTextCase { 20, 13.0f }));

struct LabelPlaceCase
{
    const char* name;
    int boxWidth;
    bool rightToLeft;
    juce::Rectangle<int> label;
};

class SelectorLabel : public LookTest, public ::testing::WithParamInterface<LabelPlaceCase>
{};

TEST_P (SelectorLabel, leavesRoomForTheChevronOnItsSide)
{
    auto c = GetParam();
    box.setSize (c.boxWidth, 29);
    setDirection (c.rightToLeft);
    EXPECT_EQ (boxLabel().getBounds(), c.label);
    EXPECT_EQ (boxLabel().getJustificationType(),
               c.rightToLeft ? juce::Justification::centredRight : juce::Justification::centredLeft);
    EXPECT_TRUE (boxLabel().getBorderSize().isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Widths, SelectorLabel,
                          ::testing::Values (LabelPlaceCase { "leftToRight", 200, false, { 5, 1, 169, 27 } },
                                             LabelPlaceCase { "rightToLeft", 200, true, { 26, 1, 169, 27 } },
                                             LabelPlaceCase { "thirtyThreeWide", 33, false, { 5, 1, 2, 27 } },
                                             LabelPlaceCase {
                                                 "narrowerThan33StillOnePixel", 32, false, { 5, 1, 1, 27 } },
                                             LabelPlaceCase { "farNarrowerStillOnePixel", 10, true, { 26, 1, 1, 27 } }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LookTest, theChevronSits15PixelsFromTheEdgeOnTheLanguagesEndSide)
{
    box.setSize (200, 29);
    auto chevronX = [this] { return meanXOfColour (render (box), { 0, 0, 200, 29 }, palette::accent, 40); };
    EXPECT_NEAR (chevronX(), 185.0f, 1.0f);
    setDirection (true);
    EXPECT_NEAR (chevronX(), 15.0f, 1.0f);
}

TEST_F (LookTest, rightToLeftSelectorsShowTheirTextRightAligned)
{
    box.addItem (utf8 (u8"العربية"), 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setSize (200, 29);
    setDirection (true);
    auto text = boundsOfColour (render (box), { 22, 2, 176, 25 }, palette::ink, 60);
    ASSERT_FALSE (text.isEmpty());
    EXPECT_GE (text.getRight(), 190); // the label ends 5 pixels inside the box
    EXPECT_LE (text.getRight(), 195);
    EXPECT_GT (text.getX(), 100);
}

// ---------------------------------------------------------------------------------------------
// Menus

TEST_F (LookTest, menusAreOneColumnOf25PixelItemsAtLeast220Wide)
{
    box.setSize (100, 29);
    auto narrow = look.getOptionsForComboBoxPopupMenu (box, boxLabel());
    EXPECT_EQ (narrow.getMinimumWidth(), 220);
    EXPECT_EQ (narrow.getMaximumNumColumns(), 1);
    EXPECT_EQ (narrow.getStandardItemHeight(), 25);
    EXPECT_EQ (narrow.getTargetComponent(), &box);

    box.setSize (300, 29);
    EXPECT_EQ (look.getOptionsForComboBoxPopupMenu (box, boxLabel()).getMinimumWidth(), 300);
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 16.0f);
}

TEST_F (LookTest, highlightedRightToLeftItemsAreRightAlignedWithTheTickOnTheRight)
{
    look.rightToLeft = true;
    juce::Image image (juce::Image::ARGB, 240, 25, true);
    {
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, { 0, 0, 240, 25 }, false, true, true, true, false, utf8 (u8"العربية"), {}, nullptr,
                                nullptr);
    }
    EXPECT_TRUE (near (image.getPixelAt (2, 2), palette::accent, 2)); // the highlight fills the item

    auto tick = boundsOfColour (image, { 219, 0, 21, 25 }, palette::deep, 40);
    ASSERT_FALSE (tick.isEmpty());
    EXPECT_NEAR (tick.toFloat().getCentreX(), 226.0f, 1.0f); // middle of the right-most 15 of 228
    EXPECT_NEAR (tick.toFloat().getCentreY(), 12.0f, 1.0f);

    auto text = boundsOfColour (image, { 0, 0, 219, 25 }, palette::deep, 40);
    ASSERT_FALSE (text.isEmpty());
    EXPECT_GE (text.getRight(), 212);
    EXPECT_GT (text.getX(), 120);
}

TEST_F (LookTest, leftToRightItemsStartAtTheLeftInTheMenuColours)
{
    juce::Image image (juce::Image::ARGB, 240, 25, true);
    {
        juce::Graphics g (image);
        g.fillAll (palette::deep); // the menu's background
        look.drawPopupMenuItem (g, { 0, 0, 240, 25 }, false, true, false, false, false, utf8 (u8"ไทย"), {}, nullptr,
                                nullptr);
    }
    auto text = boundsOfColour (image, image.getBounds(), palette::ink, 60);
    ASSERT_FALSE (text.isEmpty());
    EXPECT_LT (text.getX(), 40);
    EXPECT_LT (text.getRight(), 120);
}

TEST_F (LookTest, menusOpenInsideTheMenuParentAndCloseWhenDismissed)
{
    ensureAScreen();
    juce::Component window;
    window.setLookAndFeel (&look);
    window.setSize (500, 400);
    window.addAndMakeVisible (box);
    box.setBounds (20, 20, 150, 29);
    box.addItem ("Zorzal", 1);
    box.addItem ("Tucan", 2);
    look.menuParent = &window;

    box.showPopup();
    juce::Component* menu = nullptr;
    for (auto* child : window.getChildren())
        if (child != &box)
            menu = child;
    ASSERT_NE (menu, nullptr);
    EXPECT_TRUE (menu->isVisible());
    EXPECT_GE (menu->getY(), box.getBottom()); // below the selector, inside the window
    EXPECT_GE (menu->getWidth(), 220);

    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_FALSE (menu->isVisible());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // the closed menu deletes itself
    EXPECT_EQ (window.getNumChildComponents(), 1);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    window.setLookAndFeel (nullptr);
}

TEST_F (LookTest, withoutAMenuParentMenusKeepTheirOwnParent)
{
    juce::Component elsewhere;
    EXPECT_EQ (look.getParentComponentForMenuOptions (juce::PopupMenu::Options()), nullptr);
    EXPECT_EQ (look.getParentComponentForMenuOptions (juce::PopupMenu::Options().withParentComponent (&elsewhere)),
               &elsewhere);
}

// ---------------------------------------------------------------------------------------------
// Faders' slider area

struct TrackCase
{
    int faderHeight;
    juce::Rectangle<int> track;
};

class FaderTrack : public LookTest, public ::testing::WithParamInterface<TrackCase>
{};

TEST_P (FaderTrack, leavesRoomForTheCaptionAboveAndTheValueBelow)
{
    BirdFader fader;
    fader.configure ("gain", palette::gold);
    fader.setSize (65, GetParam().faderHeight);
    EXPECT_EQ (look.getSliderLayout (fader).sliderBounds, GetParam().track);
}

INSTANTIATE_TEST_SUITE_P (Heights, FaderTrack,
                          ::testing::Values (TrackCase { 133, { 0, 41, 65, 61 } }, TrackCase { 73, { 0, 41, 65, 1 } },
                                             TrackCase { 72, { 0, 41, 65, 0 } }, TrackCase { 30, { 0, 41, 65, 0 } }));

TEST_F (LookTest, otherSlidersKeepTheFrameworksLayout)
{
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::TextBoxBelow);
    slider.setSize (65, 133);
    juce::LookAndFeel_V4 framework;
    EXPECT_EQ (look.getSliderLayout (slider).sliderBounds, framework.getSliderLayout (slider).sliderBounds);
    EXPECT_EQ (look.getSliderLayout (slider).textBoxBounds, framework.getSliderLayout (slider).textBoxBounds);
}
