#pragma once

// A starting catalogue for a folder of recordings: one CSV row per recording, with a safe id made
// from its file name, the file name as its display name, and the scientific name of a species the
// instrument knows when the file name contains that species' scientific or English name. The user
// fills in the rest.

#include <juce_core/juce_core.h>

namespace banktool
{
// The CSV text for every recording (WAV, FLAC, Ogg Vorbis, AIFF) in `folder` and the folders in it,
// in file-name order. Throws BankError when the folder holds none.
juce::String startingCatalogue (const juce::File& folder);

// One CSV field, quoted when it holds a separator, a quote or a line break.
juce::String csvField (const juce::String& text);
} // namespace banktool
