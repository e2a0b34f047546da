#pragma once

#include "engine/effects/LinearRamp.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace birdsEngine
{
// A stereo echo whose every repeat crosses to the other side: the left side repeats after the echo
// time, the right side 13 % later plus 53.71 ms. The echo level scales both what goes in and what
// comes back; the dry signal always passes at full level.
class PingPongEcho
{
public:
    static constexpr double rightRatio = 1.13;  // the right side repeats 13 % later ...
    static constexpr double rightLag = 0.05371; // ... plus 53.71 ms

    // A delay in frames, split for the interpolated read.
    struct Delay
    {
        int whole;
        double fraction;
    };

    struct Taps
    {
        float left, right;
    };

    // The line: two channels of `length` frames, written at `write`.
    struct Line
    {
        float* left;
        float* right;
        int length;
        int write;
    };

    // Sizes the line for the longest echo at this rate (reallocating only when the size changes).
    void prepare (double sampleRate);
    // Empties the line.
    void reset() noexcept;
    void setControls (float echo, float feedback, float timeSeconds, double sampleRate, bool force) noexcept;
    bool settled() const noexcept { return level.settled() && feedback.settled() && time.settled(); }
    void setRampFrames (int frames) noexcept
    {
        for (auto* ramp : { &level, &feedback, &time })
            ramp->reset (frames);
    }
    bool isPrepared() const noexcept { return line.getNumSamples() > 0; }

    // The two sides' delays for a left echo time of `frames`.
    Delay leftDelay (float frames) const noexcept;
    Delay rightDelay (float frames) const noexcept;

    // One frame: both taps read, w (at echo level e) written cross-coupled with the feedback fb,
    // the write position moved on.
    static Taps step (Line& l, Delay left, Delay right, float fb, float e, float w) noexcept
    {
        const Taps taps { tap (l.left, l.length, l.write, left), tap (l.right, l.length, l.write, right) };
        l.left[l.write] = fb * taps.right + w * e;
        l.right[l.write] = fb * taps.left + w * e;
        if (++l.write == l.length)
            l.write = 0;
        return taps;
    }

    // One frame of output: the taps' return at level e beside the dry w; in mono the two taps' average.
    template <bool stereo> static void mix (Taps taps, float e, float w, float* left, float* right, int j) noexcept
    {
        constexpr float echoReturn = 0.72f; // the level of every repeat, times the echo level
        if (stereo)
        {
            left[j] = taps.left * e * echoReturn + w;
            right[j] = taps.right * e * echoReturn + w;
        }
        else
        {
            left[j] = (taps.left + taps.right) * 0.5f * e * echoReturn + w;
        }
    }

    // The line as it stands, to run frames through; hand it back with store.
    Line open() noexcept { return { line.getWritePointer (0), line.getWritePointer (1), line.getNumSamples(), write }; }
    void store (const Line& l) noexcept { write = l.write; }

    // n frames of w into the output, the controls ramping as they go.
    void process (const float* w, float* left, float* right, int n) noexcept;

    const juce::AudioBuffer<float>& getLine() const noexcept { return line; }

    // The held controls, for a pass that runs the echo frame by frame beside other stages.
    struct Held
    {
        float level, feedback;
        Delay left, right;
        float timeFrames; // the left echo time
    };
    Held hold() const noexcept
    {
        return { level.target, feedback.target, leftDelay (time.target), rightDelay (time.target), time.target };
    }

private:
    LinearRamp level, feedback, time; // time: the left echo time in frames

    static float tap (const float* line, int length, int write, Delay d) noexcept
    {
        int r = write - d.whole;
        if (r < 0)
            r += length;
        const int q = r == 0 ? length - 1 : r - 1;
        return (float) (line[r] + (line[q] - line[r]) * d.fraction);
    }

    Delay delayOf (double frames) const noexcept;

    juce::AudioBuffer<float> line;
    int write = 0;
    double rightOffset = 0.0; // frames
};
} // namespace birdsEngine
