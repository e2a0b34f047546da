#pragma once

#include "engine/ParameterTable.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where everything of the editor window goes at a given size, worked out once in integers so that
// the components, the painting, the tests and the pictures all read the same rectangles.
// Any size is laid out, also one a host forces outside the window's limits: strips never take
// more than is left and nothing is given a negative size or made to overlap its neighbours.
struct EditorLayout
{
    static constexpr int faderCount = birdsEngine::ParameterTable::parameterCount;
    static constexpr int sectionCount = birdsEngine::ParameterTable::sectionCount;

    bool compact = false; // narrower than 760: tighter margins, smaller header and logos

    std::array<juce::Rectangle<int>, 2> logos;
    juce::Rectangle<int> title;
    juce::Rectangle<int> speciesLabel, speciesBox, scientificLabel;
    juce::Rectangle<int> languageLabel, languageBox;

    juce::Rectangle<int> scene, pad, previewButton;

    juce::Rectangle<int> faderPanel;
    std::array<juce::Rectangle<int>, faderCount> faders;
    std::array<juce::Rectangle<int>, sectionCount> sectionAreas;

    juce::Rectangle<int> keyboard;
    float keyWidth = 0.0f;
};

// The layout of a window `width` × `height`; right to left mirrors the selector columns, the
// stage and the fader panel. `sectionEnds` holds one past the last fader of each section.
EditorLayout layoutEditor (int width, int height, bool rightToLeft,
                           const std::array<int, EditorLayout::sectionCount>& sectionEnds);
