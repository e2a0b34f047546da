#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The species the instrument knows, and the names each part of the system knows them by: the bank
// by an identifier ("ramphastos-toco"), recordings and the names document by scientific name, the
// bird scene by its profile row (keyed by scientific name) or, lacking a scientific name, by
// English name; the editor shows a common name per language. A recording of a species not in this
// table still plays, but shows no bird and only its scientific name.
struct BirdSpecies
{
    const char* scientific;
    const char* english;

    // Its bank identifier: the scientific name in lower case, words joined by hyphens.
    juce::String identifier() const;
    // Its common name in a language route, else its scientific name.
    juce::String commonName (const juce::String& route) const;
    // Its position in the table.
    int index() const noexcept;

    static constexpr int count = 65;
    static const std::array<BirdSpecies, count> all;

    // The species a new instance plays, by bank identifier.
    static constexpr const char* defaultIdentifier = "ramphastos-toco";

    // Exact matches, case included; null when none.
    static const BirdSpecies* withScientificName (const juce::String& scientific);
    static const BirdSpecies* withEnglishName (const juce::String& english);
    static const BirdSpecies* withIdentifier (const juce::String& identifier);

    // Letters and digits in lower case, every other run of characters one hyphen, none at the ends:
    // "Ramphastos toco" -> "ramphastos-toco".
    static juce::String identifierFor (const juce::String& scientific);
};
