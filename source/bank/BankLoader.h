#pragma once

#include "bank/BirdRecording.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace juce
{
class AudioFormatReader;
class WavAudioFormat;
} // namespace juce

// Reading a bank in two steps, so that opening it never waits on the size of its audio: the catalogue
// and every entry's WAV header at once, each recording's audio later, on its own.

// One recording as the catalogue and its entry's header give it: texts and sample rate filled in, no
// audio yet, and what decoding must find again.
struct OpenedRecording
{
    BirdRecording recording;
    juce::String entryName;
    juce::int64 frames = 0;
};

// Reads the catalogue and the head of every entry the catalogue names. Empty when the bank is unusable:
// no archive or catalogue, a catalogue that is no list, a missing entry, or a header that is not a
// mono WAV at a usable rate and length holding its frames. Only the first few kilobytes of each entry
// are read (more when its header chunks are long).
std::vector<OpenedRecording> openBankCatalogue (juce::ZipFile& zip);

// Decodes one opened recording's audio and finds its loop. False, with the audio left empty, when the
// entry cannot be read whole, no longer matches its header, or holds samples that cannot be played.
// Does not publish the recording: the caller does once it is where readers find it. `bytes` holds the
// entry while it is decoded; reused from one recording to the next, its pages are paid for once.
bool decodeRecording (juce::ZipFile& zip, juce::WavAudioFormat& wav, const juce::String& entryName, juce::int64 frames,
                      BirdRecording& recording, juce::MemoryBlock& bytes);

// Whether a WAV entry of `entryBytes` holds the frames its reader declares: a data chunk may claim far
// more than the entry has, and a few hundred bytes would then decode to minutes of made-up audio.
bool wavHoldsItsFrames (const juce::AudioFormatReader& reader, juce::int64 entryBytes);

// Whether every sample is a number within the limit: a float recording may hold NaN, infinities or
// values so large that the effects behind the voices overflow on them.
bool samplesArePlayable (const juce::AudioBuffer<float>& audio);
