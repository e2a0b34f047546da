#include "BankWriter.h"

#include "BankError.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace banktool
{
namespace
{
constexpr int audioCompression = 0;     // recordings barely shrink; storing them keeps loading fast
constexpr int catalogueCompression = 9; // the catalogue is text
const char* const catalogueName = "catalog.json";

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
    juce::Array<juce::var> items;
    for (size_t i = 0; i < recordings.size(); ++i)
    {
        const auto& r = recordings[i];
        auto* object = new juce::DynamicObject();
        object->setProperty ("filename", entries[(int) i]);
        object->setProperty ("id", r.id);
        object->setProperty ("name", r.name);
        object->setProperty ("scientific", r.scientific);
        object->setProperty ("attribution", r.attribution);
        object->setProperty ("license", r.license);
        object->setProperty ("source", r.source);
        object->setProperty ("modifications", r.modifications);
        items.add (juce::var (object));
    }
    return juce::JSON::toString (juce::var (items)) + "\n";
}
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

void writeBank (const juce::File& file, const std::vector<BankRecording>& recordings, int bitsPerSample,
                const std::function<void (int, const juce::String&)>& progress)
{
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory())
        throw BankError ((file.getFullPathName() + ": cannot write the bank: the folder " + folder.getFullPathName()
                          + " does not exist")
                             .toStdString());
    if (file.isDirectory())
        throw BankError ((file.getFullPathName() + ": cannot write the bank: that is a folder").toStdString());

    juce::ZipFile::Builder builder;
    juce::StringArray entries;
    int done = 0;
    for (const auto& recording : recordings)
    {
        const auto name = entryName (recording.id, entries);
        auto bytes = wavBytes (recording, bitsPerSample);
        builder.addEntry (new juce::MemoryInputStream (std::move (bytes)), audioCompression, name, entryTime());
        if (progress)
            progress (++done, recording.id);
    }
    const auto text = catalogueText (recordings, entries);
    builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true),
                      catalogueCompression, catalogueName, entryTime());

    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            throw BankError ((file.getFullPathName() + ": cannot write the bank: " + out.getStatus().getErrorMessage())
                                 .toStdString());
        if (! builder.writeToStream (out, nullptr) || ! out.getStatus().wasOk())
            throw BankError (
                (file.getFullPathName() + ": writing the bank failed: " + out.getStatus().getErrorMessage())
                    .toStdString());
        out.flush();
        if (! out.getStatus().wasOk())
            throw BankError (
                (file.getFullPathName() + ": writing the bank failed: " + out.getStatus().getErrorMessage())
                    .toStdString());
    }
    if (! temporary.overwriteTargetFileWithTemporary())
        throw BankError ((file.getFullPathName() + ": cannot replace the file with the new bank").toStdString());
}
} // namespace banktool
