#pragma once

// Playing a score through a hosted plug-in, block by block, each event at its frame.

#include "RenderScore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace render
{
// Runs one silent block and leaves the plug-in unprepared. A host's parameter changes and restored
// state reach an LV2 plug-in's host-side parameters only through a block (a VST3 plug-in has them at
// once), so this makes both formats start from the same values.
void settle (juce::AudioPluginInstance& plugin, double rate, int block);

// Settles `plugin`, prepares it, plays `score` and `tail` seconds more through it in blocks of `block` frames
// (the last one shorter) and hands each rendered block to `take` with the frame it starts at.
// Returns the number of frames played.
juce::int64 playScore (juce::AudioPluginInstance& plugin, const Score& score, double rate, int block, double tail,
                       const std::function<void (const juce::AudioBuffer<float>&, juce::int64)>& take);
} // namespace render
