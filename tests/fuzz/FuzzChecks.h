#pragma once

// What every harness stops on: a broken invariant ends the run with a message, like a sanitizer
// report, so that libFuzzer keeps the input that broke it.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace birdsFuzz
{
[[noreturn]] inline void broken (const char* what, int channel, int frame, float value)
{
    std::fprintf (stderr, "\nBroken invariant: %s (channel %d, frame %d, value %g)\n", what, channel, frame,
                  (double) value);
    std::fflush (stderr);
    std::abort();
}

// Output a host may hear: every sample a number, none above full scale, none subnormal.
inline void checkOutput (const juce::AudioBuffer<float>& buffer, int frames)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < frames; ++i)
        {
            const float x = buffer.getSample (c, i);
            if (! std::isfinite (x))
                broken ("output is not a finite number", c, i, x);
            if (std::abs (x) > 1.0f)
                broken ("output is above full scale", c, i, x);
            if (std::fpclassify (x) == FP_SUBNORMAL)
                broken ("output is subnormal", c, i, x);
        }
}

inline void require (bool condition, const char* what)
{
    if (! condition)
        broken (what, -1, -1, 0.0f);
}
} // namespace birdsFuzz
