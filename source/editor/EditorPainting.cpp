#include "editor/BirdsEditor.h"

// The window's own drawing, back to front: the background with its feather hatching, the
// scene's backdrop, the fader panel and the section captions. The children draw the rest.

namespace
{
const juce::Colour gradientStart { 0xff3d414a };
constexpr double gradientMiddle = 0.54;

// Feather hatching: a stem every `stemStep` pixels along the top edge, leaning by `stemLean` of the
// height, with barbs every `barbStep` pixels down it.
constexpr int stemStep = 96;
constexpr float stemLean = 0.6f;
constexpr int firstBarb = -22, barbStep = 13;
const juce::Point<float> upperBarb { 48.0f, -33.0f }, lowerBarb { -22.0f, -30.0f };
constexpr float stemAlpha = 0.082f, barbAlpha = 0.041f;

constexpr float backdropOutset = 2.0f, backdropCorner = 2.0f;
constexpr float panelCorner = 5.0f;

constexpr float captionHeight = 11.5f, compactCaptionHeight = 10.0f, captionKerning = 0.08f;
constexpr float captionMinimumScale = 0.76f;
constexpr int captionRowHeight = 20;
constexpr int markWidth = 2, markHeight = 7, markTop = 7, markInset = 2;
constexpr int captionIndent = 7, captionEndInset = 2, captionNarrowest = 10;

void drawHatching (juce::Graphics& g, float width, float height)
{
    // All stems in one path and all barbs in another, each stroked and filled once: the barbs meet
    // nothing but their own stem, so one fill looks the same as a thousand separate lines.
    juce::Path stems, barbs;
    for (int t = -stemStep; (float) t < width + height; t += stemStep)
    {
        const auto x = (float) t;
        stems.addLineSegment ({ x, 0.0f, x - stemLean * height, height }, 1.0f);
        for (int s = firstBarb; (float) s < height; s += barbStep)
        {
            const juce::Point<float> p { x - stemLean * (float) s, (float) s };
            barbs.addLineSegment ({ p, p + upperBarb }, 1.0f);
            barbs.addLineSegment ({ p, p + lowerBarb }, 1.0f);
        }
    }
    g.setColour (palette::muted.withAlpha (stemAlpha));
    g.fillPath (stems);
    g.setColour (palette::muted.withAlpha (barbAlpha));
    g.fillPath (barbs);
}
} // namespace

void BirdsEditor::paint (juce::Graphics& g)
{
    paintBackground (g);
    paintSectionCaptions (g);
}

void BirdsEditor::paintBackground (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;

    // Everything but the captions changes only with the layout, so it is drawn once per layout and
    // pixel scale, at the pixel size of the screen it lands on (which keeps the hatching sharp under
    // a host's content scale), and handed over as one unscaled blit.
    const float scale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const int pixelW = juce::roundToInt ((float) w * scale), pixelH = juce::roundToInt ((float) h * scale);
    const BackgroundKey key { pixelW, pixelH, scale, scene.getBounds(), faderPanel };
    if (! background.isValid() || key != backgroundKey)
    {
        background = juce::Image (juce::Image::RGB, pixelW, pixelH, false, juce::SoftwareImageType());
        backgroundKey = key;
        juce::Graphics canvas (background);
        canvas.addTransform (juce::AffineTransform::scale ((float) pixelW / (float) w, (float) pixelH / (float) h));
        paintStill (canvas);
    }
    g.drawImageTransformed (background,
                            juce::AffineTransform::scale ((float) w / (float) pixelW, (float) h / (float) pixelH));
}

void BirdsEditor::paintStill (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    juce::ColourGradient gradient (gradientStart, 0.0f, 0.0f, palette::deep, w, h, false);
    gradient.addColour (gradientMiddle, palette::slate);
    g.setGradientFill (gradient);
    g.fillRect (getLocalBounds());
    drawHatching (g, w, h);

    const auto stage = scene.getBounds();
    g.setColour (palette::deep);
    g.fillRoundedRectangle (stage.toFloat().expanded (backdropOutset), backdropCorner);
    g.setColour (palette::rule);
    g.drawRect (stage.expanded (1), 1);

    const auto panelArea = faderPanel.toFloat();
    g.setGradientFill (juce::ColourGradient (palette::panel, 0.0f, panelArea.getY(), palette::deep, 0.0f,
                                             panelArea.getBottom(), false));
    g.fillRoundedRectangle (panelArea, panelCorner);
}

void BirdsEditor::paintSectionCaptions (juce::Graphics& g)
{
    const auto style = look.styleFor (birdsText::fontFromStyle (
        birdsText::sans (compact ? compactCaptionHeight : captionHeight, true).withExtraKerning (captionKerning)));
    const auto justification = look.rightToLeft ? juce::Justification::centredRight : juce::Justification::centredLeft;

    for (size_t s = 0; s < sectionAreas.size(); ++s)
    {
        const auto area = sectionAreas[s];
        g.setColour (palette::sectionColours[s]);
        const int markX = look.rightToLeft ? area.getX() + juce::jmax (area.getWidth(), 4) - markInset * 2
                                           : area.getX() + markInset;
        g.fillRect (markX, area.getY() + markTop, markWidth, markHeight);

        const int textX = look.rightToLeft ? area.getX() + captionEndInset : area.getX() + captionIndent;
        const int textWidth = area.getWidth() >= captionNarrowest ? area.getWidth() - captionIndent - captionEndInset
                                                                  : 0;
        const juce::Rectangle<int> textArea (textX, area.getY(), textWidth,
                                             juce::jmin (juce::jmax (area.getHeight(), 0), captionRowHeight));
        birdsText::drawFittedText (g, sectionTitles[s], style, textArea.toFloat(), justification, 1,
                                   captionMinimumScale);
    }
}
