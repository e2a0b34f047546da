#include "processor/BirdsProcessor.h"

#include <cmath>
#include <emmintrin.h>

// The twelve voices: loop analysis of each recording, note start with glide and stealing,
// release, and the per-frame voice sum.

namespace
{
constexpr double onsetFraction = 0.025; // of the peak: quieter samples count as silence
constexpr double leadIn = 0.010;        // seconds kept before the onset
constexpr double tailOut = 0.015;       // seconds kept after the offset
constexpr double longestSeam = 0.025;   // seconds of crossfade at most
constexpr double halfPi = juce::MathConstants<double>::halfPi;

int framesOf (double seconds, double rate)
{
    return (int) std::nearbyint (seconds * rate); // ties to even
}

// Linear interpolation between the two frames around `position`.
inline float readAt (const float* x, double position) noexcept
{
    const int i = (int) position;
    const double f = position - (double) i;
    return (float) (x[i] + (x[i + 1] - x[i]) * f);
}
} // namespace

BirdsProcessor::Loop BirdsProcessor::analyzeLoop (const BirdRecording& recording)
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
    Loop loop;
    loop.start = std::max (onset - framesOf (leadIn, rate), 0);
    const int tailEnd = std::min (offset + framesOf (tailOut, rate), last);
    loop.end = std::max (tailEnd, loop.start + 1);
    loop.crossfade = std::min ((tailEnd - loop.start) / 4, framesOf (longestSeam, rate));
    return loop;
}

void BirdsProcessor::startNote (const juce::MidiMessage& message, int species, bool fromEditor)
{
    const auto* recording = bank->at (species);
    if (recording == nullptr || species >= (int) loops.size())
        return;

    const int channel = message.getChannel();
    const double target = std::exp2 ((message.getNoteNumber() - 60) / 12.0);

    // The newest voice on this channel, held or releasing, is where a glide starts from.
    double glideStart = target;
    std::uint64_t newest = 0;
    bool found = false;
    for (const auto& voice : voices)
        if (voice.recording != nullptr && voice.channel == channel && (! found || voice.serial > newest))
        {
            found = true;
            newest = voice.serial;
            glideStart = voice.rate;
        }

    Voice* chosen = nullptr;
    for (auto& voice : voices)
        if (voice.recording == nullptr)
        {
            chosen = &voice;
            break;
        }
    if (chosen == nullptr)
    {
        chosen = &voices[0];
        for (auto& voice : voices)
            if (voice.serial < chosen->serial)
                chosen = &voice;
        // The stolen voice's last sample decays away instead of stopping with a click.
        stealResidual += chosen->lastOutput;
    }

    const auto& loop = loops[(size_t) species];
    auto& voice = *chosen;
    resetVoice (voice);
    voice.recording = recording;
    voice.loopStart = loop.start;
    voice.loopEnd = loop.end;
    voice.crossfade = loop.crossfade;
    voice.channel = channel;
    voice.note = message.getNoteNumber();
    voice.rateScale = recording->sampleRate / sampleRate;
    voice.targetRate = target;
    voice.rate = effective (glideRow) > 0.0f ? glideStart : target;
    voice.velocity = message.getFloatVelocity();
    voice.held = true;
    voice.fromEditor = fromEditor;
    voice.serial = ++voiceSerial;
    notesStarted.fetch_add (1);
}

void BirdsProcessor::release (Voice& voice)
{
    voice.held = false;
    if (voice.releaseStep == 0.0f)
        voice.releaseStep = (float) (std::max (0.001f, voice.level)
                                     / std::max ((double) effective (releaseRow) * sampleRate, 1.0));
}

float BirdsProcessor::nextSample (double pitchModulation)
{
    float sum = stealResidual;
    stealResidual *= stealDecay;
    for (auto& voice : voices)
        if (voice.recording != nullptr)
            renderVoice (voice, &pitchModulation, &sum, 1);
    return sum;
}

void BirdsProcessor::renderVoices (const double* pitchModulation, float* sum, int frames) noexcept
{
    for (int j = 0; j < frames; ++j)
    {
        sum[j] = stealResidual;
        stealResidual *= stealDecay;
    }

    // Runs of steady voices (consecutive in index order) are rendered side by side, so that their
    // position chains overlap; every other voice takes the general path. Either way each frame's
    // sum gets the voices added in index order.
    // Without vibrato every ratio is exactly 1, and multiplying by it can be left out.
    bool modulated = false;
    for (int j = 0; j < frames; ++j)
        modulated = modulated || pitchModulation[j] != 1.0;

    Voice* steady[voiceCount];
    int waiting = 0;
    auto flush = [&] {
        int k = 0;
        for (; k + 4 <= waiting; k += 4)
            modulated ? renderSteadyPairs<2, true> (steady + k, pitchModulation, sum, frames)
                      : renderSteadyPairs<2, false> (steady + k, pitchModulation, sum, frames);
        for (; k + 2 <= waiting; k += 2)
            modulated ? renderSteadyPairs<1, true> (steady + k, pitchModulation, sum, frames)
                      : renderSteadyPairs<1, false> (steady + k, pitchModulation, sum, frames);
        for (; k < waiting; ++k)
            modulated ? renderSteady<1, true> (steady + k, pitchModulation, sum, frames)
                      : renderSteady<1, false> (steady + k, pitchModulation, sum, frames);
        waiting = 0;
    };
    for (auto& voice : voices)
    {
        if (voice.recording == nullptr)
            continue;
        if (isSteady (voice))
        {
            steady[waiting++] = &voice;
            continue;
        }
        flush();
        renderVoice (voice, pitchModulation, sum, frames);
    }
    flush();
}

// A voice whose every per-frame update but the read position leaves it unchanged: not releasing,
// at full level (the attack's min keeps it there) and at a rate that the glide no longer moves.
bool BirdsProcessor::isSteady (const Voice& voice) const noexcept
{
    return voice.releaseStep == 0.0f && voice.level == 1.0f
           && voice.rate + (voice.targetRate - voice.rate) * glideCoefficient == voice.rate;
}

// N steady voices side by side over a run of frames. The arithmetic is that of renderVoice with
// level 1 and a constant rate: out = s * 1 * velocity, and the advance rate * rateScale * bend
// is the same product every frame, times that frame's pitch modulation.
template <int N, bool modulated>
void BirdsProcessor::renderSteady (Voice* const* group, const double* pitchModulation, float* sum, int frames) noexcept
{
    const float* x[N];
    double position[N], advance[N], seam[N], wrapLength[N], wrapStart[N];
    int loopStart[N], loopEnd[N], crossfade[N];
    float velocity[N], out[N];
    for (int k = 0; k < N; ++k)
    {
        const Voice& voice = *group[k];
        x[k] = voice.recording->audio.getReadPointer (0);
        position[k] = voice.position;
        advance[k] = voice.rate * voice.rateScale * pitchBend[(size_t) (voice.channel - 1)];
        loopStart[k] = voice.loopStart;
        loopEnd[k] = voice.loopEnd;
        crossfade[k] = voice.crossfade;
        seam[k] = (double) (voice.loopEnd - voice.crossfade);
        wrapLength[k] = (double) (voice.loopEnd - (voice.loopStart + voice.crossfade));
        wrapStart[k] = (double) (voice.loopStart + voice.crossfade);
        velocity[k] = voice.velocity;
        out[k] = voice.lastOutput;
    }

    for (int j = 0; j < frames; ++j)
    {
        float total = sum[j];
        for (int k = 0; k < N; ++k)
        {
            float s = readAt (x[k], position[k]);
            if (crossfade[k] > 0 && position[k] >= seam[k])
            {
                const double d = position[k] - seam[k];
                const double a = d * halfPi / crossfade[k];
                const float t = readAt (x[k], loopStart[k] + d);
                s = (float) (s * std::cos (a) + t * std::sin (a));
            }
            out[k] = s * velocity[k];
            total = total + out[k];
            position[k] = position[k] + (modulated ? advance[k] * pitchModulation[j] : advance[k]);
            if (position[k] >= loopEnd[k])
            {
                position[k] = std::fmod (position[k] - loopEnd[k], wrapLength[k]) + wrapStart[k];
                if (! (position[k] < loopEnd[k]))
                    position[k] = wrapStart[k];
            }
        }
        sum[j] = total;
    }

    for (int k = 0; k < N; ++k)
    {
        group[k]->position = position[k];
        group[k]->lastOutput = out[k];
    }
}

// 2 * P steady voices, two to a vector register: each lane does exactly the scalar arithmetic of
// renderSteady (the same operations on the same precision), so the pair shares its conversions
// between float and double. The rare frames at the seam or at the wrap are finished lane by lane.
template <int P, bool modulated>
void BirdsProcessor::renderSteadyPairs (Voice* const* group, const double* pitchModulation, float* sum,
                                        int frames) noexcept
{
    constexpr int N = 2 * P;
    const float* x[N];
    int loopStart[N], crossfade[N];
    double seamAt[N], endAt[N], wrapLength[N], wrapStart[N];
    __m128d position[P], advance[P], seam[P], loopEnd[P];
    __m128 velocity[P];
    float out[N];
    for (int k = 0; k < N; ++k)
    {
        const Voice& voice = *group[k];
        x[k] = voice.recording->audio.getReadPointer (0);
        loopStart[k] = voice.loopStart;
        crossfade[k] = voice.crossfade;
        // Without a crossfade no position reaches the seam test: it is never true.
        seamAt[k] = voice.crossfade > 0 ? (double) (voice.loopEnd - voice.crossfade) : HUGE_VAL;
        endAt[k] = (double) voice.loopEnd;
        wrapLength[k] = (double) (voice.loopEnd - (voice.loopStart + voice.crossfade));
        wrapStart[k] = (double) (voice.loopStart + voice.crossfade);
        out[k] = voice.lastOutput;
    }
    for (int p = 0; p < P; ++p)
    {
        const Voice& a = *group[2 * p];
        const Voice& b = *group[2 * p + 1];
        position[p] = _mm_set_pd (b.position, a.position);
        advance[p] = _mm_set_pd (b.rate * b.rateScale * pitchBend[(size_t) (b.channel - 1)],
                                 a.rate * a.rateScale * pitchBend[(size_t) (a.channel - 1)]);
        seam[p] = _mm_set_pd (seamAt[2 * p + 1], seamAt[2 * p]);
        loopEnd[p] = _mm_set_pd (endAt[2 * p + 1], endAt[2 * p]);
        velocity[p] = _mm_set_ps (0.0f, 0.0f, b.velocity, a.velocity);
    }

    for (int j = 0; j < frames; ++j)
    {
        __m128 total = _mm_set_ss (sum[j]);
        const __m128d modulation = _mm_set1_pd (pitchModulation[j]);
        for (int p = 0; p < P; ++p)
        {
            const int k = 2 * p;
            const __m128i whole = _mm_cvttpd_epi32 (position[p]);
            const __m128d fraction = _mm_sub_pd (position[p], _mm_cvtepi32_pd (whole));
            const int i0 = _mm_cvtsi128_si32 (whole);
            const int i1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, 1));
            const __m128 here = _mm_unpacklo_ps (_mm_load_ss (x[k] + i0), _mm_load_ss (x[k + 1] + i1));
            const __m128 next = _mm_unpacklo_ps (_mm_load_ss (x[k] + i0 + 1), _mm_load_ss (x[k + 1] + i1 + 1));
            const __m128d read = _mm_add_pd (_mm_cvtps_pd (here),
                                             _mm_mul_pd (_mm_cvtps_pd (_mm_sub_ps (next, here)), fraction));
            __m128 s = _mm_cvtpd_ps (read);

            if (_mm_movemask_pd (_mm_cmpge_pd (position[p], seam[p])) != 0)
            {
                alignas (16) double at[2];
                alignas (16) float lanes[4];
                _mm_store_pd (at, position[p]);
                _mm_store_ps (lanes, s);
                for (int lane = 0; lane < 2; ++lane)
                    if (at[lane] >= seamAt[k + lane])
                    {
                        const double d = at[lane] - seamAt[k + lane];
                        const double angle = d * halfPi / crossfade[k + lane];
                        const float t = readAt (x[k + lane], loopStart[k + lane] + d);
                        lanes[lane] = (float) (lanes[lane] * std::cos (angle) + t * std::sin (angle));
                    }
                s = _mm_load_ps (lanes);
            }

            const __m128 voiced = _mm_mul_ps (s, velocity[p]);
            total = _mm_add_ss (total, voiced);
            total = _mm_add_ss (total, _mm_shuffle_ps (voiced, voiced, 1));
            if (j == frames - 1)
            {
                out[k] = _mm_cvtss_f32 (voiced);
                out[k + 1] = _mm_cvtss_f32 (_mm_shuffle_ps (voiced, voiced, 1));
            }

            position[p] = _mm_add_pd (position[p], modulated ? _mm_mul_pd (advance[p], modulation) : advance[p]);
            if (_mm_movemask_pd (_mm_cmpge_pd (position[p], loopEnd[p])) != 0)
            {
                alignas (16) double at[2];
                _mm_store_pd (at, position[p]);
                for (int lane = 0; lane < 2; ++lane)
                    if (at[lane] >= endAt[k + lane])
                    {
                        at[lane] = std::fmod (at[lane] - endAt[k + lane], wrapLength[k + lane]) + wrapStart[k + lane];
                        if (! (at[lane] < endAt[k + lane]))
                            at[lane] = wrapStart[k + lane];
                    }
                position[p] = _mm_load_pd (at);
            }
        }
        sum[j] = _mm_cvtss_f32 (total);
    }

    for (int p = 0; p < P; ++p)
    {
        alignas (16) double at[2];
        _mm_store_pd (at, position[p]);
        group[2 * p]->position = at[0];
        group[2 * p + 1]->position = at[1];
    }
    for (int k = 0; k < N; ++k)
        group[k]->lastOutput = out[k];
}

// One voice over a run of frames, adding its output to sum[]. The voices are independent of each
// other within a span, so running them one after another (in index order) gives every frame the
// same sum, added in the same order, as stepping all voices frame by frame.
void BirdsProcessor::renderVoice (Voice& voice, const double* pitchModulation, float* sum, int frames) noexcept
{
    const float* x = voice.recording->audio.getReadPointer (0);
    const double bend = pitchBend[(size_t) (voice.channel - 1)];
    const int loopStart = voice.loopStart;
    const int loopEnd = voice.loopEnd;
    const int crossfade = voice.crossfade;
    const double seam = (double) (loopEnd - crossfade);
    const double wrapLength = (double) (loopEnd - (loopStart + crossfade));
    const double wrapStart = (double) (loopStart + crossfade);
    const double rateScale = voice.rateScale;
    const double targetRate = voice.targetRate;
    const double glide = glideCoefficient;
    const float step = attackStep;
    const float releaseStep = voice.releaseStep;
    const float velocity = voice.velocity;

    double position = voice.position;
    double rate = voice.rate;
    float level = voice.level;
    float out = voice.lastOutput;

    for (int j = 0; j < frames; ++j)
    {
        if (releaseStep > 0.0f && releaseStep >= level)
        {
            resetVoice (voice);
            return;
        }

        float s = readAt (x, position);
        if (crossfade > 0 && position >= seam)
        {
            const double d = position - seam;
            const double a = d * halfPi / crossfade;
            const float t = readAt (x, loopStart + d);
            s = (float) (s * std::cos (a) + t * std::sin (a));
        }

        if (releaseStep > 0.0f)
            level = level - releaseStep;
        else
            level = std::min (level + step, 1.0f);

        out = s * level * velocity;
        sum[j] = sum[j] + out;

        rate = rate + (targetRate - rate) * glide;
        position = position + rate * rateScale * bend * pitchModulation[j];
        if (position >= loopEnd)
        {
            position = std::fmod (position - loopEnd, wrapLength) + wrapStart;
            if (! (position < loopEnd)) // rounding could land exactly on the end frame
                position = wrapStart;
        }
    }

    voice.position = position;
    voice.rate = rate;
    voice.level = level;
    voice.lastOutput = out;
}
