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
