#pragma once

#include <cstdint>

namespace birds3d
{

// The bird's animation state, driven by the voices' activity and the count of started notes.
struct VoiceMotion
{
    float level = 0.0f;          // smoothed activity, 0 .. 1
    float burst = 0.0f;          // extra excitement after a note start, decaying from 1
    double clock = 0.0;          // animation seconds; runs faster when excited, 0 at rest
    std::uint64_t lastCount = 0; // started-notes count seen last
    bool seen = false;           // a count has been seen at least once
    float hold = 0.0f;           // seconds left with the activity target forced to 1

    // One step of dt seconds; true while the bird needs repainting.
    bool advance (float dt, float activity, unsigned long count);
};

} // namespace birds3d
