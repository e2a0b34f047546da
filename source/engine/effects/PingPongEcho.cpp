#include "engine/effects/PingPongEcho.h"

namespace birdsEngine
{
namespace
{
constexpr double longestSeconds = 2.0; // room for the longest echo: 1.5 s on the left, 1.75 s on the right
constexpr int guardFrames = 4;
} // namespace

void PingPongEcho::prepare (double sampleRate)
{
    const int frames = (int) std::nearbyint (longestSeconds * sampleRate) + guardFrames;
    if (line.getNumChannels() != 2 || line.getNumSamples() != frames)
        line.setSize (2, frames);
    rightOffset = rightLag * sampleRate;
}

void PingPongEcho::reset() noexcept
{
    line.clear();
    write = 0;
}

void PingPongEcho::setControls (float echo, float feedbackAmount, float timeSeconds, double sampleRate,
                                bool force) noexcept
{
    level.follow (echo, force);
    time.follow ((float) (sampleRate * timeSeconds), force);
    feedback.follow (feedbackAmount, force);
}

PingPongEcho::Delay PingPongEcho::delayOf (double frames) const noexcept
{
    const int length = line.getNumSamples();
    const double clamped = frames < 1.0 ? 1.0 : std::min (frames, (double) (length - 2));
    const int whole = (int) clamped;
    return { whole, clamped - (double) whole };
}

PingPongEcho::Delay PingPongEcho::leftDelay (float frames) const noexcept
{
    return delayOf (frames);
}

PingPongEcho::Delay PingPongEcho::rightDelay (float frames) const noexcept
{
    return delayOf (frames * rightRatio + rightOffset);
}

void PingPongEcho::process (const float* w, float* left, float* right, int n) noexcept
{
    // In locals: the output could alias the members, which would then be kept in memory.
    auto l = open();
    auto e = level, fb = feedback, t = time;
    for (int j = 0; j < n; ++j)
    {
        const float echo = e.next();
        const float back = fb.next();
        const float frames = t.next();
        const auto taps = step (l, leftDelay (frames), rightDelay (frames), back, echo, w[j]);
        if (right != nullptr)
            mix<true> (taps, echo, w[j], left, right, j);
        else
            mix<false> (taps, echo, w[j], left, nullptr, j);
    }
    store (l);
    level = e;
    feedback = fb;
    time = t;
}
} // namespace birdsEngine
