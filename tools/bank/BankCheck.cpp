#include "BankCheck.h"

#include "bank/BankEntry.h"
#include "bank/BirdBank.h"
#include "species/BirdSpecies.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <map>

namespace banktool
{
namespace
{
juce::String text (const juce::var& item, const char* key)
{
    if (auto* object = item.getDynamicObject(); object != nullptr && object->hasProperty (key))
        return object->getProperty (key).toString();
    return {};
}

bool isZip (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    char magic[4] = {};
    return in.read (magic, 4) == 4 && magic[0] == 'P' && magic[1] == 'K'
           && ((magic[2] == 3 && magic[3] == 4) || (magic[2] == 5 && magic[3] == 6));
}

juce::String kindOf (const juce::var& value)
{
    if (value.isObject())
        return "an object";
    if (value.isString())
        return "a text";
    if (value.isVoid() || value.isUndefined())
        return "empty";
    return "a " + juce::String (value.isBool() ? "true/false value" : "number");
}

// Problems of one entry's WAV data, as the plug-in's reader sees it.
void checkAudio (juce::ZipFile& zip, const juce::ZipFile::ZipEntry& entry, const juce::String& who, CheckReport& report)
{
    auto fatal = [&] (const juce::String& why) { report.findings.push_back ({ true, who + ": " + why }); };
    juce::MemoryBlock bytes;
    switch (readBankEntry (zip, entry, BirdBank::maximumEntryBytes, bytes))
    {
    case BankEntryReading::declaredTooLarge:
        fatal ("the entry is " + juce::String (entry.uncompressedSize) + " bytes, more than any recording can be");
        return;
    case BankEntryReading::unreadable:
        fatal ("the entry cannot be read from the archive, or is larger than it declares");
        return;
    case BankEntryReading::read:
        break;
    }
    if (const int channels = declaredWavChannels (bytes); channels > 1)
    {
        fatal (juce::String (channels) + " channels; a recording must be mono");
        return;
    }
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (bytes, false), true));
    if (reader == nullptr)
    {
        fatal ("\"" + entry.filename + "\" is not a WAV file");
        return;
    }
    if (reader->numChannels != 1)
        fatal (juce::String (reader->numChannels) + " channels; a recording must be mono");
    else if (! BirdBank::holdsItsFrames (*reader, bytes))
        fatal ("its data chunk declares " + juce::String (reader->lengthInSamples)
               + " frames, more than the entry holds");
    if (reader->sampleRate < BirdBank::minimumSampleRate)
        fatal ("sampled at " + juce::String (reader->sampleRate) + " Hz; the lowest rate is "
               + juce::String ((int) BirdBank::minimumSampleRate) + " Hz");
    if (reader->lengthInSamples < BirdBank::minimumFrames)
        fatal (juce::String (reader->lengthInSamples) + " frame" + (reader->lengthInSamples == 1 ? "" : "s")
               + "; a recording needs at least " + juce::String (BirdBank::minimumFrames));
    if (reader->lengthInSamples > BirdBank::maximumFrames)
        fatal (juce::String (reader->lengthInSamples) + " frames; a recording may have at most "
               + juce::String (BirdBank::maximumFrames));
    if (reader->numChannels == 1 && reader->lengthInSamples >= BirdBank::minimumFrames
        && reader->lengthInSamples <= BirdBank::maximumFrames)
    {
        juce::Range<float> range;
        reader->readMaxLevels (0, reader->lengthInSamples, &range, 1);
        if (range.getStart() == 0.0f && range.getEnd() == 0.0f)
            report.findings.push_back ({ false, who + ": the recording is silent" });
        juce::AudioBuffer<float> audio (1, (int) reader->lengthInSamples);
        if (reader->read (&audio, 0, audio.getNumSamples(), 0, true, false) && ! BirdBank::hasPlayableSamples (audio))
            fatal ("samples that are not numbers or lie far beyond full scale");
    }
}
} // namespace

CheckReport checkBank (const juce::File& bank)
{
    CheckReport report;
    auto fatal = [&] (const juce::String& why) { report.findings.push_back ({ true, why }); };
    auto warn = [&] (const juce::String& why) { report.findings.push_back ({ false, why }); };

    report.recordings = BirdBank::load (bank)->size();

    if (! bank.existsAsFile())
    {
        fatal (bank.isDirectory() ? "it is a folder, not a bank file" : "no such file");
        return report;
    }
    if (! juce::FileInputStream (bank).openedOk())
    {
        fatal ("the file cannot be read");
        return report;
    }
    if (! isZip (bank))
    {
        fatal ("not a ZIP archive");
        return report;
    }
    juce::ZipFile zip (bank);
    const auto* catalogueEntry = zip.getEntry ("catalog.json", false);
    if (catalogueEntry == nullptr)
    {
        fatal ("the archive has no \"catalog.json\" entry");
        return report;
    }
    juce::MemoryBlock catalogueBytes;
    switch (readBankEntry (zip, *catalogueEntry, BirdBank::maximumCatalogueBytes, catalogueBytes))
    {
    case BankEntryReading::declaredTooLarge:
        fatal ("\"catalog.json\" declares " + juce::String (catalogueEntry->uncompressedSize)
               + " bytes; a catalogue may have at most " + juce::String (BirdBank::maximumCatalogueBytes));
        return report;
    case BankEntryReading::unreadable:
        fatal ("\"catalog.json\" cannot be read from the archive, or holds more than it declares");
        return report;
    case BankEntryReading::read:
        break;
    }
    juce::var catalogue;
    if (const auto parsed = juce::JSON::parse (
            juce::String::createStringFromData (catalogueBytes.getData(), (int) catalogueBytes.getSize()), catalogue);
        parsed.failed())
    {
        fatal ("\"catalog.json\" is not valid JSON: " + parsed.getErrorMessage());
        return report;
    }
    const auto* items = catalogue.getArray();
    if (items == nullptr)
    {
        fatal ("\"catalog.json\" is " + kindOf (catalogue) + ", not an array of recordings");
        return report;
    }
    if (items->isEmpty())
    {
        fatal ("\"catalog.json\" lists no recordings");
        return report;
    }

    std::map<juce::String, int> ids;
    for (int i = 0; i < items->size(); ++i)
    {
        const auto& item = items->getReference (i);
        const auto id = text (item, "id");
        const auto who = "entry " + juce::String (i + 1) + (id.isNotEmpty() ? " (id \"" + id + "\")" : juce::String());
        if (! item.isObject())
        {
            fatal (who + ": " + kindOf (item) + ", not an object");
            continue;
        }
        const auto filename = text (item, "filename");
        if (filename.isEmpty())
        {
            fatal (who + ": no \"filename\"");
            continue;
        }
        const auto* entry = zip.getEntry (filename, false);
        if (entry == nullptr)
            fatal (who + ": the archive has no entry \"" + filename + "\"");
        else
            checkAudio (zip, *entry, who, report);

        if (id.isEmpty())
            warn (who + ": no \"id\"; saved sessions cannot find this recording");
        else if (auto earlier = ids.find (id); earlier != ids.end())
            warn (who + ": the id is already used by entry " + juce::String (earlier->second)
                  + "; saved sessions find only the first");
        else
            ids[id] = i + 1;
        if (text (item, "name").isEmpty())
            warn (who + ": no \"name\"; the species list shows an empty line");
        const auto scientific = text (item, "scientific");
        if (BirdSpecies::withScientificName (scientific) == nullptr)
            warn (who + ": scientific name \"" + scientific + "\" is not one the editor can draw; it shows no bird");
    }

    const bool anyFatal = std::any_of (report.findings.begin(), report.findings.end(),
                                       [] (const Finding& f) { return f.fatal; });
    if (report.recordings == 0 && ! anyFatal)
        fatal ("the plug-in loads this bank empty for a reason not named above");
    return report;
}
} // namespace banktool
