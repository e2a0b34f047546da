#include "bank/BankLoader.h"

#include "bank/BankEntry.h"
#include "bank/BankLimits.h"
#include "bank/BankRules.h"
#include "bank/LoopAnalysis.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>

namespace
{
// Enough for the header chunks of any ordinary WAV; an entry whose data chunk starts later is read
// in growing pieces until it is found.
constexpr int firstHeaderBytes = 4096;
constexpr int headerGrowth = 8;

// The shape the bank's rules accept for a recording.
bool usableShape (const juce::AudioFormatReader& reader)
{
    bankrules::Faults faults;
    bankrules::judgeShape ({ (int) reader.numChannels, reader.sampleRate, reader.lengthInSamples }, true, faults);
    return faults.empty();
}

std::unique_ptr<juce::AudioFormatReader> readerFor (juce::WavAudioFormat& wav, const juce::MemoryBlock& bytes)
{
    if (declaredWavChannels (bytes) != 1)
        return nullptr;
    return std::unique_ptr<juce::AudioFormatReader> (
        wav.createReaderFor (new juce::MemoryInputStream (bytes, false), true));
}

// The sample rate and length the head of an entry declares, read from as few of its bytes as hold them.
bool readHeader (juce::ZipFile& zip, juce::WavAudioFormat& wav, const juce::ZipFile::ZipEntry& entry,
                 double& sampleRate, juce::int64& frames)
{
    if (entry.uncompressedSize < 0 || entry.uncompressedSize > bankLimits::maximumEntryBytes)
        return false;
    std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (entry));
    if (stream == nullptr)
        return false;

    juce::MemoryBlock head;
    for (juce::int64 wanted = firstHeaderBytes;; wanted *= headerGrowth)
    {
        const auto size = (size_t) std::min (wanted, entry.uncompressedSize);
        const auto had = head.getSize();
        head.setSize (size);
        for (auto at = had; at < size;)
        {
            const int got = stream->read (static_cast<char*> (head.getData()) + at, (int) (size - at));
            if (got <= 0)
                return false;
            at += (size_t) got;
        }
        const bool whole = (juce::int64) size == entry.uncompressedSize;

        // A header cut short reads as no format or no frames; a longer piece tells.
        const int channels = declaredWavChannels (head);
        if (channels != -1 && channels != 1)
            return false;
        if (channels == 1)
            if (auto reader = readerFor (wav, head); reader != nullptr && usableShape (*reader))
            {
                if (! wavHoldsItsFrames (*reader, entry.uncompressedSize))
                    return false;
                sampleRate = reader->sampleRate;
                frames = reader->lengthInSamples;
                return true;
            }
        if (whole)
            return false;
    }
}
} // namespace

std::vector<OpenedRecording> openBankCatalogue (juce::ZipFile& zip)
{
    // The catalogue as the bank's rules read it: within its size limit, either of its forms.
    bankrules::Faults faults;
    const auto catalogue = bankrules::readCatalogue (zip, faults);
    const auto* items = faults.empty() ? bankrules::recordingsOf (catalogue, faults) : nullptr;
    if (items == nullptr)
        return {};

    using bankrules::field;
    namespace key = bankrules::key;
    juce::WavAudioFormat wav;
    std::vector<OpenedRecording> opened;
    opened.reserve ((size_t) items->size());
    for (const auto& item : *items)
    {
        if (! item.isObject())
            return {};
        OpenedRecording o;
        o.entryName = field (item, key::filename);
        const auto* entry = o.entryName.isEmpty() ? nullptr : zip.getEntry (o.entryName, false);
        if (entry == nullptr || ! readHeader (zip, wav, *entry, o.recording.sampleRate, o.frames))
            return {};
        auto& recording = o.recording;
        recording.id = field (item, key::id);
        recording.name = field (item, key::name);
        recording.scientific = field (item, key::scientific);
        recording.credit = field (item, key::attribution) + "\n" + field (item, key::license) + "\n"
                           + field (item, key::source) + "\n" + field (item, key::modifications);
        opened.push_back (std::move (o));
    }
    return opened;
}

bool decodeRecording (juce::ZipFile& zip, juce::WavAudioFormat& wav, const juce::String& entryName, juce::int64 frames,
                      BirdRecording& recording, juce::MemoryBlock& bytes)
{
    const auto* entry = zip.getEntry (entryName, false);
    if (entry == nullptr || readBankEntry (zip, *entry, bankLimits::maximumEntryBytes, bytes) != BankEntryReading::read)
        return false;

    auto reader = readerFor (wav, bytes);
    if (reader == nullptr || ! usableShape (*reader) || ! wavHoldsItsFrames (*reader, (juce::int64) bytes.getSize())
        || reader->lengthInSamples != frames || reader->sampleRate != recording.sampleRate)
        return false;

    recording.audio.setSize (1, (int) frames);
    if (! reader->read (&recording.audio, 0, (int) frames, 0, true, false) || ! samplesArePlayable (recording.audio))
    {
        recording.audio.setSize (0, 0);
        return false;
    }
    recording.loop = analyzeLoop (recording);
    return true;
}

bool wavHoldsItsFrames (const juce::AudioFormatReader& reader, juce::int64 entryBytes)
{
    return bankrules::holdsItsFrames (reader, entryBytes);
}

bool samplesArePlayable (const juce::AudioBuffer<float>& audio)
{
    return bankrules::hasPlayableSamples (audio);
}
