#include "bank/BankEntry.h"

#include <cstring>

BankEntryReading readBankEntry (juce::ZipFile& zip, const juce::ZipFile::ZipEntry& entry, juce::int64 limit,
                                juce::MemoryBlock& out)
{
    if (entry.uncompressedSize < 0 || entry.uncompressedSize > limit)
        return BankEntryReading::declaredTooLarge;

    std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (entry));
    if (stream == nullptr)
        return BankEntryReading::unreadable;

    out.setSize ((size_t) entry.uncompressedSize);
    juce::int64 filled = 0;
    while (filled < entry.uncompressedSize)
    {
        const auto chunk = (int) std::min<juce::int64> (entry.uncompressedSize - filled, 1 << 16);
        const int got = stream->read (static_cast<char*> (out.getData()) + filled, chunk);
        if (got <= 0)
            break;
        filled += got;
    }
    if (filled != entry.uncompressedSize)
        return BankEntryReading::unreadable;

    // Data past the declared size means the entry lies about itself.
    char probe = 0;
    return stream->read (&probe, 1) <= 0 ? BankEntryReading::read : BankEntryReading::unreadable;
}

int declaredWavChannels (const juce::MemoryBlock& bytes)
{
    constexpr size_t headerBytes = 12; // "RIFF", its size, "WAVE"
    constexpr size_t chunkHeaderBytes = 8;
    const auto* data = static_cast<const char*> (bytes.getData());
    const size_t size = bytes.getSize();
    if (size < headerBytes
        || (std::memcmp (data, "RIFF", 4) != 0 && std::memcmp (data, "RF64", 4) != 0
            && std::memcmp (data, "BW64", 4) != 0)
        || std::memcmp (data + 8, "WAVE", 4) != 0)
        return -1;
    for (size_t at = headerBytes; size - at >= chunkHeaderBytes;)
    {
        const size_t length = juce::ByteOrder::littleEndianInt (data + at + 4);
        if (std::memcmp (data + at, "fmt ", 4) == 0)
            return length >= 4 && size - at - chunkHeaderBytes >= 4
                       ? (int) juce::ByteOrder::littleEndianShort (data + at + chunkHeaderBytes + 2)
                       : -1;
        const size_t next = chunkHeaderBytes + length + (length & 1); // chunks are padded to even sizes
        if (next > size - at)
            return -1;
        at += next;
    }
    return -1;
}
