#include "bank/LoopAnalysis.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double onsetFraction = 0.025; // of the peak: quieter samples count as silence
constexpr double leadIn = 0.010;        // seconds kept before the onset
constexpr double tailOut = 0.015;       // seconds kept after the offset
constexpr double longestSeam = 0.025;   // seconds of crossfade at most

int framesOf (double seconds, double rate)
{
    return (int) std::nearbyint (seconds * rate); // ties to even
}
} // namespace

RecordingLoop analyzeLoop (const BirdRecording& recording)
{
    const auto& audio = recording.audio;
    const int n = audio.getNumChannels() > 0 ? audio.getNumSamples() : 0;
    if (n < 2)
        return {}; // the bank never holds such a recording; nothing to loop over
    const int last = n - 1;
    const float* x = audio.getReadPointer (0);
    const bool silent = audio.hasBeenCleared();

    float peak = 0.0f;
    if (! silent)
        for (int i = 0; i < n; ++i)
            peak = std::max (peak, std::abs (x[i]));
    const double threshold = onsetFraction * peak;
    auto audible = [&] (int i) { return silent ? threshold <= 0.0 : std::abs (x[i]) >= threshold; };

    int onset = last;
    for (int i = 0; i < last; ++i)
        if (audible (i))
        {
            onset = i;
            break;
        }

    int offset = last;
    if (onset < last)
    {
        offset = onset;
        for (int j = last; j > onset; --j)
            if (audible (j))
            {
                offset = j;
                break;
            }
    }

    const double rate = recording.sampleRate;
    RecordingLoop loop;
    loop.start = std::max (onset - framesOf (leadIn, rate), 0);
    const int tailEnd = std::min (offset + framesOf (tailOut, rate), last);
    loop.end = std::max (tailEnd, loop.start + 1);
    loop.crossfade = std::min ((tailEnd - loop.start) / 4, framesOf (longestSeam, rate));
    return loop;
}
