#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace birdsEngine
{
// The framework's reverb (juce::Reverb), the same arithmetic in the same order frame for frame, so
// its output is the same to the bit, computed side by side: each channel's eight comb filters share
// vector registers (their recurrences are independent; the comb sum keeps its order), and each
// all-pass filter runs over many frames at once (its line is longer than the frames it is given).
// Same interface and parameters as the framework's; the lines are allocated in setSampleRate only.
class ParallelReverb
{
public:
    using Parameters = juce::Reverb::Parameters;

    ParallelReverb();

    const Parameters& getParameters() const noexcept { return parameters; }
    void setParameters (const Parameters& newParams) noexcept;
    void setSampleRate (double sampleRate);
    // Clears the lines.
    void reset() noexcept;

    void processStereo (float* left, float* right, int numSamples) noexcept;
    void processMono (float* samples, int numSamples) noexcept;

    static constexpr int numCombs = 8;
    static constexpr int numAllPasses = 4;
    static constexpr int numChannels = 2;
    // Frames handled at once: the per-frame controls of a tile live on the stack.
    static constexpr int tileFrames = 64;

private:
    // A circular line: `size` frames from `data`, read and written at `index`.
    struct Line
    {
        float* data = nullptr;
        int size = 0;
        int index = 0;
    };

    // The frames from here to the first line's wrap (and at most `frames` and a tile), so that within
    // them every line is read and written at consecutive positions.
    int tileLength (int channels, int frames) const noexcept;
    void advance (int channels, int n) noexcept;
    void process (float* left, float* right, int numSamples) noexcept;

    Parameters parameters;
    float gain = 0.0f;
    std::vector<float> storage;
    Line comb[numChannels][numCombs];
    Line allPass[numChannels][numAllPasses];
    alignas (16) float combLast[numChannels][numCombs] {};
    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;
};
} // namespace birdsEngine
