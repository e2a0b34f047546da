#pragma once

#include "text/TextLayout.h"

// Drawing laid-out text into a juce::Graphics: glyph outlines filled with the context's current
// colour (or fill) under its transform.
//
// Threads: message thread only.
namespace birdsText
{
// Draws a block whose top-left corner is at `origin`.
void drawBlock (juce::Graphics& g, const TextBlock& block, juce::Point<float> origin);

// One shaped line with its left end at x and its baseline at y.
void drawLine (juce::Graphics& g, const ShapedLine& line, float x, float baseline, float horizontalScale = 1.0f);

// The drawFittedText behaviour: at most `maximumLines` lines in `area`, squeezed horizontally down
// to `minimumHorizontalScale` (0: juce::Font's default), then shortened with an ellipsis.
void drawFittedText (juce::Graphics& g, const juce::String& text, const Style& style, juce::Rectangle<float> area,
                     juce::Justification justification, int maximumLines, float minimumHorizontalScale = 0.0f);

// One line in `area`: shortened with an ellipsis when too wide and `useEllipsis`, else clipped.
void drawText (juce::Graphics& g, const juce::String& text, const Style& style, juce::Rectangle<float> area,
               juce::Justification justification, bool useEllipsis = true);

// Lines at explicit breaks, each placed in `area` by the justification.
void drawMultiLineText (juce::Graphics& g, const juce::String& text, const Style& style, juce::Rectangle<float> area,
                        juce::Justification justification);
} // namespace birdsText
