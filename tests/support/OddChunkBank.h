#pragma once

// A bank whose one recording is a WAV file with chunks of odd length, each followed by its pad
// byte, before "fmt " and again before "data": legal, and written by some field recorders.

#include "bank/ForgedZip.h"
#include "support/TestBanks.h"

namespace oddchunk
{
constexpr int frames = 4800;
constexpr const char* id = "padded-chunks";
constexpr char note[] = "<BWFXML><NOTE>dawn chorus</NOTE></BWFXML>";
static_assert ((sizeof (note) - 1) % 2 == 1, "the chunk must be of odd length");

// The RIFF chunk `name` holding `payload`, padded to an even size.
inline juce::MemoryBlock chunk (const char* name, const juce::String& payload)
{
    juce::MemoryOutputStream out;
    out.write (name, 4);
    const auto size = payload.getNumBytesAsUTF8();
    out.writeInt ((int) size);
    out.write (payload.toRawUTF8(), size);
    if ((size & 1) != 0)
        out.writeByte (0);
    return out.getMemoryBlock();
}

// The framework's WAV of a sine with an odd-length chunk put in front of each of its chunks.
inline juce::MemoryBlock wav()
{
    const auto plain = testbanks::wavBytes (testbanks::sine (frames, 440.0, 48000.0), 48000.0, 1, 16);
    const auto* bytes = static_cast<const char*> (plain.getData());
    juce::MemoryOutputStream out;
    out.write (bytes, 12); // "RIFF", its size (fixed below), "WAVE"
    for (size_t at = 12; at + 8 <= plain.getSize();)
    {
        const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + at + 4);
        const auto whole = std::min (plain.getSize() - at, 8 + length + (length & 1));
        out << chunk ("iXML", note);
        out.write (bytes + at, whole);
        at += whole;
    }
    auto block = out.getMemoryBlock();
    const auto riffSize = juce::ByteOrder::swapIfBigEndian ((juce::uint32) (block.getSize() - 8));
    block.copyFrom (&riffSize, 4, 4);
    return block;
}

inline void writeBank (const juce::File& file)
{
    const juce::String catalogue = juce::String ("[{\"filename\":\"") + id + ".wav\",\"id\":\"" + id
                                   + "\",\"name\":\"Padded\",\"scientific\":\"Scientific padded\","
                                     "\"attribution\":\"by padded\",\"license\":\"CC0-1.0\",\"source\":\"test\","
                                     "\"modifications\":\"none\"}]";
    forgedzip::write (file,
                      { { "catalog.json", juce::MemoryBlock (catalogue.toRawUTF8(), catalogue.getNumBytesAsUTF8()) },
                        { juce::String (id) + ".wav", wav() } });
}
} // namespace oddchunk
