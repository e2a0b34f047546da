#pragma once

#include "bank/BankRules.h"
#include "bank/BirdRecording.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <vector>

namespace juce
{
class AudioFormatReader;
}

class BankDecoder;

// The recordings of "Zorvel Birds.bank", decoded once and shared read-only by every processor of
// the process. A bank is all or nothing: any unusable entry leaves it empty.
class BirdBank
{
public:
    static constexpr const char* fileName = "Zorvel Birds.bank";
    // The limits of a recording and of an entry, which the bank's rules hold.
    static constexpr int minimumFrames = bankrules::minimumFrames;
    static constexpr int maximumFrames = bankrules::maximumFrames;
    static constexpr double minimumSampleRate = bankrules::minimumSampleRate;
    static constexpr float maximumSampleMagnitude = bankrules::maximumSampleMagnitude;
    static constexpr juce::int64 maximumEntryBytes = bankrules::maximumEntryBytes;
    static constexpr juce::int64 maximumCatalogueBytes = bankrules::maximumCatalogueBytes;

    // The process-wide bank, opened on first use and again once every holder has let it go. It comes
    // back at once with its catalogue read; its audio is decoded in the background once asked for
    // (`decodeInBackground`), so a host that creates an instance only to look at it pays for no decoding.
    static std::shared_ptr<const BirdBank> acquire();

    // A separate, unshared bank read from the given file, every recording decoded.
    static std::shared_ptr<const BirdBank> load (const juce::File& file);

    // A separate, unshared bank with only its catalogue and headers read; the audio waits for
    // `decodeInBackground`. For tools that need names and identifiers and no sound.
    static std::shared_ptr<const BirdBank> open (const juce::File& file);

    // The file of the running code: the plug-in's library, or the program it is linked into.
    static juce::File ownBinary();

    // Where acquire() looks for the bank, best first, given the plug-in library's or the program's
    // own file: a "Resources" folder beside that file's folder (a bundle's Contents/Resources), then
    // that folder itself. A link is followed to the file it names, so a program started through a
    // link finds the bank beside the real program.
    static std::array<juce::File, 2> places (const juce::File& binary);

    // The first of those places that holds a file, or an empty file name.
    static juce::File locate (const juce::File& binary);

    enum class Decoding
    {
        atOnce,   // the constructor decodes everything: the bank is all or nothing
        whenAsked // the constructor reads the catalogue and headers; decoding runs in the background
    };

    // All or nothing for what the constructor reads. Decoded in the background, a recording whose
    // audio then turns out unusable stays silent and never becomes ready; the others play.
    explicit BirdBank (const juce::File& file, Decoding decoding = Decoding::atOnce);
    ~BirdBank();

    // Starts decoding on threads of the bank's own; later calls do nothing. Not on the audio thread.
    void decodeInBackground() const;
    // The recording to decode next; lock-free and free of waiting, so the audio thread may ask.
    void prioritise (int index) const noexcept;
    // Blocks until the recording is decoded or has failed, decoding it on the calling thread if no
    // decoding thread has begun it. For preparation, offline rendering and tools: never on the audio thread.
    void waitUntilDecoded (int index) const;
    void waitUntilAllDecoded() const;
    // How many recordings are ready to play, and whether decoding in the background is under way.
    int decodedCount() const noexcept;
    bool isLoading() const noexcept;

    juce::StringArray names() const;
    int find (const juce::String& id) const;
    const BirdRecording* at (int index) const;
    int size() const noexcept { return (int) recordings.size(); }

    std::vector<BirdRecording> recordings;

private:
    std::unique_ptr<BankDecoder> decoder; // none for a bank decoded at once
};
