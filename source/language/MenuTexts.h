#pragma once

#include <juce_core/juce_core.h>

// The texts of the faders' and the pad's context menu, per interface language. The routes listed in
// MenuTexts.cpp are translated; every other route shows the English texts.
struct MenuTexts
{
    juce::String typeValue; // "Type a value…"
    juce::String reset;     // "Reset to default"
    juce::String learn;     // "Learn MIDI controller"
    juce::String learning;  // shown, ticked, while the next controller is awaited
    juce::String forget;    // "Forget controller CC %1", %1 being the number
    juce::String forgetText (int controller) const { return forget.replace ("%1", juce::String (controller)); }

    // The texts of a route; English where the route has none of its own.
    static MenuTexts forRoute (const juce::String& route);
    // The routes whose texts are their own.
    static juce::StringArray translatedRoutes();
};
