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
