#include "ControlTestSupport.h"

#include "editor/Palette.h"
#include "editor/ProductTitle.h"

#include <gtest/gtest.h>

using namespace controltests;

namespace
{
struct TitleTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    BirdsProductTitle title;

    // The two words' ink ("Zorvel" in ink, "Birds" in the accent), below the brand line.
    struct Words
    {
        juce::Rectangle<int> first, second;
        juce::Rectangle<int> both() const { return first.getUnion (second); }
    };

    Words paintAt (int width, int height)
    {
        title.setSize (width, height);
        auto image = render (title);
        juce::Rectangle<int> below (0, 16, width, height - 16);
        return { boundsOfColour (image, below, palette::ink, 30), boundsOfColour (image, below, palette::accent, 30) };
    }
};
} // namespace

TEST_F (TitleTest, neverGrowsPastItsNaturalSize)
{
    auto roomy = paintAt (900, 300);
    auto huge = paintAt (2400, 1200);
    ASSERT_FALSE (roomy.first.isEmpty());
    ASSERT_FALSE (roomy.second.isEmpty());
    EXPECT_EQ (huge.both().getWidth(), roomy.both().getWidth());
    EXPECT_EQ (huge.both().getHeight(), roomy.both().getHeight());
    EXPECT_LE (huge.both().getX(), 4); // left-aligned however wide
}

TEST_F (TitleTest, shrinksIntoTheHeaderAtTheDefaultSize)
{
    auto natural = paintAt (900, 300).both();
    auto header = paintAt (318, 72);
    auto words = header.both();
    EXPECT_LT (words.getHeight(), natural.getHeight());
    EXPECT_NEAR ((float) words.getWidth() / (float) natural.getWidth(),
                 (float) words.getHeight() / (float) natural.getHeight(), 0.04f); // scaled, not squeezed
    EXPECT_GE (words.getY(), 17);                                                 // below the brand line
    EXPECT_LE (words.getBottom(), 70);
    EXPECT_LE (words.getRight(), 318);
    EXPECT_GT (header.second.getX(), header.first.getRight()); // "Birds" follows "Zorvel"
}

TEST_F (TitleTest, theWordsAreCentredInTheHeightLeftBelowTheBrandLine)
{
    // The target is 53 pixels from y 17 at 72; at 300 it is 281 from y 17, with the words'
    // line boxes centred in it. The ink lies inside the line boxes, so its middle moves with them.
    auto low = paintAt (900, 300).both();
    auto lower = paintAt (900, 400).both();
    EXPECT_NEAR (lower.toFloat().getCentreY() - low.toFloat().getCentreY(), 50.0f, 1.0f);
}

TEST_F (TitleTest, theBrandLineStaysInItsRow)
{
    title.setSize (318, 72);
    auto image = render (title);
    auto brand = boundsOfColour (image, { 0, 0, 318, 16 }, palette::muted, 60);
    ASSERT_FALSE (brand.isEmpty());
    EXPECT_LE (brand.getX(), 2);
    EXPECT_LE (brand.getBottom(), 15);

    title.setSize (60, 72); // too narrow: shortened with an ellipsis, never past the edge
    EXPECT_LE (boundsOfColour (render (title), { 0, 0, 60, 16 }, palette::muted, 60).getRight(), 60);
}
