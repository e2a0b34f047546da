#pragma once

#include "bank/BirdRecording.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <vector>

namespace juce
{
class AudioFormatReader;
}

// The recordings of "Zorvel Birds.bank", decoded once and shared read-only by every processor of
// the process. A bank is all or nothing: any unusable entry leaves it empty.
class BirdBank
{
public:
    static constexpr const char* fileName = "Zorvel Birds.bank";
    static constexpr int minimumFrames = 2;
    static constexpr int maximumFrames = 11520000;
    static constexpr double minimumSampleRate = 8000.0;
    // 24 dB over full scale: room for any real recording, far below where the effects overflow.
    static constexpr float maximumSampleMagnitude = 16.0f;
    // The largest WAV entry a valid recording can need: the longest recording in the widest PCM
    // encoding the reader accepts (32-bit), plus room for the header and extra chunks. An entry that
    // declares more is refused before any of it is held in memory.
    static constexpr juce::int64 maximumEntryBytes = (juce::int64) maximumFrames * 4 + (1 << 20);
    // The largest catalogue: 100,000 recordings with long credits take a few tens of megabytes. One
    // that declares or inflates to more is refused like any other bad entry, before it can exhaust memory.
    static constexpr juce::int64 maximumCatalogueBytes = 64 << 20;

    // Whether a WAV entry holds the frames its reader declares: a data chunk may claim far more than
    // the entry has, and a few hundred bytes would then decode to minutes of made-up audio.
    static bool holdsItsFrames (const juce::AudioFormatReader& reader, const juce::MemoryBlock& entry);

    // Whether every sample is a number within `maximumSampleMagnitude`: a float recording may hold NaN,
    // infinities or values so large that the effects behind the voices overflow on them, which would
    // make every note played from it anything but sound.
    static bool hasPlayableSamples (const juce::AudioBuffer<float>& audio);

    // The process-wide bank, loaded on first use and again once every holder has let it go.
    static std::shared_ptr<const BirdBank> acquire();

    // A separate, unshared bank read from the given file.
    static std::shared_ptr<const BirdBank> load (const juce::File& file);

    // The file of the running code: the plug-in's library, or the program it is linked into.
    static juce::File ownBinary();

    // Where acquire() looks for the bank, best first, given the plug-in library's or the program's
    // own file: a "Resources" folder beside that file's folder (a bundle's Contents/Resources), then
    // that folder itself. A link is followed to the file it names, so a program started through a
    // link finds the bank beside the real program.
    static std::array<juce::File, 2> places (const juce::File& binary);

    // The first of those places that holds a file, or an empty file name.
    static juce::File locate (const juce::File& binary);

    explicit BirdBank (const juce::File& file);

    juce::StringArray names() const;
    int find (const juce::String& id) const;
    const BirdRecording* at (int index) const;
    int size() const noexcept { return (int) recordings.size(); }

    std::vector<BirdRecording> recordings;
};
