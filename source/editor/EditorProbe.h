#pragma once

#include "editor/BirdsEditor.h"

// What tests, benchmarks and the picture tool see of the window beyond its components (which
// they find by their identifiers): the scene, the painted panel, and the timer, which they drive
// by hand because a window that is not on screen runs none.
struct BirdsEditorProbe
{
    static BirdScene& scene (BirdsEditor& e) noexcept { return e.scene; }
    static const std::array<juce::String, 4>& sectionTitles (const BirdsEditor& e) noexcept { return e.sectionTitles; }
    static juce::Rectangle<int> faderPanel (const BirdsEditor& e) noexcept { return e.faderPanel; }
    static const std::array<juce::Rectangle<int>, 4>& sectionAreas (const BirdsEditor& e) noexcept
    {
        return e.sectionAreas;
    }
    static bool rightToLeft (const BirdsEditor& e) noexcept { return e.look.rightToLeft; }
    static const juce::String& lookLanguage (const BirdsEditor& e) noexcept { return e.look.language; }
    static int shownLanguage (const BirdsEditor& e) noexcept { return e.shownLanguage; }
    static bool previewHeld (const BirdsEditor& e) noexcept { return e.previewHeld; }

    static juce::String shortCaption (const juce::String& route, size_t position)
    {
        return BirdsEditor::shortCaption (route, BirdsEditor::controls[position].definition->shortCaptionKey);
    }

    static void tick (BirdsEditor& e) { e.timerCallback(); }
    static juce::String shortCaptionOfKey (const juce::String& route, const juce::String& key)
    {
        return BirdsEditor::shortCaption (route, key);
    }
    static juce::StringArray shortCaptionKeys() { return BirdsEditor::shortCaptionKeys(); }
    static bool timerRunning (const BirdsEditor& e) noexcept { return e.isTimerRunning(); }
    static int timerInterval (const BirdsEditor& e) noexcept { return e.getTimerInterval(); }
};
