#pragma once

#include <juce_graphics/juce_graphics.h>

// The logos are large pictures shown at a few dozen pixels. Each is decoded once and halved step
// by step (averaging 2 × 2 pixels, as a mipmap is built), and a logo is handed out at the smallest
// of those steps that is still at least as large as it will be drawn, so the final reduction is
// less than two to one and stays smooth at every size and content scale.
//
// Threads: message thread only.
juce::Image logoImage (const char* data, int size, int pixels);
