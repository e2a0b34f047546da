#include "BankWriter.h"

#include "BankError.h"
#include "SafeOutput.h"
#include "bank/BankRules.h"

#include <cstring>

#include <juce_audio_formats/juce_audio_formats.h>

namespace banktool
{
namespace
{
constexpr int audioCompression = 0;     // recordings barely shrink; storing them keeps loading fast
constexpr int catalogueCompression = 9; // the catalogue is text
const char* const catalogueName = bankrules::key::catalogue;

// Every entry carries the same time stamp: identical recordings give identical bytes. The time is
// built from local components, so the archive's DOS time fields are the same in any time zone.
juce::Time entryTime()
{
    return juce::Time (2026, 0, 1, 0, 0, 0, 0, true);
}

juce::MemoryBlock wavBytes (const BankRecording& recording, int bitsPerSample)
{
    juce::MemoryBlock block;
    juce::WavAudioFormat wav;
    auto* stream = new juce::MemoryOutputStream (block, false);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream, recording.sampleRate, 1, bitsPerSample, {}, 0));
    if (writer == nullptr)
    {
        delete stream;
        throw BankError ((recording.id + ": the WAV writer refused " + juce::String (recording.sampleRate) + " Hz, "
                          + juce::String (bitsPerSample) + " bits")
                             .toStdString());
    }
    writer->writeFromAudioSampleBuffer (recording.audio, 0, recording.audio.getNumSamples());
    writer.reset();
    return block;
}

juce::String catalogueText (const std::vector<BankRecording>& recordings, const juce::StringArray& entries)
{
    namespace key = bankrules::key;
    juce::Array<juce::var> items;
    for (size_t i = 0; i < recordings.size(); ++i)
    {
        const auto& r = recordings[i];
        auto* object = new juce::DynamicObject();
        object->setProperty (key::filename, entries[(int) i]);
        object->setProperty (key::id, r.id);
        object->setProperty (key::name, r.name);
        object->setProperty (key::scientific, r.scientific);
        object->setProperty (key::attribution, r.attribution);
        object->setProperty (key::license, r.license);
        object->setProperty (key::source, r.source);
        object->setProperty (key::modifications, r.modifications);
        items.add (juce::var (object));
    }
    return juce::JSON::toString (bankrules::catalogueDocument (items)) + "\n";
}
// A recording's WAV entry, made only when the archive writer reaches it and let go once written, so
// that a bank of any size is written holding one recording at a time.
class LazyWav : public juce::InputStream
{
public:
    LazyWav (PendingRecording recording, int defaultBits, std::function<void (const juce::String&)> onMade)
        : pending (std::move (recording)), bits (defaultBits), made (std::move (onMade))
    {}

    juce::int64 getTotalLength() override { return -1; }
    bool isExhausted() override
    {
        make();
        return position >= (juce::int64) bytes.getSize();
    }
    int read (void* buffer, int wanted) override
    {
        make();
        const auto count = (int) std::min<juce::int64> (wanted, (juce::int64) bytes.getSize() - position);
        if (count <= 0)
            return 0;
        std::memcpy (buffer, static_cast<const char*> (bytes.getData()) + position, (size_t) count);
        position += count;
        if (position >= (juce::int64) bytes.getSize())
            bytes.reset();
        return count;
    }
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override { return newPosition == position; }

private:
    void make()
    {
        if (done)
            return;
        done = true;
        auto recording = pending.decode();
        recording.id = pending.texts.id;
        bytes = wavBytes (recording, recording.bitsPerSample > 0 ? recording.bitsPerSample : bits);
        pending.decode = nullptr;
        made (recording.id);
    }

    PendingRecording pending;
    int bits;
    std::function<void (const juce::String&)> made;
    juce::MemoryBlock bytes;
    juce::int64 position = 0;
    bool done = false;
};
} // namespace

juce::String entryName (const juce::String& id, juce::StringArray& taken)
{
    juce::String base;
    for (auto c : id)
        base += juce::CharacterFunctions::isLetterOrDigit (c) && c < 128 ? juce::String::charToString (c)
                : (c == '-' || c == '_' || c == '.')                     ? juce::String::charToString (c)
                                                                         : juce::String ("_");
    base = base.trimCharactersAtStart (".");
    if (base.isEmpty())
        base = "recording";
    auto name = base + ".wav";
    for (int n = 2; taken.contains (name) || name == catalogueName; ++n)
        name = base + "-" + juce::String (n) + ".wav";
    taken.add (name);
    return name;
}

void writeBank (const juce::File& file, std::vector<PendingRecording> recordings, int defaultBits,
                const std::function<void (int, const juce::String&)>& progress)
{
    juce::ZipFile::Builder builder;
    juce::StringArray entries;
    std::vector<BankRecording> texts;
    int done = 0;
    for (auto& pending : recordings)
    {
        const auto name = entryName (pending.texts.id, entries);
        texts.push_back (pending.texts);
        builder.addEntry (new LazyWav (std::move (pending), defaultBits,
                                       [&progress, &done] (const juce::String& id) {
                                           if (progress)
                                               progress (++done, id);
                                       }),
                          audioCompression, name, entryTime());
    }
    const auto text = catalogueText (texts, entries);
    builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true),
                      catalogueCompression, catalogueName, entryTime());

    writeThroughTemporary (file, [&] (juce::FileOutputStream& out) {
        if (! builder.writeToStream (out, nullptr) || ! out.getStatus().wasOk())
            throw BankError (
                (file.getFullPathName() + ": writing the bank failed: " + out.getStatus().getErrorMessage())
                    .toStdString());
    });
}

void writeBank (const juce::File& file, const std::vector<BankRecording>& recordings, int bitsPerSample,
                const std::function<void (int, const juce::String&)>& progress)
{
    std::vector<PendingRecording> pending;
    for (const auto& recording : recordings)
    {
        PendingRecording p;
        p.texts = recording;
        p.texts.audio.setSize (0, 0); // the texts only; the audio is copied when it is written
        p.decode = [&recording] { return recording; };
        pending.push_back (std::move (p));
    }
    writeBank (file, std::move (pending), bitsPerSample, progress);
}
} // namespace banktool
