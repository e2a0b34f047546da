#pragma once

// Writing a bank: a ZIP archive with "catalog.json" and one mono WAV entry per recording, laid
// out byte for byte the same for the same recordings (fixed entry times, fixed order).

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace banktool
{
struct BankRecording
{
    juce::String id, name, scientific, attribution, license, source, modifications;
    juce::AudioBuffer<float> audio; // one channel
    double sampleRate = 0.0;
    int bitsPerSample = 0; // 16 or 24, or 0 for the bank's default
};

// A recording whose texts are known and whose audio is decoded only when it is written.
struct PendingRecording
{
    BankRecording texts; // no audio
    std::function<BankRecording()> decode;
};

// The archive entry name for a recording: its id reduced to safe file-name characters, made
// unique among the names already taken.
juce::String entryName (const juce::String& id, juce::StringArray& taken);

// Writes the bank to `file` through a temporary file beside it, so a failed or interrupted run leaves
// any earlier bank untouched. Each recording is decoded, written and let go before the next.
// `defaultBits` (16 or 24) is for recordings that do not say. Throws BankError when it cannot write.
void writeBank (const juce::File& file, std::vector<PendingRecording> recordings, int defaultBits,
                const std::function<void (int done, const juce::String& id)>& progress = {});

// The same for recordings already in memory, all at `bitsPerSample`.
void writeBank (const juce::File& file, const std::vector<BankRecording>& recordings, int bitsPerSample,
                const std::function<void (int done, const juce::String& id)>& progress = {});
} // namespace banktool
