#pragma once

// The text layer the editor draws every text with, in one include:
//   Style, sans(), serifItalic()             the style value (TextStyle.h)
//   textWidth(), measure(), layout…()       measuring and line layout (TextLayout.h)
//   drawFittedText(), drawText(), …          drawing into a juce::Graphics (TextDrawing.h)
//   TextLook                                 JUCE's own text drawing routed through the layer (TextLook.h)
// Fonts come from fontconfig with script fallbacks (FontFallback.h), are shaped with HarfBuzz and
// ordered with FriBidi (ShapedLine.h, TextRuns.h), and shaped lines are cached (LineCache.h).
// Everything runs on the message thread.
#include "text/TextLook.h"
