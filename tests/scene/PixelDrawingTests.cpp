// The view's own pixel drawing: antialiased ellipses for the ground shadow and ripple ring, and the
// bilinear stretch of the bird image, held against the area they should cover and against the
// toolkit's drawing of the same shapes.
#include "scene/EllipseFill.h"
#include "scene/StretchedBlend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{

constexpr int width = 200;
constexpr int height = 80;
constexpr float pi = 3.14159265f;

juce::Image clearImage (juce::Image::PixelFormat format, juce::Colour background)
{
    juce::Image image (format, width, height, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), background);
    return image;
}

double inkOf (const juce::Image& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getFloatAlpha();
    return sum;
}

int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            juce::Colour const p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = std::max ({ largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });
        }
    return largest;
}

void drawDirect (juce::Image& image, const std::function<void (juce::Image::BitmapData&, float*)>& draw)
{
    std::vector<float> coverageRow (static_cast<std::size_t> (image.getWidth()) + 1);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    draw (pixels, coverageRow.data());
}

const juce::Rectangle<float> shadowBox { 10.3f, 30.7f, 150.4f, 9.3f };
const juce::Rectangle<float> ringBox { 40.5f, 30.25f, 89.0f, 8.4f };
constexpr float ringThickness = 1.1f;

} // namespace

TEST (PixelDrawing, aFilledEllipseCoversItsAreaWithSmoothEdges)
{
    juce::Image image = clearImage (juce::Image::ARGB, juce::Colours::transparentBlack);
    drawDirect (image,
                [] (auto& pixels, float* row) { birds3d::fillEllipse (pixels, row, shadowBox, juce::Colours::white); });
    const double area = pi * 0.5 * shadowBox.getWidth() * 0.5 * shadowBox.getHeight();
    EXPECT_NEAR (inkOf (image), area, 0.005 * area);
    EXPECT_EQ (image.getPixelAt (85, 35).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (85, 45).getAlpha(), 0);
    int partial = 0;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            partial += image.getPixelAt (x, y).getAlpha() % 255 != 0 ? 1 : 0;
    EXPECT_GT (partial, 100); // the rim is antialiased, not stepped
}

TEST (PixelDrawing, anOutlineIsABandOfItsThicknessAlongTheWholeCurve)
{
    juce::Image image = clearImage (juce::Image::ARGB, juce::Colours::transparentBlack);
    drawDirect (image, [] (auto& pixels, float*) {
        birds3d::outlineEllipse (pixels, ringBox, ringThickness, juce::Colours::white);
    });
    const float a = 0.5f * ringBox.getWidth(), b = 0.5f * ringBox.getHeight();
    const double perimeter = pi * (3.0f * (a + b) - std::sqrt ((3.0f * a + b) * (a + 3.0f * b)));
    EXPECT_NEAR (inkOf (image), perimeter * ringThickness, 0.03 * perimeter * ringThickness);
    EXPECT_EQ (
        image.getPixelAt (static_cast<int> (ringBox.getCentreX()), static_cast<int> (ringBox.getCentreY())).getAlpha(),
        0);
    for (int x = static_cast<int> (ringBox.getX()) + 1; x < static_cast<int> (ringBox.getRight()) - 1; ++x)
    {
        float upper = 0.0f, lower = 0.0f;
        for (int y = 0; y < height; ++y)
            (static_cast<float> (y) < ringBox.getCentreY() ? upper : lower) += image.getPixelAt (x, y).getFloatAlpha();
        EXPECT_GT (upper, 0.5f) << "gap above at x = " << x;
        EXPECT_GT (lower, 0.5f) << "gap below at x = " << x;
    }
}

TEST (PixelDrawing, shadowAndRingLookLikeTheToolkitsDrawingOfThem)
{
    juce::Colour const ground (0xff85a6a2);
    juce::Colour const shadow = juce::Colour (0xff465950u).withAlpha (0.205f);
    juce::Colour const ripple = juce::Colour (0xffe2dcb6u).withAlpha (0.47f);
    for (auto format : { juce::Image::RGB, juce::Image::ARGB })
    {
        juce::Image ours = clearImage (format, ground);
        drawDirect (ours, [&] (auto& pixels, float* row) {
            birds3d::fillEllipse (pixels, row, shadowBox, shadow);
            birds3d::outlineEllipse (pixels, ringBox, ringThickness, ripple);
        });
        juce::Image toolkit = clearImage (format, ground);
        {
            juce::Graphics g (toolkit);
            g.setColour (shadow);
            g.fillEllipse (shadowBox);
            g.setColour (ripple);
            g.drawEllipse (ringBox, ringThickness);
        }
        EXPECT_LE (largestDifference (ours, toolkit), 12);
    }
}

TEST (PixelDrawing, aStretchAtTheSameSizeCopiesTheBirdsPixelsOverTheBackground)
{
    juce::Image bird (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    bird.clear ({ 30, 10, 50, 20 }, juce::Colour (0xff336699));
    bird.setPixelAt (120, 60, juce::Colour (0xffcc8844));
    juce::Image view = clearImage (juce::Image::RGB, juce::Colour (0xff101820));
    birds3d::StretchedBlend stretch;
    {
        juce::Image::BitmapData const source (bird, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData target (view, juce::Image::BitmapData::readWrite);
        stretch.draw (source, { 0, 0, width - 1, height - 1 }, target);
    }
    EXPECT_EQ (view.getPixelAt (30, 10).getARGB(), 0xff336699u);
    EXPECT_EQ (view.getPixelAt (79, 29).getARGB(), 0xff336699u);
    EXPECT_EQ (view.getPixelAt (120, 60).getARGB(), 0xffcc8844u);
    EXPECT_EQ (view.getPixelAt (29, 10).getARGB(), 0xff101820u);
    EXPECT_EQ (view.getPixelAt (121, 60).getARGB(), 0xff101820u);
}

TEST (PixelDrawing, aStretchedBirdMatchesTheToolkitsMediumQualityResampling)
{
    // A bird image at 1.4 times the view, as the scene renders it for small stages.
    juce::Image bird (juce::Image::ARGB, 280, 112, true, juce::SoftwareImageType());
    {
        juce::Graphics g (bird);
        g.setColour (juce::Colour (0xffd06040));
        g.fillRect (40, 20, 120, 60);
        g.setColour (juce::Colour (0xff2040a0));
        g.fillRect (150, 50, 90, 40);
    }
    // The toolkit's antialiased rectangles are fully opaque here, as the rasteriser's pixels are.
    juce::Image ours = clearImage (juce::Image::RGB, juce::Colour (0xffa0c0b0));
    juce::Image toolkit = ours.createCopy();
    birds3d::StretchedBlend stretch;
    {
        juce::Image::BitmapData const source (bird, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData target (ours, juce::Image::BitmapData::readWrite);
        stretch.draw (source, { 40, 20, 239, 89 }, target);
    }
    {
        juce::Graphics g (toolkit);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.drawImage (bird, toolkit.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }
    EXPECT_LE (largestDifference (ours, toolkit), 3);
}
