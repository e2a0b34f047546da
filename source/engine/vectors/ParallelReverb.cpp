#include "engine/vectors/ParallelReverb.h"

#include <xmmintrin.h>

namespace birdsEngine
{
namespace
{
// The framework's tunings, in frames at 44.1 kHz, and its constants.
constexpr short combTunings[ParallelReverb::numCombs] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr short allPassTunings[ParallelReverb::numAllPasses] = { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;
constexpr double smoothSeconds = 0.01;
constexpr float wetScaleFactor = 3.0f;
constexpr float dryScaleFactor = 2.0f;
constexpr float roomScaleFactor = 0.28f;
constexpr float roomOffset = 0.7f;
constexpr float dampScaleFactor = 0.4f;
constexpr float inputGain = 0.015f;
constexpr float allPassFeedback = 0.5f;
// The framework adds and takes away this to flush denormals; it changes the rounding, so we do too.
constexpr float undenormal = 0.1f;

bool isFrozen (float freezeMode) noexcept
{
    return freezeMode >= 0.5f;
}

// The per-frame controls of a tile.
struct CombControls
{
    const float* input;
    const float* damp;
    const float* undamp; // 1 - damp
    const float* feedback;
};

// One frame of four combs in the lanes of x: x holds what each line gives out and leaves with what
// each writes back. The framework's comb, lane by lane.
inline void combStep (__m128& x, __m128& last, const CombControls& c, int j) noexcept
{
    const __m128 tiny = _mm_set1_ps (undenormal);
    __m128 l = _mm_add_ps (_mm_mul_ps (x, _mm_set1_ps (c.undamp[j])), _mm_mul_ps (last, _mm_set1_ps (c.damp[j])));
    l = _mm_sub_ps (_mm_add_ps (l, tiny), tiny);
    __m128 t = _mm_add_ps (_mm_set1_ps (c.input[j]), _mm_mul_ps (l, _mm_set1_ps (c.feedback[j])));
    x = _mm_sub_ps (_mm_add_ps (t, tiny), tiny);
    last = l;
}

// Four combs over four frames: the lines' frames are turned into frames of four lanes and back.
inline void combQuad (float* const* p, __m128& last, const CombControls& c, int j) noexcept
{
    __m128 f0 = _mm_loadu_ps (p[0] + j), f1 = _mm_loadu_ps (p[1] + j);
    __m128 f2 = _mm_loadu_ps (p[2] + j), f3 = _mm_loadu_ps (p[3] + j);
    _MM_TRANSPOSE4_PS (f0, f1, f2, f3);
    combStep (f0, last, c, j);
    combStep (f1, last, c, j + 1);
    combStep (f2, last, c, j + 2);
    combStep (f3, last, c, j + 3);
    _MM_TRANSPOSE4_PS (f0, f1, f2, f3);
    _mm_storeu_ps (p[0] + j, f0);
    _mm_storeu_ps (p[1] + j, f1);
    _mm_storeu_ps (p[2] + j, f2);
    _mm_storeu_ps (p[3] + j, f3);
}

// The eight combs of each channel (G groups of four combs: two for mono, four for stereo) over n
// frames from each line's own position: each channel's sum into out[c] (in comb order, as the
// framework adds them), then the recurrences, four combs to a register, the channels interleaved.
template <int G>
void runCombs (float* const* p, float* last, const CombControls& c, float (*out)[ParallelReverb::tileFrames],
               int n) noexcept
{
    constexpr int perChannel = ParallelReverb::numCombs;
    for (int channel = 0; channel < G / 2; ++channel)
    {
        float* const* lines = p + channel * perChannel;
        for (int j = 0; j < n; ++j)
        {
            float sum = 0.0f;
            for (int k = 0; k < perChannel; ++k)
                sum = sum + lines[k][j];
            out[channel][j] = sum;
        }
    }

    __m128 lasts[G];
    for (int g = 0; g < G; ++g)
        lasts[g] = _mm_load_ps (last + 4 * g);
    int j = 0;
    for (; j + 4 <= n; j += 4)
        for (int g = 0; g < G; ++g)
            combQuad (p + 4 * g, lasts[g], c, j);
    for (int g = 0; g < G; ++g)
        _mm_store_ps (last + 4 * g, lasts[g]);

    for (int k = 0; k < 4 * G; ++k)
        for (int i = j; i < n; ++i)
        {
            const float output = p[k][i];
            float l = output * c.undamp[i] + last[k] * c.damp[i];
            l += undenormal;
            l -= undenormal;
            float t = c.input[i] + l * c.feedback[i];
            t += undenormal;
            t -= undenormal;
            p[k][i] = t;
            last[k] = l;
        }
}

// A smoothed control's next n values; while it holds, each is its target, as getNextValue gives.
void ramp (juce::SmoothedValue<float>& smoothed, float* out, int n) noexcept
{
    if (smoothed.isSmoothing())
        for (int j = 0; j < n; ++j)
            out[j] = smoothed.getNextValue();
    else
        std::fill (out, out + n, smoothed.getTargetValue());
}

// One all-pass over n frames of x, in place: its line is at least n frames long, so every frame
// reads what was written before the tile.
void runAllPass (float* __restrict line, float* __restrict x, int n) noexcept
{
    for (int j = 0; j < n; ++j)
    {
        const float buffered = line[j];
        float t = x[j] + buffered * allPassFeedback;
        t += undenormal;
        t -= undenormal;
        line[j] = t;
        x[j] = buffered - x[j];
    }
}
} // namespace

ParallelReverb::ParallelReverb()
{
    setParameters (Parameters());
    setSampleRate (44100.0);
}

void ParallelReverb::setParameters (const Parameters& newParams) noexcept
{
    const float wet = newParams.wetLevel * wetScaleFactor;
    dryGain.setTargetValue (newParams.dryLevel * dryScaleFactor);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParams.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParams.width));

    gain = isFrozen (newParams.freezeMode) ? 0.0f : inputGain;
    parameters = newParams;
    if (isFrozen (parameters.freezeMode))
    {
        damping.setTargetValue (0.0f);
        feedback.setTargetValue (1.0f);
    }
    else
    {
        damping.setTargetValue (parameters.damping * dampScaleFactor);
        feedback.setTargetValue (parameters.roomSize * roomScaleFactor + roomOffset);
    }
}

void ParallelReverb::setSampleRate (double sampleRate)
{
    jassert (sampleRate > 0);
    const int intSampleRate = (int) sampleRate;
    int combSizes[numChannels][numCombs], allPassSizes[numChannels][numAllPasses];
    size_t total = 0;
    for (int c = 0; c < numChannels; ++c)
    {
        for (int i = 0; i < numCombs; ++i)
            total += (size_t) (combSizes[c][i] = (intSampleRate * (combTunings[i] + c * stereoSpread)) / 44100);
        for (int i = 0; i < numAllPasses; ++i)
            total += (size_t) (allPassSizes[c][i] = (intSampleRate * (allPassTunings[i] + c * stereoSpread)) / 44100);
    }
    storage.assign (total, 0.0f);

    float* next = storage.data();
    for (int c = 0; c < numChannels; ++c)
    {
        for (int i = 0; i < numCombs; ++i)
        {
            comb[c][i] = { next, combSizes[c][i], 0 };
            next += combSizes[c][i];
        }
        for (int i = 0; i < numAllPasses; ++i)
        {
            allPass[c][i] = { next, allPassSizes[c][i], 0 };
            next += allPassSizes[c][i];
        }
    }
    reset();

    for (auto* smoothed : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        smoothed->reset (sampleRate, smoothSeconds);
}

void ParallelReverb::reset() noexcept
{
    // A cleared line gives out silence whatever its position, as the framework's does.
    std::fill (storage.begin(), storage.end(), 0.0f);
    for (auto& channel : combLast)
        for (auto& last : channel)
            last = 0.0f;
}

int ParallelReverb::tileLength (int channels, int frames) const noexcept
{
    int n = std::min (frames, tileFrames);
    for (int c = 0; c < channels; ++c)
    {
        for (const auto& line : comb[c])
            n = std::min (n, line.size - line.index);
        for (const auto& line : allPass[c])
            n = std::min (n, line.size - line.index);
    }
    return n;
}

void ParallelReverb::advance (int channels, int n) noexcept
{
    for (int c = 0; c < channels; ++c)
    {
        for (auto& line : comb[c])
            if ((line.index += n) == line.size)
                line.index = 0;
        for (auto& line : allPass[c])
            if ((line.index += n) == line.size)
                line.index = 0;
    }
}

void ParallelReverb::processStereo (float* left, float* right, int numSamples) noexcept
{
    jassert (left != nullptr && right != nullptr);
    process (left, right, numSamples);
}

void ParallelReverb::processMono (float* samples, int numSamples) noexcept
{
    jassert (samples != nullptr);
    process (samples, nullptr, numSamples);
}

void ParallelReverb::process (float* left, float* right, int numSamples) noexcept
{
    const int channels = right != nullptr ? 2 : 1;
    alignas (16) float input[tileFrames], damp[tileFrames], undamp[tileFrames], feedbck[tileFrames];
    alignas (16) float dry[tileFrames], wet1[tileFrames], wet2[tileFrames];
    alignas (16) float out[numChannels][tileFrames];

    for (int done = 0; done < numSamples;)
    {
        const int n = tileLength (channels, numSamples - done);
        float* l = left + done;
        float* r = right != nullptr ? right + done : nullptr;

        if (r != nullptr)
            for (int j = 0; j < n; ++j)
                input[j] = (l[j] + r[j]) * gain;
        else
            for (int j = 0; j < n; ++j)
                input[j] = l[j] * gain;
        ramp (damping, damp, n);
        for (int j = 0; j < n; ++j)
            undamp[j] = 1.0f - damp[j];
        ramp (feedback, feedbck, n);
        ramp (dryGain, dry, n);
        ramp (wetGain1, wet1, n);
        if (r != nullptr) // the framework's mono path leaves this ramp where it is
            ramp (wetGain2, wet2, n);

        const CombControls controls { input, damp, undamp, feedbck };
        float* p[numChannels * numCombs];
        for (int c = 0; c < channels; ++c)
            for (int k = 0; k < numCombs; ++k)
                p[c * numCombs + k] = comb[c][k].data + comb[c][k].index;
        if (r != nullptr)
            runCombs<4> (p, &combLast[0][0], controls, out, n);
        else
            runCombs<2> (p, &combLast[0][0], controls, out, n);
        for (int c = 0; c < channels; ++c)
            for (const auto& line : allPass[c])
                runAllPass (line.data + line.index, out[c], n);

        if (r != nullptr)
            for (int j = 0; j < n; ++j)
            {
                const float outL = out[0][j], outR = out[1][j];
                l[j] = outL * wet1[j] + outR * wet2[j] + l[j] * dry[j];
                r[j] = outR * wet1[j] + outL * wet2[j] + r[j] * dry[j];
            }
        else
            for (int j = 0; j < n; ++j)
                l[j] = out[0][j] * wet1[j] + l[j] * dry[j];

        advance (channels, n);
        done += n;
    }
}
} // namespace birdsEngine
