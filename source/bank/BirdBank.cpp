#include "bank/BirdBank.h"

#include "bank/BankEntry.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <mutex>

namespace
{
juce::String value (const juce::var& object, const char* key)
{
    const juce::Identifier id (key);
    if (auto* dynamic = object.getDynamicObject(); dynamic != nullptr && dynamic->hasProperty (id))
        return dynamic->getProperty (id).toString();
    return {};
}
} // namespace

std::shared_ptr<const BirdBank> BirdBank::acquire()
{
    static std::mutex mutex;
    static std::weak_ptr<const BirdBank> shared;

    std::lock_guard<std::mutex> lock (mutex);
    if (auto existing = shared.lock())
        return existing;

    auto library = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    if (library.isSymbolicLink())
        library = library.getLinkedTarget();

    auto bank = std::make_shared<const BirdBank> (locate (library));
    shared = bank;
    return bank;
}

std::shared_ptr<const BirdBank> BirdBank::load (const juce::File& file)
{
    return std::make_shared<const BirdBank> (file);
}

juce::File BirdBank::locate (const juce::File& library)
{
    const auto folder = library.getParentDirectory();
    const auto inResources = folder.getParentDirectory().getChildFile ("Resources").getChildFile (fileName);
    if (inResources.existsAsFile())
        return inResources;
    const auto beside = folder.getChildFile (fileName);
    if (beside.existsAsFile())
        return beside;
    return {};
}

BirdBank::BirdBank (const juce::File& file)
{
    if (! file.existsAsFile())
        return;

    juce::ZipFile zip (file);
    const auto* catalogueEntry = zip.getEntry ("catalog.json", false);
    if (catalogueEntry == nullptr)
        return;

    juce::MemoryBlock catalogueBytes;
    if (readBankEntry (zip, *catalogueEntry, maximumCatalogueBytes, catalogueBytes) != BankEntryReading::read)
        return;

    const auto catalogue = juce::JSON::parse (
        juce::String::createStringFromData (catalogueBytes.getData(), (int) catalogueBytes.getSize()));
    const auto* items = catalogue.getArray();
    if (items == nullptr)
        return;

    juce::WavAudioFormat wav;
    std::vector<BirdRecording> loaded;
    loaded.reserve ((size_t) items->size());

    for (const auto& item : *items)
    {
        const auto* entry = zip.getEntry (value (item, "filename"), false);
        if (entry == nullptr)
            return;

        juce::MemoryBlock bytes;
        if (readBankEntry (zip, *entry, maximumEntryBytes, bytes) != BankEntryReading::read)
            return;

        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (new juce::MemoryInputStream (bytes, false), true));
        if (reader == nullptr || reader->numChannels != 1 || reader->sampleRate < minimumSampleRate
            || reader->lengthInSamples < minimumFrames || reader->lengthInSamples > maximumFrames)
            return;

        BirdRecording recording;
        recording.id = value (item, "id");
        recording.name = value (item, "name");
        recording.scientific = value (item, "scientific");
        recording.credit = value (item, "attribution") + "\n" + value (item, "license") + "\n" + value (item, "source")
                           + "\n" + value (item, "modifications");
        recording.sampleRate = reader->sampleRate;
        const int frames = (int) reader->lengthInSamples;
        recording.audio.setSize (1, frames);
        reader->read (&recording.audio, 0, frames, 0, true, false);
        loaded.push_back (std::move (recording));
    }

    recordings = std::move (loaded);
}

juce::StringArray BirdBank::names() const
{
    juce::StringArray result;
    for (const auto& recording : recordings)
        result.add (recording.name);
    return result;
}

int BirdBank::find (const juce::String& id) const
{
    for (size_t i = 0; i < recordings.size(); ++i)
        if (recordings[i].id == id)
            return (int) i;
    return -1;
}

const BirdRecording* BirdBank::at (int index) const
{
    if (index < 0 || index >= (int) recordings.size())
        return nullptr;
    return &recordings[(size_t) index];
}
