// What the pad draws, found in snapshots by colour: the marker where note and tone say, and the
// texts on the sides the writing direction puts them.
#include "PadHarness.h"

#include "editor/Palette.h"

using namespace padtests;

namespace
{
struct PadPaintTest : PadTest
{
    // The pad painted into an image, at a display scale (2: a high-density screen).
    juce::Image snapshot (int scale = 1)
    {
        juce::Image image (juce::Image::ARGB, pad->getWidth() * scale, pad->getHeight() * scale, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        pad->paintEntireComponent (g, false);
        return image;
    }
};

// The columns and rows, within `area`, of the pixels that pass `test`; and where their middle is.
struct Ink
{
    juce::Rectangle<int> bounds;
    juce::Point<float> centre;
    int count = 0;
};

template <typename Test> Ink findInk (const juce::Image& image, juce::Rectangle<int> area, Test test)
{
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    Ink ink;
    int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;
    double sumX = 0, sumY = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test (data.getPixelColour (x, y)))
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
                sumX += x;
                sumY += y;
                ++ink.count;
            }
    if (ink.count > 0)
    {
        ink.bounds = { left, top, right - left + 1, bottom - top + 1 };
        ink.centre = { (float) (sumX / ink.count) + 0.5f, (float) (sumY / ink.count) + 0.5f }; // pixel middles
    }
    return ink;
}

// Opaque marker pixels: the accent colour itself, not the crosshair's translucent lines over it.
bool isMarker (juce::Colour c)
{
    return std::abs (c.getRed() - 0xe0) < 12 && std::abs (c.getGreen() - 0xae) < 12
           && std::abs (c.getBlue() - 0x91) < 12;
}

// The title's ink is brighter than anything else in the header (the Y label is a grey of red 0xca).
bool isTitle (juce::Colour c)
{
    return c.getRed() > 0xe0;
}

// The readout is the only warm text of the footer; the X label is a neutral grey.
bool isReadout (juce::Colour c)
{
    return c.getRed() > 0x70 && c.getRed() - c.getBlue() > 40;
}

// Down to the marker's lowest pixels at tone 0, above the readout's glyphs.
const juce::Rectangle<int> aboveTheReadout { 0, 0, defaultWidth, 225 };
const juce::Rectangle<int> headerRow { 0, 2, defaultWidth, 24 };
const juce::Rectangle<int> footerRow { 0, 220, defaultWidth, 17 };
} // namespace

TEST_F (PadPaintTest, theMarkerSitsWhereNoteAndToneSayInEveryWritingDirection)
{
    struct Case
    {
        const char* language;
        int rightSteps; // from note 60
        float tone;
        juce::Point<float> centre; // in the field (9, 27, 208, 191), in pixels at this scale
        int scale = 1;
    };
    const Case cases[] {
        { "en", 0, 0.5f, { 113.0f, 122.5f } },    { "en", -24, 1.0f, { 9.0f, 27.0f } },
        { "en", 24, 0.25f, { 217.0f, 170.25f } }, { "en", -12, 0.0f, { 61.0f, 218.0f } },
        { "ar", -24, 1.0f, { 9.0f, 27.0f } },     { "he", 24, 0.25f, { 217.0f, 170.25f } },
        { "en", 0, 0.5f, { 226.0f, 245.0f }, 2 }, { "ar", 24, 0.25f, { 434.0f, 340.5f }, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.language << " " << c.rightSteps << " " << c.tone << " x" << c.scale);
        pad->setCopy (languageIndex (c.language));
        hostSetsTone (c.tone);
        const auto key = c.rightSteps < 0 ? juce::KeyPress::leftKey : juce::KeyPress::rightKey;
        for (int i = 0; i < std::abs (c.rightSteps); ++i)
            type (key);

        const auto marker = findInk (snapshot (c.scale), aboveTheReadout * c.scale, isMarker);
        ASSERT_GT (marker.count, 20);
        EXPECT_NEAR (marker.centre.x, c.centre.x, 0.75f);
        EXPECT_NEAR (marker.centre.y, c.centre.y, 0.75f);
        EXPECT_LE (marker.bounds.getWidth(), 15 * c.scale); // the ring, not a whole line
        EXPECT_LE (marker.bounds.getHeight(), 15 * c.scale);

        for (int i = 0; i < std::abs (c.rightSteps); ++i)
            type (key == juce::KeyPress::leftKey ? juce::KeyPress::rightKey : juce::KeyPress::leftKey);
    }
}

TEST_F (PadPaintTest, rightToLeftLanguagesPutTheTitleOnTheRightAndTheReadoutAtTheLeftEnd)
{
    struct Case
    {
        const char* language;
        bool rightToLeft;
    };
    constexpr int middle = defaultWidth / 2;
    for (auto c : { Case { "en", false }, Case { "ja", false }, Case { "ar", true }, Case { "he", true } })
    {
        SCOPED_TRACE (c.language);
        pad->setCopy (languageIndex (c.language));
        const auto image = snapshot();
        const auto title = findInk (image, headerRow, isTitle);
        const auto readout = findInk (image, footerRow, isReadout);
        ASSERT_GT (title.count, 20);
        ASSERT_GT (readout.count, 20);

        if (c.rightToLeft)
        {
            EXPECT_GE (title.bounds.getX(), middle);
            EXPECT_GE (title.bounds.getRight(), defaultWidth - 14); // against the text area's right edge, 216
            EXPECT_LE (readout.bounds.getX(), 14);
            EXPECT_LE (readout.bounds.getRight(), 10 + 68);
        }
        else
        {
            EXPECT_LE (title.bounds.getRight(), middle);
            EXPECT_LE (title.bounds.getX(), 14);
            EXPECT_GE (readout.bounds.getRight(), defaultWidth - 14);
            EXPECT_GE (readout.bounds.getX(), defaultWidth - 10 - 68);
        }
    }
}

TEST_F (PadPaintTest, theCrosshairBrightensWhileThePadIsPlayed)
{
    // A crosshair pixel away from the marker: note 60 is at x 113, the marker at y 122.5.
    const auto idle = snapshot().getPixelAt (113, 60);
    spaceDown();
    const auto playing = snapshot().getPixelAt (113, 60);
    spaceUp();
    EXPECT_GT (playing.getRed(), idle.getRed() + 25);
    EXPECT_EQ (snapshot().getPixelAt (113, 60), idle);
}

TEST_F (PadPaintTest, theReadoutNamesTheNoteWithMiddleCAsC3AndRoundsTheToneHalvesToEven)
{
    struct Case
    {
        int rightSteps; // from note 60
        float tone;
        const char* readout;
    };
    const Case cases[] {
        { 0, 0.5f, "C3  /  50%" },    { -24, 1.0f, "C1  /  100%" }, { 24, 0.0f, "C5  /  0%" },
        { 1, 0.125f, "C#3  /  12%" }, { 3, 0.375f, "D#3  /  38%" }, { -1, 0.625f, "B2  /  62%" },
        { 6, 0.876f, "F#3  /  88%" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.readout);
        hostSetsTone (c.tone);
        const auto key = c.rightSteps < 0 ? juce::KeyPress::leftKey : juce::KeyPress::rightKey;
        for (int i = 0; i < std::abs (c.rightSteps); ++i)
            type (key);
        EXPECT_EQ (pad->getReadout(), c.readout);
        for (int i = 0; i < std::abs (c.rightSteps); ++i)
            type (key == juce::KeyPress::leftKey ? juce::KeyPress::rightKey : juce::KeyPress::leftKey);
    }
}

TEST_F (PadPaintTest, aResizedOrRescaledPadPaintsItsWholeSurface)
{
    snapshot(); // the first paint at 226 x 239
    struct Case
    {
        int width, height, scale;
    };
    for (auto c : { Case { 300, 320, 1 }, Case { 300, 320, 2 }, Case { 120, 90, 1 } })
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height << " x" << c.scale);
        pad->setSize (c.width, c.height);
        const auto image = snapshot (c.scale);
        const auto w = c.width * c.scale, h = c.height * c.scale;
        // Opaque just inside the middle of every edge, transparent in the rounded corners.
        for (auto p : { juce::Point<int> { 3 * c.scale, h / 2 },
                        { w - 3 * c.scale, h / 2 },
                        { w / 2, 3 * c.scale },
                        { w / 2, h - 3 * c.scale } })
            EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 255) << p.toString();
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (w - 1, h - 1).getAlpha(), 0);
    }
}
