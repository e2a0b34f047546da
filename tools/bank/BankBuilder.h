#pragma once

// Turning a catalogue and a folder of recordings into the recordings of a bank, refusing what the
// plug-in would refuse so that a built bank never loads empty.

#include "BankWriter.h"
#include "Catalogue.h"
#include "SourceAudio.h"

#include <functional>
#include <optional>
#include <vector>

namespace banktool
{
// Where a warning goes: `who` names the row, `text` what is wrong.
using WarningSink = std::function<void (const juce::String& who, const juce::String& text)>;

// The bits a recording is stored with: its source's, from 16 up to 24 (a 16-bit source stays 16),
// unless the user chose.
int storedBits (const SourceShape& source, std::optional<int> chosen);

// Decodes a WAV, FLAC, Ogg Vorbis or AIFF file and folds its channels to mono by averaging them.
// `who` names the catalogue row in messages. Throws BankError when the file is unusable or damaged;
// warnings about its sound go to `warn`.
BankRecording readRecording (const juce::File& file, const juce::String& who, const WarningSink& warn = {},
                             std::optional<int> chosenBits = {});

// One row of the catalogue, checked and with its recording's header read.
struct PlannedRecording
{
    CatalogueRow row;
    juce::File file;
    SourceShape shape;
};

// Every row of the catalogue, its file resolved against `folder` (absolute paths stay as they are),
// checked for what the plug-in needs before any audio is decoded: an id used once, a name, a
// readable file of 2 to 11,520,000 frames at 8000 Hz or more.
std::vector<PlannedRecording> planRecordings (const Catalogue& catalogue, const juce::File& folder);

// The planned recordings, each decoded only when the bank writer reaches it.
std::vector<PendingRecording> pendingRecordings (const std::vector<PlannedRecording>& plan,
                                                 std::optional<int> chosenBits, const WarningSink& warn);

// Plans and decodes every row at once (for tests and small banks).
std::vector<BankRecording> readRecordings (const Catalogue& catalogue, const juce::File& folder,
                                           const std::function<void (int done, const juce::String& id)>& progress = {});
} // namespace banktool
