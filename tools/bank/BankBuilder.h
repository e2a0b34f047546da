#pragma once

// Turning a catalogue and a folder of recordings into the recordings of a bank, refusing what the
// plug-in would refuse so that a built bank never loads empty.

#include "BankWriter.h"
#include "Catalogue.h"

#include <functional>
#include <vector>

namespace banktool
{
// Decodes a WAV, FLAC, Ogg Vorbis or AIFF file and folds its channels to mono by averaging them.
// `who` names the catalogue row in messages. Throws BankError when the file is unusable.
BankRecording readRecording (const juce::File& file, const juce::String& who);

// Every row of the catalogue, its file resolved against `folder` (absolute paths stay as they are),
// checked for what the plug-in needs: an id used once, a name, a readable file of 2 to 11,520,000
// frames at 8000 Hz or more.
std::vector<BankRecording> readRecordings (const Catalogue& catalogue, const juce::File& folder,
                                           const std::function<void (int done, const juce::String& id)>& progress = {});
} // namespace banktool
