#include "text/TextDrawing.h"

namespace birdsText
{
void drawLine (juce::Graphics& g, const ShapedLine& line, float x, float baseline, float horizontalScale)
{
    auto& path = line.outline();
    if (! path.isEmpty())
        g.fillPath (path, juce::AffineTransform::scale (horizontalScale, 1.0f).translated (x, baseline));
}

void drawBlock (juce::Graphics& g, const TextBlock& block, juce::Point<float> origin)
{
    for (auto& l : block.lines)
        drawLine (g, *l.line, origin.x + l.x, origin.y + l.baseline, l.horizontalScale);
}

void drawFittedText (juce::Graphics& g, const juce::String& text, const Style& style, juce::Rectangle<float> area,
                     juce::Justification justification, int maximumLines, float minimumHorizontalScale)
{
    if (text.isEmpty() || area.getWidth() <= 0)
        return;
    auto& block = layoutFitted (text, style, area.getWidth(), area.getHeight(), justification, maximumLines,
                                minimumHorizontalScale);
    drawBlock (g, block, area.getPosition());
}

void drawText (juce::Graphics& g, const juce::String& text, const Style& style, juce::Rectangle<float> area,
               juce::Justification justification, bool useEllipsis)
{
    if (text.isEmpty() || area.getWidth() <= 0)
        return;
    if (useEllipsis)
    {
        drawFittedText (g, text, style, area, justification, 1, 1.0f);
        return;
    }
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (area.getSmallestIntegerContainer());
    auto block = layoutLines (paragraphsOf (text).joinIntoString (" "), style, justification, area.getWidth());
    drawBlock (g, block,
               area.getPosition().translated (0, verticalOffset (justification, area.getHeight(), block.height)));
}

void drawMultiLineText (juce::Graphics& g, const juce::String& text, const Style& style, juce::Rectangle<float> area,
                        juce::Justification justification)
{
    auto block = layoutLines (text, style, justification, area.getWidth());
    drawBlock (g, block,
               area.getPosition().translated (0, verticalOffset (justification, area.getHeight(), block.height)));
}
} // namespace birdsText
