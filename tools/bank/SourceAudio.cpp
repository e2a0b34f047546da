/*
 * Reads a recording in two passes: a header pass that settles channels, rate and length, then a
 * full decode that refuses damage instead of returning patched audio. The first four bytes choose
 * the path: FLAC, Ogg Vorbis, or the framework's WAV and AIFF readers. Both public functions share
 * the header code of each format, and decoding begins with a probe, so the shape has been judged
 * by the bank's rules before a buffer of that size is allocated. Failures leave as BankError, and
 * small owner types release the library handles as the exception passes.
 */
#include "SourceAudio.h"

#include "BankError.h"
#include "bank/BankRules.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <FLAC/stream_decoder.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>

namespace banktool
{
namespace
{
// Being noreturn lets callers go on as if the tested condition holds: `flacShape` uses the decoder
// straight after its null test, with no else. The text leaves as UTF-8, which main decodes again
// before printing.
[[noreturn]] void fail (const juce::String& who, const juce::String& message)
{
    throw BankError ((who + ": " + message).toStdString());
}

// A position in seconds with two decimals: 110250 frames at 44100 Hz give "2.50 s". The floor of
// 1.0 prevents a division by zero, because `openVorbis` can get here before `judge` has seen the
// rate.
juce::String at (juce::int64 frame, double rate)
{
    return juce::String ((double) frame / juce::jmax (1.0, rate), 2) + " s";
}

// Both position and length are counted in frames: 96000 of 480000 at 48000 Hz reads "breaks at
// 2.00 s of 10.00 s".
[[noreturn]] void breaksAt (const juce::String& who, const juce::File& file, juce::int64 frame,
                            const SourceShape& shape, const juce::String& why)
{
    fail (who, file.getFullPathName() + " is damaged: its audio breaks at " + at (frame, shape.sampleRate) + " of "
                   + at (shape.frames, shape.sampleRate) + " (" + why + ")");
}

bool hasExtension (const juce::File& file, const char* extension)
{
    return file.getFileExtension().equalsIgnoreCase (extension);
}

// Compares four bytes whatever the length of `magic`, so it must hold at least four characters. A
// file that cannot be opened or is shorter than that gives false.
bool startsWith (const juce::File& file, const char* magic)
{
    juce::FileInputStream in (file);
    char bytes[4] = {};
    return in.openedOk() && in.read (bytes, 4) == 4 && std::memcmp (bytes, magic, 4) == 0;
}

// ---- FLAC, through libFLAC: its error callback and its frame count are the reports used.
struct FlacDecoding
{
    // Filled by `metadata` before any frame is decoded; `write` checks its bounds against it.
    SourceShape shape;
    bool gotInfo = false;
    // Null while only the header is wanted; `write` then counts frames without storing them. The
    // buffer belongs to `decodeFlac` and must have the size `shape` gives.
    juce::AudioBuffer<float>* audio = nullptr;
    // Frames delivered so far, which is also where the next block goes in `audio`.
    juce::int64 decoded = 0;
    juce::String error;
    // Kept apart from `error` because aborting looks to the caller like any other stopped decoder.
    bool overrun = false;

    static FLAC__StreamDecoderWriteStatus write (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                 const FLAC__int32* const buffer[], void* self)
    {
        auto& d = *static_cast<FlacDecoding*> (self);
        const auto count = (juce::int64) frame->header.blocksize;
        if (d.audio != nullptr)
        {
            // Tested before any sample is copied: the buffer holds exactly the declared frames, so
            // a block running past them would write outside it.
            if (d.decoded + count > d.shape.frames)
            {
                d.overrun = true;
                return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
            }
            // Maps full-scale integers to -1..1 by the frame's own bit depth: at 16 bits the
            // factor is 1/32768, so -32768 becomes -1.0 and 16384 becomes 0.5.
            const float scale = 1.0f / (float) (1u << (frame->header.bits_per_sample - 1));
            for (int c = 0; c < d.shape.channels && c < (int) frame->header.channels; ++c)
            {
                auto* out = d.audio->getWritePointer (c, (int) d.decoded);
                for (juce::int64 i = 0; i < count; ++i)
                    out[i] = (float) buffer[c][i] * scale;
            }
        }
        d.decoded += count;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    static void metadata (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* self)
    {
        auto& d = *static_cast<FlacDecoding*> (self);
        if (block->type != FLAC__METADATA_TYPE_STREAMINFO)
            return;
        const auto& info = block->data.stream_info;
        d.shape = { (int) info.channels, (double) info.sample_rate, (juce::int64) info.total_samples,
                    (int) info.bits_per_sample, false };
        // Lets `flacShape` tell a stream that had this block from one whose metadata ended without
        // it.
        d.gotInfo = true;
    }

    static void onError (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* self)
    {
        auto& d = *static_cast<FlacDecoding*> (self);
        // Keeps the first report; later ones are often just consequences of the first break.
        if (d.error.isEmpty())
            d.error = FLAC__StreamDecoderErrorStatusString[status];
    }
};

// Owns the libFLAC handle, so it is released when `fail` or `breaksAt` throws halfway through a
// decode.
struct FlacDecoder
{
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    ~FlacDecoder() { FLAC__stream_decoder_delete (decoder); }
};

// Opens the file and reads up to the first audio frame. `d` is handed to libFLAC as the callbacks'
// context, so it must stay at the same address for as long as `decoder` is used; callers declare
// it first so that it is destroyed last.
SourceShape flacShape (const juce::File& file, const juce::String& who, FlacDecoding& d, FlacDecoder& decoder)
{
    if (decoder.decoder == nullptr)
        fail (who, "out of memory");
    // Must be set before the decoder is initialised; `decodeFlac` collects the verdict when it
    // finishes the stream.
    FLAC__stream_decoder_set_md5_checking (decoder.decoder, true);
    if (FLAC__stream_decoder_init_file (decoder.decoder, file.getFullPathName().toRawUTF8(), FlacDecoding::write,
                                        FlacDecoding::metadata, FlacDecoding::onError, &d)
        != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        fail (who, "cannot read " + file.getFullPathName());
    if (! FLAC__stream_decoder_process_until_end_of_metadata (decoder.decoder) || ! d.gotInfo)
        fail (who, file.getFullPathName() + " is not a readable FLAC file"
                       + (d.error.isNotEmpty() ? " (" + d.error + ")" : juce::String()));
    // In FLAC a total of 0 means "unknown". Without a length there is nothing to size the buffer
    // by, nor to measure a cut file against.
    if (d.shape.frames == 0)
        fail (who,
              file.getFullPathName() + " does not declare its length; encode it again with a current FLAC encoder");
    return d.shape;
}

juce::AudioBuffer<float> decodeFlac (const juce::File& file, const juce::String& who, SourceShape& shape)
{
    FlacDecoding d;
    FlacDecoder decoder;
    shape = flacShape (file, who, d, decoder);
    juce::AudioBuffer<float> audio (shape.channels, (int) shape.frames);
    audio.clear();
    // From here on `write` stores samples; until now it could only count them.
    d.audio = &audio;
    const bool ok = FLAC__stream_decoder_process_until_end_of_stream (decoder.decoder);
    // Has to come before the general test: an overrun aborts the decoder, so `ok` is false too and
    // the message would be just "the decoder stopped".
    if (d.overrun)
        breaksAt (who, file, shape.frames, shape, "it holds more frames than its header declares");
    // `error` is tested as well as `ok`, because libFLAC reports a bad frame through the callback
    // and can then carry on to the end successfully.
    if (! ok || d.error.isNotEmpty())
        breaksAt (who, file, d.decoded, shape, d.error.isNotEmpty() ? d.error : juce::String ("the decoder stopped"));
    // A file cut between two frames raises no decoder error; the shortfall in the count is what
    // shows it.
    if (d.decoded < shape.frames)
        breaksAt (who, file, d.decoded, shape, "the file ends early");
    // Called here rather than left to the destructor, because its return value carries the result
    // of the MD5 comparison.
    if (! FLAC__stream_decoder_finish (decoder.decoder))
        breaksAt (who, file, d.decoded, shape, "its checksum does not match its audio");
    return audio;
}

// ---- Ogg Vorbis, through libvorbisfile (its read errors) and libogg (whether the stream ends
// where it says it does: a cut file loses its last page, the one marked as the end).
bool oggEndsProperly (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;
    ogg_sync_state sync;
    ogg_sync_init (&sync);
    bool sawEnd = false, trailing = false;
    for (;;)
    {
        char* buffer = ogg_sync_buffer (&sync, 1 << 16);
        const int got = in.read (buffer, 1 << 16);
        if (got <= 0)
            break;
        ogg_sync_wrote (&sync, got);
        ogg_page page;
        // A result of 0 asks for more data and ends the inner loop; a negative one means bytes
        // were skipped to find the next page, and the search goes on.
        for (int result; (result = ogg_sync_pageout (&sync, &page)) != 0;)
            if (result > 0)
            {
                trailing = sawEnd; // a page after the end: a chained stream, taken as it is
                // Follows the latest page, not any page: in a chained stream the next link's first
                // page sets it back to false, so a cut in the last link is still noticed.
                sawEnd = ogg_page_eos (&page) != 0;
            }
    }
    // Bytes that never made a whole page, as when the file stops in the middle of one.
    const bool leftover = sync.fill > sync.returned;
    ogg_sync_clear (&sync);
    juce::ignoreUnused (trailing);
    return sawEnd && ! leftover;
}

struct VorbisFile
{
    OggVorbis_File file {};
    // Set once `ov_fopen` has succeeded, so that the destructor does not clear a file that never
    // opened.
    bool open = false;
    ~VorbisFile()
    {
        if (open)
            ov_clear (&file);
    }
};

void openVorbis (const juce::File& file, const juce::String& who, VorbisFile& vf, SourceShape& shape)
{
    if (ov_fopen (file.getFullPathName().toRawUTF8(), &vf.file) != 0)
        fail (who, file.getFullPathName() + " is not a readable Ogg Vorbis file");
    vf.open = true;
    const auto* info = ov_info (&vf.file, -1);
    const auto total = ov_pcm_total (&vf.file, -1);
    if (info == nullptr || total < 0)
        fail (who, file.getFullPathName() + " does not declare its length");
    // Vorbis has no stored sample depth, hence 0 bits.
    shape = { info->channels, (double) info->rate, (juce::int64) total, 0, false };
    // A cut file has lost the page that ends the stream; the length it then seems to have is only
    // what is left.
    if (! oggEndsProperly (file))
        fail (who, file.getFullPathName() + " is damaged: its audio breaks at " + at (total, shape.sampleRate)
                       + " (the file is cut: the page that ends the stream is missing)");
}

juce::AudioBuffer<float> decodeVorbis (const juce::File& file, const juce::String& who, SourceShape& shape)
{
    VorbisFile vf;
    openVorbis (file, who, vf, shape);
    juce::AudioBuffer<float> audio (shape.channels, (int) shape.frames);
    audio.clear();
    juce::int64 decoded = 0;
    int section = 0;
    while (decoded < shape.frames)
    {
        float** pcm = nullptr;
        // Gives at most 4096 frames, often fewer, in buffers that libvorbisfile owns and reuses,
        // so they are copied out before the next call.
        const long got = ov_read_float (&vf.file, &pcm, 4096, &section);
        if (got == 0)
            break;
        if (got < 0)
            breaksAt (who, file, decoded, shape, got == OV_HOLE ? "data is missing" : "the stream is corrupt");
        // Keeps the last block inside the buffer: with 100 frames left, a block of 1024 is copied
        // as 100.
        const auto count = std::min<juce::int64> (got, shape.frames - decoded);
        for (int c = 0; c < shape.channels; ++c)
            audio.copyFrom (c, (int) decoded, pcm[c], (int) count);
        decoded += count;
    }
    if (decoded < shape.frames)
        breaksAt (who, file, decoded, shape, "the file ends early");
    return audio;
}

// ---- WAV and AIFF, through the framework's readers, which fill with silence past the end of a file
// that is shorter than its header says; this stream tells the decoding when that happens.
struct WatchedStream : juce::InputStream
{
    explicit WatchedStream (const juce::File& file) : in (file) {}

    juce::int64 getTotalLength() override { return in.getTotalLength(); }
    bool isExhausted() override { return in.isExhausted(); }
    juce::int64 getPosition() override { return in.getPosition(); }
    bool setPosition (juce::int64 position) override { return in.setPosition (position); }
    int read (void* buffer, int bytes) override
    {
        const int got = in.read (buffer, bytes);
        // A short read counts only while `watching`; a reader trying out headers may ask for more
        // than a small file has. Once set, `cameShort` stays set.
        if (watching && got < bytes)
            cameShort = true;
        return got;
    }

    juce::FileInputStream in;
    bool watching = false;
    bool cameShort = false;
};

juce::AudioFormat* framedFormat (const juce::File& file)
{
    static juce::WavAudioFormat wav;
    static juce::AiffAudioFormat aiff;
    // The name alone is enough to choose AIFF. Anything else goes to the WAV reader, whose refusal
    // yields the message that lists the accepted formats.
    if (startsWith (file, "FORM") || hasExtension (file, ".aif") || hasExtension (file, ".aiff"))
        return &aiff;
    return &wav;
}

// `stream` comes back as a borrowed pointer: the reader owns it, so it is valid only while the
// returned reader lives.
std::unique_ptr<juce::AudioFormatReader> framedReader (const juce::File& file, const juce::String& who,
                                                       WatchedStream*& stream, SourceShape& shape)
{
    stream = new WatchedStream (file);
    if (! stream->in.openedOk())
    {
        // No reader has taken the stream over yet, so it is deleted by hand before the throw.
        delete stream;
        fail (who, "cannot read " + file.getFullPathName());
    }
    // With `true` the format deletes the stream itself when it cannot make a reader, so the null
    // case below has nothing to free.
    std::unique_ptr<juce::AudioFormatReader> reader (framedFormat (file)->createReaderFor (stream, true));
    if (reader == nullptr)
        fail (who, file.getFullPathName() + " is not a WAV, FLAC, Ogg Vorbis or AIFF file");
    shape = { (int) reader->numChannels, reader->sampleRate, reader->lengthInSamples, (int) reader->bitsPerSample,
              reader->usesFloatingPointData };
    return reader;
}

juce::AudioBuffer<float> decodeFramed (const juce::File& file, const juce::String& who, SourceShape& shape)
{
    WatchedStream* stream = nullptr;
    auto reader = framedReader (file, who, stream, shape);
    juce::AudioBuffer<float> audio (shape.channels, (int) shape.frames);
    // Switched on after the header has been parsed, so that only missing audio data counts.
    stream->watching = true;
    constexpr int block = 4096;
    for (juce::int64 start = 0; start < shape.frames; start += block)
    {
        const int count = (int) std::min<juce::int64> (block, shape.frames - start);
        // The reader can report success after filling a gap with silence, so the stream's flag is
        // tested after each block. The time given is the start of the block, up to 4096 frames
        // before the actual end.
        if (! reader->read (&audio, (int) start, count, start, true, true) || stream->cameShort)
            breaksAt (who, file, start, shape, "the file ends before the data its header declares");
    }
    return audio;
}

enum class Kind
{
    flac,
    vorbis,
    framed
};

// Goes by content, not by name: a FLAC file called .wav still reaches libFLAC.
Kind kindOf (const juce::File& file)
{
    if (startsWith (file, "fLaC"))
        return Kind::flac;
    if (startsWith (file, "OggS"))
        return Kind::vorbis;
    return Kind::framed;
}

void checkFile (const juce::File& file, const juce::String& who)
{
    if (! file.existsAsFile())
        fail (who, "recording not found: " + file.getFullPathName());
    if (! juce::FileInputStream (file).openedOk())
        fail (who, "cannot read " + file.getFullPathName());
}

// Applies the bank's own rules to a source, so that a recording is turned away before it is
// decoded. Just the first fault is reported, and its text has to read on from "is".
void judge (const juce::File& file, const juce::String& who, const SourceShape& shape)
{
    if (shape.channels < 1)
        fail (who, file.getFullPathName() + " has no audio channels");
    bankrules::Faults faults;
    bankrules::judgeShape ({ shape.channels, shape.sampleRate, shape.frames }, false, faults);
    if (! faults.empty())
        fail (who, file.getFullPathName() + " is " + faults.front().text);
}
} // namespace

SourceShape probeSource (const juce::File& file, const juce::String& who)
{
    checkFile (file, who);
    SourceShape shape;
    switch (kindOf (file))
    {
    case Kind::flac:
    {
        FlacDecoding d;
        FlacDecoder decoder;
        shape = flacShape (file, who, d, decoder);
        break;
    }
    case Kind::vorbis:
    {
        VorbisFile vf;
        openVorbis (file, who, vf, shape);
        break;
    }
    case Kind::framed:
    {
        WatchedStream* stream = nullptr;
        // The returned reader is dropped at once and takes the stream with it; `shape` is already
        // filled.
        framedReader (file, who, stream, shape);
        break;
    }
    }
    judge (file, who, shape);
    return shape;
}

juce::AudioBuffer<float> decodeSource (const juce::File& file, const juce::String& who, SourceShape& shape)
{
    // Probing first puts the shape through `judge`, which bounds the frame count before the
    // decoders narrow it to int and allocate. The decoder then opens the file afresh and fills
    // `shape` again.
    shape = probeSource (file, who);
    switch (kindOf (file))
    {
    case Kind::flac:
        return decodeFlac (file, who, shape);
    case Kind::vorbis:
        return decodeVorbis (file, who, shape);
    case Kind::framed:
        break;
    }
    return decodeFramed (file, who, shape);
}
} // namespace banktool
