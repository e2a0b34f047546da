#pragma once

#include <juce_core/juce_core.h>

// What a bank's recordings and entries may be, for the loader and for BirdBank, which names them to
// the rest of the system.
namespace bankLimits
{
constexpr int minimumFrames = 2;
constexpr int maximumFrames = 11520000;
constexpr double minimumSampleRate = 8000.0;
// 24 dB over full scale: room for any real recording, far below where the effects overflow.
constexpr float maximumSampleMagnitude = 16.0f;
// The largest WAV entry a valid recording can need: the longest recording in the widest PCM encoding
// the reader accepts (32-bit), plus room for the header and extra chunks. An entry that declares more
// is refused before any of it is held in memory.
constexpr juce::int64 maximumEntryBytes = (juce::int64) maximumFrames * 4 + (1 << 20);
// The largest catalogue: 100,000 recordings with long credits take a few tens of megabytes. One that
// declares or inflates to more is refused like any other bad entry, before it can exhaust memory.
constexpr juce::int64 maximumCatalogueBytes = 64 << 20;
} // namespace bankLimits
