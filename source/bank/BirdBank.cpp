#include "bank/BirdBank.h"

#include "bank/BankEntry.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>

#include <dlfcn.h>
#include <link.h>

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

// A link chain ends well before this many hops; past it the links go round in a circle.
constexpr int maximumLinkHops = 40;

juce::File followLinks (juce::File file)
{
    for (int hop = 0; hop < maximumLinkHops && file.isSymbolicLink(); ++hop)
        file = file.getLinkedTarget();
    return file;
}
} // namespace

std::shared_ptr<const BirdBank> BirdBank::acquire()
{
    static std::mutex mutex;
    static std::weak_ptr<const BirdBank> shared;

    std::lock_guard<std::mutex> lock (mutex);
    if (auto existing = shared.lock())
        return existing;

    auto bank = std::make_shared<const BirdBank> (locate (ownBinary()));
    shared = bank;
    return bank;
}

std::shared_ptr<const BirdBank> BirdBank::load (const juce::File& file)
{
    return std::make_shared<const BirdBank> (file);
}

juce::File BirdBank::ownBinary()
{
    // The loader knows a shared library by its path, but the program itself only by the name it
    // was started with (a bare "zorvel-birds" when the shell found it through PATH), which is what
    // the framework's current-executable location then gives. The loader lists the program under
    // an empty name; for it the kernel's record of the running file is used instead.
    Dl_info info {};
    link_map* object = nullptr;
    if (dladdr1 (reinterpret_cast<void*> (&BirdBank::ownBinary), &info, reinterpret_cast<void**> (&object),
                 RTLD_DL_LINKMAP)
            != 0
        && object != nullptr && object->l_name != nullptr && object->l_name[0] == '\0')
        return juce::File::getSpecialLocation (juce::File::hostApplicationPath);
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
}

std::array<juce::File, 2> BirdBank::places (const juce::File& binary)
{
    const auto folder = followLinks (binary).getParentDirectory();
    return { folder.getParentDirectory().getChildFile ("Resources").getChildFile (fileName),
             folder.getChildFile (fileName) };
}

juce::File BirdBank::locate (const juce::File& binary)
{
    for (const auto& place : places (binary))
        if (place.existsAsFile())
            return place;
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

        if (declaredWavChannels (bytes) != 1)
            return;
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (new juce::MemoryInputStream (bytes, false), true));
        if (reader == nullptr || reader->numChannels != 1 || reader->sampleRate < minimumSampleRate
            || reader->lengthInSamples < minimumFrames || reader->lengthInSamples > maximumFrames
            || ! holdsItsFrames (*reader, bytes))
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
        if (! reader->read (&recording.audio, 0, frames, 0, true, false) || ! hasPlayableSamples (recording.audio))
            return;
        loaded.push_back (std::move (recording));
    }

    recordings = std::move (loaded);
}

bool BirdBank::holdsItsFrames (const juce::AudioFormatReader& reader, const juce::MemoryBlock& entry)
{
    const auto frameBytes = (juce::int64) reader.numChannels * (juce::int64) reader.bitsPerSample / 8;
    return frameBytes > 0 && reader.lengthInSamples <= (juce::int64) entry.getSize() / frameBytes;
}

bool BirdBank::hasPlayableSamples (const juce::AudioBuffer<float>& audio)
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
    {
        const float* samples = audio.getReadPointer (c);
        if (! std::all_of (samples, samples + audio.getNumSamples(),
                           [] (float x) { return std::abs (x) <= maximumSampleMagnitude; }))
            return false;
    }
    return true;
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
