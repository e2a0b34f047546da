#pragma once

// What a recording's sound says about it that does not stop the plug-in loading it, but that its
// maker wants to hear about: silence, a level that never rises above the noise, samples past full
// scale, channels that cancel when folded to mono. `build` and `check` print the same warnings.

#include <juce_audio_basics/juce_audio_basics.h>

namespace banktool
{
// Below this peak a recording is near silence: the quietest call a recorder keeps rises above it.
inline constexpr float nearSilenceDecibels = -60.0f;
// A fold whose level is this far below its loudest channel has cancelled most of the sound.
inline constexpr float cancellationDecibels = -20.0f;

// Warnings about a mono recording as stored.
juce::StringArray soundWarnings (const juce::AudioBuffer<float>& mono, double sampleRate);

// Warnings about folding `source` (its own channels) into `mono`; nothing for a one-channel source.
juce::StringArray foldWarnings (const juce::AudioBuffer<float>& source, const juce::AudioBuffer<float>& mono);
} // namespace banktool
