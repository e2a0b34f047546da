#include "processor/BirdsProcessor.h"
#include "processor/FastMath.h"

#include <cmath>

// The output chain (vibrato, vowel formants, tone, drive, ping-pong echo, reverb, gain with a
// soft limit), the mapping from parameters to its controls, and host preparation.

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double lowestRate = 1.0;
constexpr double highestRate = 384000.0;
constexpr double fallbackRate = 44100.0;
// The framework's reverb sizes its delay lines in proportion to the rate; below this rate its
// shortest line would have no frames at all and it would read outside its buffers.
constexpr double lowestReverbRate = 200.0;
constexpr double echoSeconds = 2.0; // longest echo line, plus a few guard frames
constexpr int echoGuardFrames = 4;
constexpr double rampSeconds = 0.012;    // every control glides over 12 ms
constexpr double stealSeconds = 0.00045; // time constant of a stolen voice's residual
constexpr double vibratoHz = 5.4;
constexpr double vibratoOctaves = 0.12;
constexpr double rightEchoRatio = 1.13;     // the right side repeats 13 % later ...
constexpr double rightEchoOffset = 0.05371; // ... plus 53.71 ms
constexpr float echoReturn = 0.72f;
constexpr float limitKnee = 0.98f;
constexpr int chunkFrames = 128; // scratch length for the voice sum and the vibrato

inline float echoTap (const float* line, int length, int write, double delayFrames) noexcept
{
    const int i = (int) delayFrames;
    const double f = delayFrames - (double) i;
    int r = write - i;
    if (r < 0)
        r += length;
    const int q = r == 0 ? length - 1 : r - 1;
    return (float) (line[r] + (line[q] - line[r]) * f);
}

inline double clampDelay (double frames, int length) noexcept
{
    return frames < 1.0 ? 1.0 : std::min (frames, (double) (length - 2));
}

// Turns a chunk's phases into pitch ratios in place, two frames at a time where it can.
void vibratoRatios (const float* depth, double* modulation, int n) noexcept
{
    auto one = [&] (int j) {
        modulation[j] = depth[j] > 0.0f ? fastExp2 (fastSin (twoPi * modulation[j]) * depth[j] * vibratoOctaves) : 1.0;
    };
    int j = 0;
    for (; j + 1 < n; j += 2)
    {
        if (depth[j] > 0.0f && depth[j + 1] > 0.0f)
        {
            const __m128d angle = _mm_mul_pd (_mm_set1_pd (twoPi), _mm_loadu_pd (modulation + j));
            const __m128d depths = _mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 ((const __m128i*) (depth + j))));
            if (vibratoRatioPair (angle, depths, vibratoOctaves, modulation + j))
                continue;
        }
        one (j);
        one (j + 1);
    }
    for (; j < n; ++j)
        one (j);
}

inline float softLimit (float v) noexcept
{
    const float magnitude = std::abs (v);
    if (magnitude > limitKnee)
        return std::copysign (limitKnee + 0.02f * fastTanh ((magnitude - limitKnee) * 50.0f), v);
    return v;
}
} // namespace

void BirdsProcessor::applyControl (LinearRamp& ramp, float value, bool force) noexcept
{
    if (force)
        ramp.jump (value);
    else
        ramp.setTarget (value);
}

void BirdsProcessor::setControls (bool force)
{
    applyControl (gainRamp, effective (gainRow), force);

    const float tone = effective (toneRow);
    applyControl (toneRamp,
                  tone >= 0.9999f
                      ? 1.0f
                      : (float) (1.0 - std::exp (-twoPi * 220.0 * std::pow (85.0, (double) tone) / sampleRate)),
                  force);

    applyControl (driveRamp, effective (driveRow), force);
    applyControl (echoRamp, effective (echoRow), force);
    echoController = controllerValues[echoRow];
    applyControl (delayRamp, (float) (sampleRate * effective (timeRow)), force);
    applyControl (feedbackRamp, effective (feedbackRow), force);
    applyControl (vibratoRamp, effective (vibratoRow), force);

    const double vowel = effective (vowelRow);
    const double voice = effective (voiceRow);
    const double k = std::exp2 ((voice - 0.5) * 1.5);
    const double f1 = (300.0 + 1000.0 * vowel) * k;
    const double f2 = (2400.0 - 1300.0 * vowel) * k;
    applyControl (formant1Ramp, (float) (2.0 * std::sin (pi * std::min (f1 / sampleRate, 0.16))), force);
    applyControl (formant2Ramp, (float) (2.0 * std::sin (pi * std::min (f2 / sampleRate, 0.18))), force);
    applyControl (colourRamp, (float) std::min (1.0, 2.0 * std::max (std::abs (vowel - 0.45), std::abs (voice - 0.5))),
                  force);

    const double glide = effective (glideRow);
    glideCoefficient = glide > 0.0 ? 1.0 - std::exp (-1.0 / (glide * sampleRate)) : 1.0;
    attackStep = (float) (1.0 / std::max ((double) effective (attackRow) * sampleRate, 1.0));

    const float space = effective (spaceRow);
    if (space == appliedSpace)
        return;
    if (space <= 0.0f && appliedSpace > 0.0f)
        reverb.reset();
    juce::Reverb::Parameters settings;
    settings.roomSize = 0.55f;
    settings.damping = 0.52f;
    settings.wetLevel = 0.24f * space;
    settings.dryLevel = 0.5f;
    settings.width = 0.9f;
    settings.freezeMode = 0.0f;
    reverb.setParameters (settings);
    appliedSpace = space;
}

void BirdsProcessor::renderSpan (float* left, float* right, int frames)
{
    const int length = delay.getNumSamples();
    float* line0 = delay.getWritePointer (0);
    float* line1 = delay.getWritePointer (1);
    const double lfoStep = vibratoHz / sampleRate;
    const double rightOffset = rightEchoOffset * sampleRate;

    double modulation[chunkFrames];
    float sum[chunkFrames];

    for (int done = 0; done < frames; done += chunkFrames)
    {
        const int n = std::min (chunkFrames, frames - done);

        // Vibrato does not depend on the voices, so a whole chunk of it is worked out first.
        // The phase and depth run frame by frame; the ratios, independent of one another, follow.
        float depth[chunkFrames];
        for (int j = 0; j < n; ++j)
        {
            depth[j] = vibratoRamp.next();
            lfoPhase += lfoStep;
            if (lfoPhase >= 1.0)
                lfoPhase -= std::floor (lfoPhase);
            modulation[j] = lfoPhase;
        }
        vibratoRatios (depth, modulation, n);

        renderVoices (modulation, sum, n);

        float* outLeft = left + done;
        float* outRight = right != nullptr ? right + done : nullptr;
        if (chainSettled())
        {
            const bool driven = driveRamp.target > 0.0f;
            if (outRight != nullptr)
                driven ? renderSettledChain<true, true> (sum, outLeft, outRight, n)
                       : renderSettledChain<false, true> (sum, outLeft, outRight, n);
            else
                driven ? renderSettledChain<true, false> (sum, outLeft, nullptr, n)
                       : renderSettledChain<false, false> (sum, outLeft, nullptr, n);
            continue;
        }

        // The stages run as passes over the chunk: each ramp still advances once per frame in
        // order, and no stage feeds an earlier one, so the result is that of a single pass.
        float* wet = sum;
        for (int j = 0; j < n; ++j)
        {
            const float x = sum[j];

            const float g1 = formant1Ramp.next();
            const float g2 = formant2Ramp.next();
            formant1Low = formant1Low + g1 * formant1Band;
            formant1Band = formant1Band + g1 * (x - formant1Low - 0.65f * formant1Band);
            formant2Low = formant2Low + g2 * formant2Band;
            formant2Band = formant2Band + g2 * (x - formant2Low - 0.7f * formant2Band);
            const float formant = (0.55f * x + 0.45f * formant1Band) + 0.32f * formant2Band;

            const float c = colourRamp.next();
            const float y = x + c * (formant - x);

            const float t = toneRamp.next();
            toneState = toneState + t * (y - toneState);
            wet[j] = toneState;
        }

        // Drive values never cross zero inside a ramp between two values that are not above it.
        if (driveRamp.target > 0.0f || driveRamp.current > 0.0f)
            for (int j = 0; j < n; ++j)
            {
                const float d = driveRamp.next();
                if (d > 0.0f)
                    wet[j] = wet[j] + (fastTanh ((8.0f * d + 1.0f) * wet[j]) - wet[j]) * d;
            }
        else
            for (int j = 0; j < n; ++j)
                driveRamp.next();

        for (int j = 0; j < n; ++j)
        {
            const float w = wet[j];
            const float e = echoRamp.next();
            const float fb = feedbackRamp.next();
            const float time = delayRamp.next();
            const double delayLeft = clampDelay (time, length);
            const double delayRight = clampDelay (time * rightEchoRatio + rightOffset, length);
            const float tapLeft = echoTap (line0, length, delayWrite, delayLeft);
            const float tapRight = echoTap (line1, length, delayWrite, delayRight);
            line0[delayWrite] = fb * tapRight + w * e;
            line1[delayWrite] = fb * tapLeft + w * e;
            if (++delayWrite == length)
                delayWrite = 0;

            if (outRight != nullptr)
            {
                outLeft[j] = tapLeft * e * echoReturn + w;
                outRight[j] = tapRight * e * echoReturn + w;
            }
            else
            {
                outLeft[j] = (tapLeft + tapRight) * 0.5f * e * echoReturn + w;
            }
        }
    }

    if (appliedSpace > 0.0f)
    {
        if (right != nullptr)
            reverb.processStereo (left, right, frames);
        else
            reverb.processMono (left, frames);
    }

    for (int j = 0; j < frames; ++j)
    {
        const float g = gainRamp.next();
        left[j] = softLimit (left[j] * g);
        if (right != nullptr)
            right[j] = softLimit (right[j] * g);
    }
}

// Whether every ramp after the voices has arrived, so that each returns its target on every frame.
bool BirdsProcessor::chainSettled() const noexcept
{
    for (const auto* ramp :
         { &formant1Ramp, &formant2Ramp, &colourRamp, &toneRamp, &driveRamp, &echoRamp, &feedbackRamp, &delayRamp })
        if (ramp->framesLeft > 0)
            return false;
    return true;
}

// The chain from the formants to the echo while its controls hold still: the arithmetic of the
// general passes with the controls (and the echo's delays) worked out once per chunk.
template <bool driven, bool stereo>
void BirdsProcessor::renderSettledChain (float* sum, float* outLeft, float* outRight, int n) noexcept
{
    const int length = delay.getNumSamples();
    float* line0 = delay.getWritePointer (0);
    float* line1 = delay.getWritePointer (1);

    const float g1 = formant1Ramp.target;
    const float g2 = formant2Ramp.target;
    const float c = colourRamp.target;
    const float t = toneRamp.target;
    const float d = driveRamp.target;
    const float boost = 8.0f * d + 1.0f;
    const float e = echoRamp.target;
    const float fb = feedbackRamp.target;
    const float time = delayRamp.target;
    const double delayLeft = clampDelay (time, length);
    const double delayRight = clampDelay (time * rightEchoRatio + rightEchoOffset * sampleRate, length);
    const int wholeLeft = (int) delayLeft;
    const double fractionLeft = delayLeft - (double) wholeLeft;
    const int wholeRight = (int) delayRight;
    const double fractionRight = delayRight - (double) wholeRight;

    float low1 = formant1Low, band1 = formant1Band, low2 = formant2Low, band2 = formant2Band;
    float tone = toneState;
    int write = delayWrite;

    auto filter = [&] (float x) {
        low1 = low1 + g1 * band1;
        band1 = band1 + g1 * (x - low1 - 0.65f * band1);
        low2 = low2 + g2 * band2;
        band2 = band2 + g2 * (x - low2 - 0.7f * band2);
        const float formant = (0.55f * x + 0.45f * band1) + 0.32f * band2;
        const float y = x + c * (formant - x);
        tone = tone + t * (y - tone);
        return tone;
    };

    auto echo = [&] (int j, float w) {
        int rLeft = write - wholeLeft;
        if (rLeft < 0)
            rLeft += length;
        const int qLeft = rLeft == 0 ? length - 1 : rLeft - 1;
        int rRight = write - wholeRight;
        if (rRight < 0)
            rRight += length;
        const int qRight = rRight == 0 ? length - 1 : rRight - 1;
        const float tapLeft = (float) (line0[rLeft] + (line0[qLeft] - line0[rLeft]) * fractionLeft);
        const float tapRight = (float) (line1[rRight] + (line1[qRight] - line1[rRight]) * fractionRight);
        line0[write] = fb * tapRight + w * e;
        line1[write] = fb * tapLeft + w * e;
        if (++write == length)
            write = 0;

        if (stereo)
        {
            outLeft[j] = tapLeft * e * echoReturn + w;
            outRight[j] = tapRight * e * echoReturn + w;
        }
        else
        {
            outLeft[j] = (tapLeft + tapRight) * 0.5f * e * echoReturn + w;
        }
    };

    // The filters' recurrences leave room for the echo to overlap with them; the saturation is
    // heavier and runs best on its own.
    if (driven)
    {
        for (int j = 0; j < n; ++j)
            sum[j] = filter (sum[j]);
        for (int j = 0; j < n; ++j)
            sum[j] = sum[j] + (fastTanh (boost * sum[j]) - sum[j]) * d;
        for (int j = 0; j < n; ++j)
            echo (j, sum[j]);
    }
    else
    {
        for (int j = 0; j < n; ++j)
            echo (j, filter (sum[j]));
    }

    formant1Low = low1;
    formant1Band = band1;
    formant2Low = low2;
    formant2Band = band2;
    toneState = tone;
    delayWrite = write;
}

void BirdsProcessor::prepareToPlay (double rate, int)
{
    double fs = std::isfinite (rate) ? rate : fallbackRate;
    fs = juce::jlimit (lowestRate, highestRate, fs);
    sampleRate = fs;

    const int lineFrames = (int) std::nearbyint (echoSeconds * fs) + echoGuardFrames;
    if (delay.getNumChannels() != 2 || delay.getNumSamples() != lineFrames)
        delay.setSize (2, lineFrames);

    reverb.setSampleRate (std::max (fs, lowestReverbRate));
    stealDecay = (float) std::exp (-1.0 / std::max (fs * stealSeconds, 1.0));

    const int rampFrames = (int) std::floor (fs * rampSeconds);
    for (auto* ramp : { &gainRamp, &toneRamp, &driveRamp, &echoRamp, &delayRamp, &feedbackRamp, &formant1Ramp,
                        &formant2Ramp, &colourRamp, &vibratoRamp })
        ramp->reset (rampFrames);

    releaseResources();
    readParameters (true);
}

void BirdsProcessor::releaseResources()
{
    for (auto& voice : voices)
        resetVoice (voice);

    for (int channel = 0; channel < channelCount; ++channel)
        for (int note = 0; note < noteCount; ++note)
        {
            hostNoteCounts[channel][note] = 0;
            guiNoteCounts[channel][note] = 0;
        }
    sustain.fill (false);
    pitchBend.fill (1.0);
    for (auto& mask : hostNotes)
        mask.store (0);

    keyboardState.reset();

    guiFifo.finishedRead (guiFifo.getNumReady());
    guiOverflow.store (false);

    controllerValues.fill (-1.0f);

    delay.clear();
    delayWrite = 0;
    reverb.reset();

    appliedSpace = -1.0f;
    stealResidual = 0.0f;
    lfoPhase = 0.0;
    echoController = -1.0f;
    toneState = 0.0f;
    formant1Low = formant1Band = formant2Low = formant2Band = 0.0f;

    activity.exchange (0.0f);
}

double BirdsProcessor::getTailLengthSeconds() const
{
    auto raw = [this] (int row) { return (double) rawParameters[(size_t) row + 1]->load(); };

    double tail = raw (releaseRow) + 0.005;
    const double echo = std::max ((double) echoController, raw (echoRow));
    if (echo > 0.00001)
    {
        constexpr double audibleFloor = 0.000032;
        const double feedback = raw (feedbackRow);
        double repeats = 1.0;
        if (feedback > 0.0)
            repeats = std::max (std::ceil (std::log (audibleFloor / std::max (0.72 * echo * echo, audibleFloor))
                                           / std::log (feedback)),
                                0.0)
                      + 1.0;
        tail += (raw (timeRow) * rightEchoRatio + rightEchoOffset) * repeats + 0.012;
    }
    if (raw (spaceRow) > 0.0)
        tail += 4.0;
    return tail;
}
