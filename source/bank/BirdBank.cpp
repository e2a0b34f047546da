#include "bank/BirdBank.h"

#include "bank/BankEntry.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstring>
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
// Where the only "data" chunk of a plain RIFF WAV image starts and how many bytes it declares, or
// -1 when there is not exactly one such chunk.
juce::int64 onlyDataChunk (const juce::MemoryBlock& bytes, juce::int64& length)
{
    const auto* b = static_cast<const unsigned char*> (bytes.getData());
    const auto size = (juce::int64) bytes.getSize();
    auto word = [&] (juce::int64 at) { return (juce::int64) juce::ByteOrder::littleEndianInt (b + at); };
    if (size < 12 || std::memcmp (b, "RIFF", 4) != 0 || std::memcmp (b + 8, "WAVE", 4) != 0)
        return -1;
    juce::int64 start = -1;
    for (juce::int64 at = 12; at + 8 <= size; at += 8 + word (at + 4) + (word (at + 4) & 1))
        if (std::memcmp (b + at, "data", 4) == 0)
        {
            if (start >= 0)
                return -1;
            start = at + 8;
            length = word (at + 4);
        }
    return start;
}

// Decodes a mono 16-bit PCM image straight into `audio`, to the same values the framework's reader
// gives (each sample widened to 32 bits, then scaled by its fixed-to-float factor) and much faster.
// False, with nothing written, for any other image: the framework's reader then decodes it.
bool readPcm16 (const juce::MemoryBlock& bytes, const juce::AudioFormatReader& reader, juce::AudioBuffer<float>& audio)
{
    if (reader.bitsPerSample != 16 || reader.usesFloatingPointData || reader.numChannels != 1)
        return false;
    juce::int64 length = 0;
    const auto start = onlyDataChunk (bytes, length);
    const int frames = audio.getNumSamples();
    if (start < 0 || length / 2 != reader.lengthInSamples
        || start + 2 * (juce::int64) frames > (juce::int64) bytes.getSize())
        return false;

    constexpr float fixedToFloat = 1.0f / 0x7fffffff; // the framework's factor
    const auto* in = static_cast<const unsigned char*> (bytes.getData()) + start;
    float* out = audio.getWritePointer (0);
    for (int i = 0; i < frames; ++i)
    {
        const auto sample = (std::int16_t) (std::uint16_t) (in[2 * i] | (in[2 * i + 1] << 8));
        out[i] = (float) (std::int32_t) ((std::uint32_t) (std::int32_t) sample << 16) * fixedToFloat;
    }
    return true;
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
        if (! readPcm16 (bytes, *reader, recording.audio))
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
