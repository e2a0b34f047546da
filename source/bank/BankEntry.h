#pragma once

#include <juce_core/juce_core.h>

// Reading one entry of a bank archive whole, the same way for the plug-in and for the bank tool's check.

enum class BankEntryReading
{
    read,
    declaredTooLarge, // the entry declares more than the limit: nothing was allocated for it
    unreadable        // no stream, or it ends before or runs past its declared size
};

// Reads the whole entry into `out`. An entry declaring more than `limit` bytes is refused before any
// memory is taken for it; one that inflates to more than it declares is refused after reading at most
// one byte past its declared size, so no entry can make the reader hold more than `limit` bytes.
BankEntryReading readBankEntry (juce::ZipFile& zip, const juce::ZipFile::ZipEntry& entry, juce::int64 limit,
                                juce::MemoryBlock& out);

// The channel count a WAV entry's format chunk declares, or -1 when the bytes hold no RIFF (or RF64)
// WAVE with a format chunk. Read before the framework's WAV reader sees the entry: for a format that
// declares more channels than its speaker mask names, that reader makes up speaker types past the end
// of their enumeration. A recording is mono, so anything else is refused before it gets there.
int declaredWavChannels (const juce::MemoryBlock& bytes);
