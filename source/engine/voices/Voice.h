#pragma once

#include "bank/BirdRecording.h"

#include <cmath>
#include <cstdint>

namespace birdsEngine
{
// One of the twelve voices: which recording it plays, where, how fast and how loud. A null
// recording means the voice is free; resetting a voice gives every field its value here.
struct Voice
{
    const BirdRecording* recording = nullptr;
    int loopStart = 0;
    int loopEnd = 0;
    int crossfade = 0;
    double position = 0.0;   // read position in frames of the recording
    double rate = 1.0;       // pitch ratio, moving toward targetRate
    double targetRate = 1.0; // 2^((note - 60) / 12)
    double rateScale = 1.0;  // recording rate / output rate
    float level = 0.0f;      // envelope, 0 to 1
    float velocity = 0.0f;
    float releaseStep = 0.0f; // level taken off per frame; 0 while not releasing
    float lastOutput = 0.0f;
    int channel = 1;
    int note = 60;
    bool held = false;        // no note-off has reached the voice yet
    bool fromEditor = false;  // the note came through the editor's queue
    bool waiting = false;     // the recording is still being decoded: silent, at its first frame
    std::uint64_t serial = 0; // larger is newer
};

// The per-frame reading of a voice, shared by the general path and the steady-voice kernels so
// that every path does the same arithmetic.

// Linear interpolation between the two frames around `position`.
inline float readAt (const float* x, double position) noexcept
{
    const int i = (int) position;
    const double f = position - (double) i;
    return (float) (x[i] + (x[i + 1] - x[i]) * f);
}

// The sample `s` read at `position`, inside the last crossfade frames before the loop end, with the
// loop's start faded in at equal power.
inline float crossfaded (const float* x, float s, double position, double seam, int loopStart, int crossfade) noexcept
{
    const double d = position - seam;
    const double a = d * juce::MathConstants<double>::halfPi / crossfade;
    const float t = readAt (x, loopStart + d);
    return (float) (s * std::cos (a) + t * std::sin (a));
}

// A position that has passed the loop end, taken back into the loop where the crossfade's second
// reading left off.
inline double wrapped (double position, double loopEnd, double wrapLength, double wrapStart) noexcept
{
    position = std::fmod (position - loopEnd, wrapLength) + wrapStart;
    return position < loopEnd ? position : wrapStart; // rounding could land exactly on the end frame
}
} // namespace birdsEngine
