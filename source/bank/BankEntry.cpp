#include "bank/BankEntry.h"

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
