#pragma once

#include "bank/BirdRecording.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace juce
{
class AudioFormatReader;
}

// What a bank must be for the plug-in to load it, written once. The loader asks these rules whether
// to accept; the bank tool's `check` asks them to explain a bank and its `build` to refuse a recording,
// so a rule can only change for all three at once.
namespace bankrules
{
// The catalogue's entry and key names.
namespace key
{
inline constexpr const char* catalogue = "catalog.json";
inline constexpr const char* schema = "schema";
inline constexpr const char* recordings = "recordings";
inline constexpr const char* filename = "filename";
inline constexpr const char* id = "id";
inline constexpr const char* name = "name";
inline constexpr const char* scientific = "scientific";
inline constexpr const char* attribution = "attribution";
inline constexpr const char* license = "license";
inline constexpr const char* source = "source";
inline constexpr const char* modifications = "modifications";
} // namespace key

// The texts of one recording in the order the catalogue carries them; the credit is the last four.
inline constexpr const char* textKeys[] = { key::id,      key::name,   key::scientific,   key::attribution,
                                            key::license, key::source, key::modifications };

// The limits of a recording and of the entries that hold it and the catalogue.
inline constexpr int minimumFrames = 2;
inline constexpr int maximumFrames = 11520000;
inline constexpr double minimumSampleRate = 8000.0;
// 24 dB over full scale: room for any real recording, far below where the effects overflow.
inline constexpr float maximumSampleMagnitude = 16.0f;
// The largest WAV entry a valid recording can need: the longest recording in the widest PCM encoding
// the reader accepts (32-bit), plus room for the header and extra chunks. An entry that declares more
// is refused before any of it is held in memory.
inline constexpr juce::int64 maximumEntryBytes = (juce::int64) maximumFrames * 4 + (1 << 20);
// The largest catalogue: 100,000 recordings with long credits take a few tens of megabytes. One that
// declares or inflates to more is refused like any other bad entry, before it can exhaust memory.
inline constexpr juce::int64 maximumCatalogueBytes = 64 << 20;

// Whether a WAV entry holds the frames its reader declares: a data chunk may claim far more than the
// entry has, and a few hundred bytes would then decode to minutes of made-up audio.
bool holdsItsFrames (const juce::AudioFormatReader& reader, const juce::MemoryBlock& entry);
// The same for an entry of `entryBytes` bytes, of which only the header may have been read.
bool holdsItsFrames (const juce::AudioFormatReader& reader, juce::int64 entryBytes);

// Whether every sample is a number within `maximumSampleMagnitude`: a float recording may hold NaN,
// infinities or values so large that the effects behind the voices overflow on them, which would make
// every note played from it anything but sound.
bool hasPlayableSamples (const juce::AudioBuffer<float>& audio);

// The catalogue version this code writes and the newest it reads. A bare array is the first form,
// read as it always was.
inline constexpr int catalogueSchema = 1;

// One reason a bank loads empty, with its words for the user.
struct Fault
{
    enum class Kind
    {
        catalogueMissing,
        catalogueTooLarge,
        catalogueUnreadable,
        catalogueNotJson,
        catalogueNotList,
        catalogueSchemaTooNew,
        catalogueEmpty,
        itemNotObject,
        noFilename,
        entryMissing,
        entryTooLarge,
        entryUnreadable,
        notWav,
        notMono,
        rateTooLow,
        tooShort,
        tooLong,
        framesBeyondEntry,
        unplayableSamples
    };
    Kind kind;
    juce::String text;
};

using Faults = std::vector<Fault>;

// A property of a catalogue item as text: a missing key reads as empty, a number as its digits.
juce::String field (const juce::var& item, const char* key);

// The list of recordings in a parsed catalogue: a bare array, or {"schema": n, "recordings": [...]}
// with n no newer than `catalogueSchema`. Null, with the fault, when it is neither or lists nothing.
const juce::Array<juce::var>* recordingsOf (const juce::var& catalogue, Faults& faults);

// The catalogue document written for these items.
juce::var catalogueDocument (const juce::Array<juce::var>& items);

// The catalogue of an open bank: read within its size limit, parsed, and its list of recordings
// found. Faults say why there is none.
juce::var readCatalogue (juce::ZipFile& zip, Faults& faults);

// The shape a recording declares: channels, rate and frames. What is wrong with it as a recording
// (more than one channel, a rate below the lowest, too few or too many frames); `channelsMatter` is
// false where the channels are folded to one before storing.
struct Shape
{
    int channels = 0;
    double sampleRate = 0.0;
    juce::int64 frames = 0;
};
void judgeShape (const Shape& shape, bool channelsMatter, Faults& faults);

// Whether every sample is a number within the largest magnitude the voices can take.
void judgeSamples (const juce::AudioBuffer<float>& audio, Faults& faults);

// A length for the user: "2.40 s" or "4 min 0.0 s".
juce::String duration (juce::int64 frames, double sampleRate);

// One catalogue item's entry, read and decoded as the plug-in plays it. With `stopAtFirst` the
// reading ends at the first fault (the loader); without, it names every fault it can (check). When
// `into` is given and there is no fault, it receives the texts, the rate and the audio.
void readRecording (juce::ZipFile& zip, const juce::var& item, bool stopAtFirst, Faults& faults, BirdRecording* into);
// The first reason the bank file loads empty, naming the entry ("entry 3: 2 channels; ..."), or empty
// when it loads.
juce::String firstFault (const juce::File& bank);
} // namespace bankrules
