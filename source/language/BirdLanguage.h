#pragma once

#include <juce_core/juce_core.h>

// One interface language of the catalogue.
struct BirdLanguage
{
    juce::String route;  // key of its texts and species names, and what the language file stores
    juce::String tag;    // language tag; differs from the route for four languages
    juce::String native; // its name in itself, for the language selector
    bool rightToLeft = false;
};
