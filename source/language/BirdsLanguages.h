#pragma once

#include "language/BirdLanguage.h"

#include <juce_core/juce_core.h>

#include <vector>

// The process-wide catalogue of interface languages and their texts, read once from the embedded
// "language-options.json" and "birds-copy.json" and immutable afterwards. A language is known to the
// rest of the system by its index here; index 0 (Argentine Spanish) is where every fallback lands.
class BirdsLanguages
{
public:
    static const BirdsLanguages& get();

    BirdsLanguages (const juce::var& options, juce::var copy);

    int count() const noexcept { return (int) languages.size(); }

    // Out of range (negative included) gives entry 0; an empty catalogue gives an empty entry.
    const BirdLanguage& at (int index) const noexcept;

    // The language a code or a system locale string names ("en_US.UTF-8", "zh-TW", "nb"), or -1.
    int indexFor (const juce::String& code) const;

    // The operating system's language, never negative.
    int systemIndex() const;
    // The same rule for given locale values (display language, user language, user region).
    int systemIndexFor (const juce::String& displayLanguage, const juce::String& userLanguage,
                        const juce::String& userRegion) const;

    int preferredIndex (const juce::String& first, const juce::String& second) const;

    // The interface text `key` of the language at `index`, or an empty string.
    juce::String text (int index, const juce::String& key) const;

    std::vector<BirdLanguage> languages;
    juce::var copy;

private:
    int match (const juce::String& candidate) const;
};
