/*
 * Reads a bank archive step by step and records why it cannot be used. The readers and judges here
 * append to a fault list that the caller owns, and a step has failed when that list has grown.
 * readCatalogue yields the parsed document, recordingsOf finds the list inside it, and
 * readRecording takes one item through entry, WAV header, shape and samples. firstFault runs that
 * whole chain on a file and words the first problem it meets.
 */
#include "bank/BankRules.h"

#include "bank/BankEntry.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>

namespace bankrules
{
namespace
{
using Kind = Fault::Kind;

juce::String kindOf (const juce::var& value)
{
    if (value.isObject())
        return "an object";
    if (value.isArray())
        return "an array";
    if (value.isString())
        return "a text";
    // JSON null arrives here as a void value, so the last line is left with booleans and numbers.
    if (value.isVoid() || value.isUndefined())
        return "empty";
    return "a " + juce::String (value.isBool() ? "true/false value" : "number");
}

juce::String frameCount (juce::int64 count)
{
    return juce::String (count) + (count == 1 ? " frame" : " frames");
}
} // namespace

// Dividing the entry's size, rather than multiplying the declared length, keeps a huge claim from
// overflowing. A mono 16-bit frame takes 2 bytes, so a 1000-byte entry is refused once it declares
// more than 500 frames. The bound counts header bytes too. A frame size of zero is refused before
// the division.
bool holdsItsFrames (const juce::AudioFormatReader& reader, juce::int64 entryBytes)
{
    const auto frameBytes = (juce::int64) reader.numChannels * (juce::int64) reader.bitsPerSample / 8;
    return frameBytes > 0 && reader.lengthInSamples <= entryBytes / frameBytes;
}

bool holdsItsFrames (const juce::AudioFormatReader& reader, const juce::MemoryBlock& entry)
{
    return holdsItsFrames (reader, (juce::int64) entry.getSize());
}

// The test must stay in the form "within the limit": NaN fails that comparison, whereas asking
// whether a sample exceeds the limit would let it through. Exactly 16 passes, and so does a buffer
// without samples.
bool hasPlayableSamples (const juce::AudioBuffer<float>& audio)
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

// An item that is no object also reads as empty, so a caller cannot tell a missing key from one
// holding an empty text.
juce::String field (const juce::var& item, const char* key)
{
    const juce::Identifier id (key);
    if (auto* object = item.getDynamicObject(); object != nullptr && object->hasProperty (id))
        return object->getProperty (id).toString();
    return {};
}

// The result points into the catalogue's own storage, so the catalogue must outlive it. Each null
// return comes with exactly one fault.
const juce::Array<juce::var>* recordingsOf (const juce::var& catalogue, Faults& faults)
{
    const juce::String where = juce::String ("\"") + key::catalogue + "\"";
    const juce::Array<juce::var>* items = catalogue.getArray();
    // An object counts as the versioned form as soon as it has either key. One with neither falls
    // through to the general "not an array" fault below.
    if (items == nullptr && (catalogue.hasProperty (key::schema) || catalogue.hasProperty (key::recordings)))
    {
        const auto schema = catalogue.getProperty (key::schema, {});
        // The type is checked before the value, so a missing schema or the text "1" is refused. A
        // fraction is cut off: 1.5 counts as 1, and 0.9 as 0, which is refused.
        if (! (schema.isInt() || schema.isInt64() || schema.isDouble()) || (int) schema < 1)
        {
            faults.push_back ({ Kind::catalogueNotList, where + " has no \"schema\" number" });
            return nullptr;
        }
        // Judged before the recordings are looked for, so a newer layout is reported as too new
        // and not as lacking its array.
        if ((int) schema > catalogueSchema)
        {
            faults.push_back ({ Kind::catalogueSchemaTooNew,
                                where + " is schema " + schema.toString() + "; this version reads up to schema "
                                    + juce::String (catalogueSchema) + ": update Zorvel Birds" });
            return nullptr;
        }
        // The property comes back as a temporary, but it shares its reference-counted array with
        // the catalogue, so the pointer stays valid.
        items = catalogue.getProperty (key::recordings, {}).getArray();
        if (items == nullptr)
        {
            faults.push_back ({ Kind::catalogueNotList, where + " has no \"recordings\" array" });
            return nullptr;
        }
    }
    if (items == nullptr)
    {
        faults.push_back (
            { Kind::catalogueNotList, where + " is " + kindOf (catalogue) + ", not an array of recordings" });
        return nullptr;
    }
    // Refusing an empty list means a non-null result has at least one item.
    if (items->isEmpty())
    {
        faults.push_back ({ Kind::catalogueEmpty, where + " lists no recordings" });
        return nullptr;
    }
    return items;
}

juce::var catalogueDocument (const juce::Array<juce::var>& items)
{
    // The returned var takes over this reference-counted object, so nothing has to delete it.
    auto* document = new juce::DynamicObject();
    document->setProperty (key::schema, catalogueSchema);
    document->setProperty (key::recordings, items);
    return juce::var (document);
}

// Returns a void value with one fault on failure. The list inside is not examined here; callers
// pass the result to recordingsOf once no fault was added.
juce::var readCatalogue (juce::ZipFile& zip, Faults& faults)
{
    const juce::String where = juce::String ("\"") + key::catalogue + "\"";
    // The name must match in case as well.
    const auto* entry = zip.getEntry (key::catalogue, false);
    if (entry == nullptr)
    {
        faults.push_back ({ Kind::catalogueMissing, "the archive has no " + where + " entry" });
        return {};
    }
    juce::MemoryBlock bytes;
    switch (readBankEntry (zip, *entry, maximumCatalogueBytes, bytes))
    {
    case BankEntryReading::declaredTooLarge:
        faults.push_back ({ Kind::catalogueTooLarge, where + " declares " + juce::String (entry->uncompressedSize)
                                                         + " bytes; a catalogue may have at most "
                                                         + juce::String (maximumCatalogueBytes) });
        return {};
    case BankEntryReading::unreadable:
        faults.push_back (
            { Kind::catalogueUnreadable, where + " cannot be read from the archive, or holds more than it declares" });
        return {};
    case BankEntryReading::read:
        break;
    }
    juce::var catalogue;
    // The size limit of 67,108,864 bytes fits comfortably in the int this conversion takes.
    if (const auto parsed = juce::JSON::parse (
            juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()), catalogue);
        parsed.failed())
    {
        faults.push_back ({ Kind::catalogueNotJson, where + " is not valid JSON: " + parsed.getErrorMessage() });
        return {};
    }
    return catalogue;
}

juce::String duration (juce::int64 frames, double sampleRate)
{
    // judgeShape goes on to the length after finding a bad rate, so a rate of zero can reach this
    // point and must not be divided by.
    if (sampleRate <= 0.0)
        return {};
    const double seconds = (double) frames / sampleRate;
    if (seconds < 60.0)
        return juce::String (seconds, 2) + " s";
    // Whole minutes are cut off, not rounded: 11520000 frames at 48000 Hz are 240 seconds, giving
    // 4 minutes with 0.0 seconds left.
    const auto minutes = (juce::int64) (seconds / 60.0);
    return juce::String (minutes) + " min " + juce::String (seconds - 60.0 * (double) minutes, 1) + " s";
}

// The checks are independent and none returns early: a shape of 2 channels, 4000 Hz and 1 frame
// gets three faults. The limits themselves are allowed, so 8000 Hz, 2 frames and 11520000 frames
// all pass.
void judgeShape (const Shape& shape, bool channelsMatter, Faults& faults)
{
    if (channelsMatter && shape.channels != 1)
        faults.push_back ({ Kind::notMono, juce::String (shape.channels) + " channels; a recording must be mono" });
    if (shape.sampleRate < minimumSampleRate)
        faults.push_back ({ Kind::rateTooLow, "sampled at " + juce::String (shape.sampleRate)
                                                  + " Hz; the lowest rate is " + juce::String ((int) minimumSampleRate)
                                                  + " Hz" });
    if (shape.frames < minimumFrames)
        faults.push_back ({ Kind::tooShort, "too short: " + frameCount (shape.frames) + "; a recording needs at least "
                                                + frameCount (minimumFrames) });
    if (shape.frames > maximumFrames)
        faults.push_back ({ Kind::tooLong, "too long: " + frameCount (shape.frames) + " ("
                                               + duration (shape.frames, shape.sampleRate)
                                               + "); a recording may have at most " + frameCount (maximumFrames) + " ("
                                               + duration (maximumFrames, shape.sampleRate) + " at this rate)" });
}

void judgeSamples (const juce::AudioBuffer<float>& audio, Faults& faults)
{
    if (! hasPlayableSamples (audio))
        faults.push_back ({ Kind::unplayableSamples, "samples that are not numbers or lie far beyond full scale" });
}

// Steps run from cheap to costly. A fault that leaves nothing further to read ends the work
// whatever `stopAtFirst` says; that flag matters only after the shape is judged. The target of
// `into` stays untouched on a fault, because the recording is built locally and moved at the end.
// The loop is not computed and readiness not published here.
void readRecording (juce::ZipFile& zip, const juce::var& item, bool stopAtFirst, Faults& faults, BirdRecording* into)
{
    // The list may already hold faults from earlier items, so only growth beyond this size counts
    // as failure of this one.
    const auto before = faults.size();
    auto failed = [&] { return faults.size() > before; };

    if (! item.isObject())
    {
        faults.push_back ({ Kind::itemNotObject, kindOf (item) + ", not an object" });
        return;
    }
    const auto filename = field (item, key::filename);
    if (filename.isEmpty())
    {
        faults.push_back ({ Kind::noFilename, juce::String ("no \"") + key::filename + "\"" });
        return;
    }
    const auto* entry = zip.getEntry (filename, false);
    if (entry == nullptr)
    {
        faults.push_back ({ Kind::entryMissing, "the archive has no entry \"" + filename + "\"" });
        return;
    }

    juce::MemoryBlock bytes;
    switch (readBankEntry (zip, *entry, maximumEntryBytes, bytes))
    {
    case BankEntryReading::declaredTooLarge:
        faults.push_back ({ Kind::entryTooLarge, "the entry is " + juce::String (entry->uncompressedSize)
                                                     + " bytes, more than any recording can be" });
        return;
    case BankEntryReading::unreadable:
        faults.push_back (
            { Kind::entryUnreadable, "the entry cannot be read from the archive, or is larger than it declares" });
        return;
    case BankEntryReading::read:
        break;
    }
    // The framework's reader makes up speaker types for more channels than a mask names: anything
    // but one channel is refused before it gets there.
    if (const int channels = declaredWavChannels (bytes); channels > 1)
    {
        // The lowest valid rate and length stand in for the unread ones, so the channel count is
        // the only thing that can be faulted.
        judgeShape ({ channels, minimumSampleRate, minimumFrames }, true, faults);
        return;
    }
    juce::WavAudioFormat wav;
    // The stream reads straight from `bytes` without a copy, so `bytes` must outlive the reader;
    // being declared earlier, it does. The last argument has the stream deleted if no reader can
    // be made.
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (bytes, false), true));
    if (reader == nullptr)
    {
        faults.push_back ({ Kind::notWav, "\"" + filename + "\" is not a WAV file" });
        return;
    }
    const Shape shape { (int) reader->numChannels, reader->sampleRate, reader->lengthInSamples };
    judgeShape (shape, true, faults);
    // Without `stopAtFirst` the work goes on, so a wrong shape and a false frame claim can be
    // reported together.
    if (failed() && stopAtFirst)
        return;
    if (shape.channels == 1 && ! holdsItsFrames (*reader, bytes))
        faults.push_back ({ Kind::framesBeyondEntry,
                            "its data chunk declares " + frameCount (shape.frames) + ", more than the entry holds" });
    // Has to come before the decoding: past this point there are 2 to 11520000 frames, so the cast
    // to int loses nothing and the buffer stays within 46,080,000 bytes.
    if (failed())
        return;

    BirdRecording recording;
    const int frames = (int) shape.frames;
    recording.audio.setSize (1, frames);
    if (! reader->read (&recording.audio, 0, frames, 0, true, false))
    {
        faults.push_back ({ Kind::entryUnreadable, "the WAV data cannot be read" });
        return;
    }
    judgeSamples (recording.audio, faults);
    // With no target the audio has still been decoded and judged, which is what a pure check
    // needs.
    if (failed() || into == nullptr)
        return;

    recording.id = field (item, key::id);
    recording.name = field (item, key::name);
    recording.scientific = field (item, key::scientific);
    // Three line breaks are written whatever the fields hold, so an absent one leaves an empty
    // line and the rest keep their order.
    recording.credit = field (item, key::attribution) + "\n" + field (item, key::license) + "\n"
                       + field (item, key::source) + "\n" + field (item, key::modifications);
    recording.sampleRate = shape.sampleRate;
    *into = std::move (recording);
}
juce::String firstFault (const juce::File& bank)
{
    if (! bank.existsAsFile())
        return "no such file";
    juce::ZipFile zip (bank);
    Faults faults;
    const auto catalogue = readCatalogue (zip, faults);
    // The list is sought only in a catalogue that was read, so the first fault remains the real
    // cause. `items` points into `catalogue`, which lives until the function returns.
    const auto* items = faults.empty() ? recordingsOf (catalogue, faults) : nullptr;
    if (items == nullptr)
        return faults.empty() ? juce::String ("not a bank") : faults.front().text;
    for (int i = 0; i < items->size(); ++i)
    {
        // Each entry is fully decoded and then dropped, so checking a good bank costs a decode of
        // all its audio. The index is counted from one in the message: item 2 is "entry 3".
        readRecording (zip, items->getReference (i), true, faults, nullptr);
        if (! faults.empty())
            return "entry " + juce::String (i + 1) + ": " + faults.front().text;
    }
    return {};
}
} // namespace bankrules
