#pragma once

// The catalogue a user writes to build a bank: one row per recording, as CSV with a header row
// or as a JSON array of objects.

#include <juce_core/juce_core.h>

#include <vector>

namespace banktool
{
struct CatalogueRow
{
    juce::String label; // where the row is, for messages: "row 4" (CSV) or "entry 3" (JSON)
    juce::String id, name, scientific, attribution, license, source, modifications, file;

    // "row 4 (id "x")", or just "row 4" when the row has no id.
    juce::String describe() const;
};

struct Catalogue
{
    std::vector<CatalogueRow> rows;
    juce::StringArray warnings; // columns or keys the tool does not use
};

// Reads a CSV or JSON catalogue (chosen by content: JSON starts with "[" or "{").
// Throws BankError naming the file and row on anything it cannot read.
Catalogue readCatalogue (const juce::File& file);

// Parses catalogue text; `origin` names the file in messages.
Catalogue parseCatalogue (const juce::String& text, const juce::String& origin);
} // namespace banktool
