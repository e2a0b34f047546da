/*
 * Finds the bank file, opens it and answers lookups by index. acquire shares one instance across
 * the process, while load and open build separate ones. The constructor either decodes everything
 * itself or hands the archive to a BankDecoder, to which the background and waiting calls are
 * passed on. Without a decoder those calls do nothing, since the bank is then already decoded or
 * empty. An unusable file gives an empty bank, not a null pointer.
 */
#include "bank/BirdBank.h"

#include "bank/BankDecoder.h"
#include "bank/BankEntry.h"
#include "bank/BankLoader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <dlfcn.h>
#include <link.h>

#include <mutex>

namespace
{
// A link chain ends well before this many hops; past it the links go round in a circle.
constexpr int maximumLinkHops = 40;

// A file that is no link comes back unchanged. A circle of links ends after 40 hops with whichever
// link was reached.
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
    // Weak, so this variable does not keep the bank in memory after its last holder is gone.
    static std::weak_ptr<const BirdBank> shared;

    // Held while the bank is opened too, so a second caller arriving meanwhile waits and gets the
    // same instance instead of opening another.
    std::lock_guard<std::mutex> lock (mutex);
    if (auto existing = shared.lock())
        return existing;

    auto bank = std::make_shared<const BirdBank> (locate (ownBinary()), Decoding::whenAsked);
    shared = bank;
    return bank;
}

std::shared_ptr<const BirdBank> BirdBank::load (const juce::File& file)
{
    return std::make_shared<const BirdBank> (file);
}

std::shared_ptr<const BirdBank> BirdBank::open (const juce::File& file)
{
    return std::make_shared<const BirdBank> (file, Decoding::whenAsked);
}

juce::File BirdBank::ownBinary()
{
    // The loader knows a shared library by its path, but the program itself only by the name it
    // was started with (a bare "zorvel-birds" when the shell found it through PATH), which is what
    // the framework's current-executable location then gives. The loader lists the program under
    // an empty name; for it the kernel's record of the running file is used instead.
    Dl_info info {};
    link_map* object = nullptr;
    // The address of this very function tells the loader which loaded object is meant. The
    // conditions run in order, so nothing is read through a null pointer, and a failed lookup
    // falls back to the current executable's location.
    if (dladdr1 (reinterpret_cast<void*> (&BirdBank::ownBinary), &info, reinterpret_cast<void**> (&object),
                 RTLD_DL_LINKMAP)
            != 0
        && object != nullptr && object->l_name != nullptr && object->l_name[0] == '\0')
        return juce::File::getSpecialLocation (juce::File::hostApplicationPath);
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
}

// For /opt/app/bin/tool these are /opt/app/Resources and then /opt/app/bin.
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
    // The constructor finds no file under this empty name and leaves the bank empty.
    return {};
}

BirdBank::BirdBank (const juce::File& file, Decoding decoding)
{
    if (! file.existsAsFile())
        return;

    auto archive = std::make_unique<juce::ZipFile> (file);
    auto& zip = *archive;
    auto opened = openBankCatalogue (zip);

    std::vector<BirdRecording> loaded;
    loaded.reserve (opened.size());
    // Only the recordings are moved out. The entry names and frame counts stay in `opened`, at the
    // same index as their recording in `loaded`.
    for (auto& o : opened)
        loaded.push_back (std::move (o.recording));

    if (decoding == Decoding::whenAsked)
    {
        // The member is filled first because the decoder is built from it.
        recordings = std::move (loaded);
        decoder = std::make_unique<BankDecoder> (std::move (archive), recordings, std::move (opened));
        return;
    }

    juce::WavAudioFormat wav;
    juce::MemoryBlock bytes;
    for (size_t i = 0; i < loaded.size(); ++i)
    {
        // Returning here leaves `recordings` empty, since the ones decoded so far are in a local
        // vector: this is what makes the bank all or nothing.
        if (! decodeRecording (zip, wav, opened[i].entryName, opened[i].frames, loaded[i], bytes))
            return;
        // Publishing before the move below is fine because no other thread can see the bank during
        // its construction.
        loaded[i].readiness.publish();
    }
    recordings = std::move (loaded);
}

// Defined here, where BankDecoder is a complete type. The decoder is declared after the recordings
// and so is destroyed before them.
BirdBank::~BirdBank() = default;

void BirdBank::decodeInBackground() const
{
    if (decoder != nullptr)
        decoder->start();
}

void BirdBank::prioritise (int index) const noexcept
{
    if (decoder != nullptr)
        decoder->prioritise (index);
}

void BirdBank::waitUntilDecoded (int index) const
{
    if (decoder != nullptr)
        decoder->waitFor (index);
}

void BirdBank::waitUntilAllDecoded() const
{
    if (decoder != nullptr)
        decoder->waitForAll();
}

int BirdBank::decodedCount() const noexcept
{
    // Without a decoder the bank holds only decoded recordings, or none, so its size is the count.
    return decoder != nullptr ? decoder->decoded() : size();
}

bool BirdBank::isLoading() const noexcept
{
    // Asking hasStarted keeps a bank whose decoding was never requested from counting as loading.
    return decoder != nullptr && decoder->hasStarted() && decoder->finished() < decoder->size();
}

// Names keep the order of the recordings, duplicates included, so a position here is an index for
// at().
juce::StringArray BirdBank::names() const
{
    juce::StringArray result;
    for (const auto& recording : recordings)
        result.add (recording.name);
    return result;
}

// The first match wins when identifiers repeat. The -1 for no match can go straight to at(), which
// answers it with null.
int BirdBank::find (const juce::String& id) const
{
    for (size_t i = 0; i < recordings.size(); ++i)
        if (recordings[i].id == id)
            return (int) i;
    return -1;
}

// The pointer leads into the bank's own vector, so the caller must keep the bank alive while using
// it, and check isReady() before touching the audio.
const BirdRecording* BirdBank::at (int index) const
{
    if (index < 0 || index >= (int) recordings.size())
        return nullptr;
    return &recordings[(size_t) index];
}
