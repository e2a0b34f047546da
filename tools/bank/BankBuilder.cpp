#include "BankBuilder.h"

#include "BankError.h"
#include "bank/BirdBank.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <map>

namespace banktool
{
namespace
{
[[noreturn]] void fail (const juce::String& who, const juce::String& message)
{
    throw BankError ((who + ": " + message).toStdString());
}

juce::String frames (juce::int64 count)
{
    return juce::String (count) + (count == 1 ? " frame" : " frames");
}

juce::AudioFormatManager& formats()
{
    static juce::AudioFormatManager manager;
    if (manager.getNumKnownFormats() == 0)
        manager.registerBasicFormats();
    return manager;
}
} // namespace

BankRecording readRecording (const juce::File& file, const juce::String& who)
{
    if (! file.existsAsFile())
        fail (who, "recording not found: " + file.getFullPathName());
    if (! juce::FileInputStream (file).openedOk())
        fail (who, "cannot read " + file.getFullPathName());

    std::unique_ptr<juce::AudioFormatReader> reader (formats().createReaderFor (file));
    if (reader == nullptr)
        fail (who, file.getFullPathName() + " is not a WAV, FLAC, Ogg Vorbis or AIFF file");
    if (reader->numChannels < 1)
        fail (who, file.getFullPathName() + " has no audio channels");
    if (reader->sampleRate < BirdBank::minimumSampleRate)
        fail (who, file.getFullPathName() + " is sampled at " + juce::String (reader->sampleRate)
                       + " Hz; the lowest rate is " + juce::String ((int) BirdBank::minimumSampleRate) + " Hz");
    if (reader->lengthInSamples < BirdBank::minimumFrames)
        fail (who, file.getFullPathName() + " is too short: " + frames (reader->lengthInSamples)
                       + "; a recording needs at least " + frames (BirdBank::minimumFrames));
    if (reader->lengthInSamples > BirdBank::maximumFrames)
        fail (who, file.getFullPathName() + " is too long: " + frames (reader->lengthInSamples)
                       + "; a recording may have at most " + frames (BirdBank::maximumFrames));

    const int length = (int) reader->lengthInSamples;
    const int channels = (int) reader->numChannels;
    juce::AudioBuffer<float> all (channels, length);
    if (! reader->read (&all, 0, length, 0, true, true))
        fail (who, "reading " + file.getFullPathName() + " failed");
    if (! BirdBank::hasPlayableSamples (all))
        fail (who, file.getFullPathName() + " holds samples that are not numbers or lie far beyond full scale");

    BankRecording recording;
    recording.sampleRate = reader->sampleRate;
    recording.audio.setSize (1, length);
    recording.audio.copyFrom (0, 0, all, 0, 0, length);
    for (int c = 1; c < channels; ++c)
        recording.audio.addFrom (0, 0, all, c, 0, length);
    if (channels > 1)
        recording.audio.applyGain (1.0f / (float) channels);
    return recording;
}

std::vector<BankRecording> readRecordings (const Catalogue& catalogue, const juce::File& folder,
                                           const std::function<void (int, const juce::String&)>& progress)
{
    if (catalogue.rows.empty())
        throw BankError ("the catalogue lists no recordings; a bank needs at least one");
    if (! folder.isDirectory())
        throw BankError ((folder.getFullPathName() + ": the recordings folder does not exist").toStdString());

    // Every row is checked before any audio is decoded, so a typo late in a long catalogue is
    // reported at once.
    std::map<juce::String, juce::String> seen;
    for (const auto& row : catalogue.rows)
    {
        if (row.id.trim().isEmpty())
            fail (row.label, "no id");
        if (row.id != row.id.trim())
            fail (row.describe(), "the id has spaces at its ends");
        if (auto earlier = seen.find (row.id); earlier != seen.end())
            fail (row.describe(), "the id is already used by " + earlier->second);
        seen[row.id] = row.label;
        if (row.name.trim().isEmpty())
            fail (row.describe(), "no name");
        if (row.file.trim().isEmpty())
            fail (row.describe(), "no file");
        if (! folder.getChildFile (row.file).existsAsFile())
            fail (row.describe(), "recording not found: " + folder.getChildFile (row.file).getFullPathName());
    }

    std::vector<BankRecording> recordings;
    int done = 0;
    for (const auto& row : catalogue.rows)
    {
        auto recording = readRecording (folder.getChildFile (row.file), row.describe());
        recording.id = row.id;
        recording.name = row.name;
        recording.scientific = row.scientific;
        recording.attribution = row.attribution;
        recording.license = row.license;
        recording.source = row.source;
        recording.modifications = row.modifications;
        recordings.push_back (std::move (recording));
        if (progress)
            progress (++done, row.id);
    }
    return recordings;
}
} // namespace banktool
