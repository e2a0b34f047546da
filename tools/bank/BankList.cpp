#include "BankList.h"

#include "bank/BankEntry.h"
#include "bank/BankRules.h"
#include "bank/BirdBank.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace banktool
{
std::optional<std::vector<ListedEntry>> listBank (const juce::File& bank)
{
    juce::ZipFile zip (bank);
    bankrules::Faults faults;
    const auto catalogue = bankrules::readCatalogue (zip, faults);
    const auto* items = faults.empty() ? bankrules::recordingsOf (catalogue, faults) : nullptr;
    if (items == nullptr)
        return std::nullopt;

    namespace key = bankrules::key;
    juce::WavAudioFormat wav;
    std::vector<ListedEntry> listed;
    for (const auto& item : *items)
    {
        const auto* entry = zip.getEntry (bankrules::field (item, key::filename), false);
        if (entry == nullptr || entry->uncompressedSize > BirdBank::maximumEntryBytes)
            return std::nullopt;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (zip.createStreamForEntry (*entry), true));
        if (reader == nullptr)
            return std::nullopt;
        bankrules::judgeShape ({ (int) reader->numChannels, reader->sampleRate, reader->lengthInSamples }, true,
                               faults);
        if (! faults.empty())
            return std::nullopt;
        ListedEntry e;
        e.id = bankrules::field (item, key::id);
        e.name = bankrules::field (item, key::name);
        e.scientific = bankrules::field (item, key::scientific);
        for (const auto* part : { key::attribution, key::license, key::source, key::modifications })
            e.credit.add (bankrules::field (item, part));
        e.frames = reader->lengthInSamples;
        e.sampleRate = reader->sampleRate;
        e.bitsPerSample = (int) reader->bitsPerSample;
        listed.push_back (e);
    }
    return listed;
}
} // namespace banktool
