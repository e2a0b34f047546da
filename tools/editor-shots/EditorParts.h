#pragma once

// The parts of the editor window a reader is shown: where each one lies in the window, a picture
// with every part framed and numbered, and each part cut out on its own.

#include "editor/BirdsEditor.h"

#include <vector>

namespace editorparts
{
struct Part
{
    const char* name;          // names the cut-out picture: <route>-<size>-<name>.png
    juce::Rectangle<int> area; // in the window's coordinates
    bool cutOut;               // whether the part gets a picture of its own
};

// The parts in the order they are numbered: header (logos and title), species selector, language
// selector, the bird, the XY pad, the listen button, the four fader sections, the keyboard.
std::vector<Part> partsOf (BirdsEditor& editor);

// The picture (one pixel per window pixel) with each part framed and numbered from 1, in the order
// of `parts`.
juce::Image withCallouts (const juce::Image& picture, const std::vector<Part>& parts);

// One part cut out of the picture (a little margin around it, kept inside the picture).
juce::Image cutOut (const juce::Image& picture, const Part& part);
} // namespace editorparts
