#pragma once

// Writes a ZIP archive by hand, so a test can make an entry lie about its size: something the
// framework's own archive builder never does.

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace forgedzip
{
struct Entry
{
    juce::String name;
    juce::MemoryBlock data;        // the entry's content
    juce::int64 declaredSize = -1; // the uncompressed size the headers claim; -1: the true size
    bool deflated = false;         // compressed as packers store large texts; otherwise stored as is
};

inline juce::MemoryBlock deflate (const juce::MemoryBlock& data)
{
    juce::MemoryOutputStream packed;
    {
        juce::GZIPCompressorOutputStream zipper (packed, 1, juce::GZIPCompressorOutputStream::windowBitsRaw);
        zipper.write (data.getData(), data.getSize());
    }
    return packed.getMemoryBlock();
}

inline juce::uint32 crc32 (const void* data, size_t size)
{
    static const auto table = [] {
        std::array<juce::uint32, 256> t {};
        for (juce::uint32 n = 0; n < 256; ++n)
        {
            juce::uint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
            t[n] = c;
        }
        return t;
    }();
    juce::uint32 crc = 0xffffffffu;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ bytes[i]) & 0xffu] ^ (crc >> 8);
    return ~crc;
}

inline void write (const juce::File& file, const std::vector<Entry>& entries)
{
    juce::MemoryOutputStream out, central;
    for (const auto& e : entries)
    {
        const auto offset = (juce::uint32) out.getPosition();
        const auto packed = e.deflated ? deflate (e.data) : juce::MemoryBlock();
        const auto& stored = e.deflated ? packed : e.data;
        const auto size = (juce::uint32) stored.getSize();
        const auto method = (short) (e.deflated ? 8 : 0);
        const auto declared = (juce::uint32) (e.declaredSize < 0 ? (juce::int64) e.data.getSize() : e.declaredSize);
        const auto crc = crc32 (e.data.getData(), e.data.getSize());
        const auto nameLength = (juce::uint16) e.name.getNumBytesAsUTF8();

        out.writeInt (0x04034b50);
        out.writeShort (20);     // version needed
        out.writeShort (0);      // flags
        out.writeShort (method); // stored or deflated
        out.writeShort (0);      // time
        out.writeShort (0x21);   // date
        out.writeInt ((int) crc);
        out.writeInt ((int) size);
        out.writeInt ((int) declared);
        out.writeShort ((short) nameLength);
        out.writeShort (0);
        out.write (e.name.toRawUTF8(), nameLength);
        out.write (stored.getData(), stored.getSize());

        central.writeInt (0x02014b50);
        central.writeShort (20);
        central.writeShort (20);
        central.writeShort (0);
        central.writeShort (method);
        central.writeShort (0);
        central.writeShort (0x21);
        central.writeInt ((int) crc);
        central.writeInt ((int) size);
        central.writeInt ((int) declared);
        central.writeShort ((short) nameLength);
        central.writeShort (0);
        central.writeShort (0);
        central.writeShort (0);
        central.writeShort (0);
        central.writeInt (0);
        central.writeInt ((int) offset);
        central.write (e.name.toRawUTF8(), nameLength);
    }
    const auto centralOffset = (juce::uint32) out.getPosition();
    out.write (central.getData(), central.getDataSize());
    out.writeInt (0x06054b50);
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort ((short) entries.size());
    out.writeShort ((short) entries.size());
    out.writeInt ((int) central.getDataSize());
    out.writeInt ((int) centralOffset);
    out.writeShort (0);
    file.replaceWithData (out.getData(), out.getDataSize());
}
} // namespace forgedzip
