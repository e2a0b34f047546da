#pragma once

#include <juce_core/juce_core.h>

#include <map>

// The species' common names per language route, read from "bird-names.json". A species without a
// name in a language is shown under its scientific name; there is no borrowing from related
// languages.
class BirdNames
{
public:
    explicit BirdNames (const juce::var& document);

    juce::String localized (const juce::String& scientific, const juce::String& route) const;

    // Scientific name (exact) -> route (any case) -> common name.
    std::map<juce::String, juce::StringPairArray> names;
};

// The common name of a species in a language on the process-wide table, else its scientific name.
juce::String localizedSpeciesName (const juce::String& scientific, const juce::String& route);

// What the species list shows for a recording: the species' common name in the language, else the
// bank's own name for the recording, else its scientific name. Recordings that share their species
// (`sharedSpecies`) show their own bank names, so that they can be told apart; one without a
// scientific name is shown by its bank name.
juce::String speciesDisplayName (const juce::String& scientific, const juce::String& bankName,
                                 const juce::String& route, bool sharedSpecies);
