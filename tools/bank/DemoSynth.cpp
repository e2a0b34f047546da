#include "DemoSynth.h"

#include <algorithm>
#include <cmath>

namespace demo
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;
constexpr double nyquistShare = 0.45;     // partials above this share of the rate are left out
constexpr double jitterCutoff = 60.0;     // Hz: how fast a rough voice wavers in pitch
constexpr double shimmerCutoff = 180.0;   // Hz: how fast it rasps in amplitude
constexpr double jitterSemitones = 1.2;   // pitch wander of a fully rough voice
constexpr double noiseQ = 1.6;            // width of the band noise around the fundamental
constexpr double skirtLift = 1.3;         // the second band-pass narrows the band; this restores its level
constexpr double knockLength = 0.035;     // seconds
constexpr double knockBodyDecay = 0.0045; // seconds
constexpr double knockClickDecay = 0.0007;
constexpr double dcPole = 0.9975;          // about 19 Hz at 48 kHz
constexpr double overtoneRolloff = 7000.0; // Hz: overtones above this fade, as a bird's vocal tract damps them

// Topology-preserving state-variable band-pass, normalised to unity gain at its centre.
struct BandPass
{
    double s1 = 0.0, s2 = 0.0;

    double process (double x, double hz, double q, double rate)
    {
        const double fc = std::clamp (hz, 40.0, rate * nyquistShare);
        const double g = std::tan (pi * fc / rate);
        const double k = 1.0 / q;
        const double hp = (x - (k + g) * s1 - s2) / (1.0 + g * (g + k));
        const double bp = g * hp + s1;
        s1 = g * hp + bp;
        const double lp = g * bp + s2;
        s2 = g * bp + lp;
        return bp * k;
    }
};

// Loudness compensation for band-limited noise: white noise through a band of fc / q Hz keeps
// only that share of its power, so the band is lifted back to about the level of a tone.
double noiseLift (double hz, double q, double rate)
{
    const double band = std::max (hz, 40.0) / q;
    return std::sqrt (rate / (pi * band)) * 0.9;
}

double contourAt (const std::vector<Point>& points, double u)
{
    if (points.empty())
        return 1000.0;
    if (u <= points.front().at)
        return points.front().hz;
    for (size_t i = 1; i < points.size(); ++i)
    {
        const auto& a = points[i - 1];
        const auto& b = points[i];
        if (u <= b.at)
        {
            const double span = b.at - a.at;
            const double w = span > 0.0 ? (u - a.at) / span : 1.0;
            return a.hz * std::pow (b.hz / a.hz, w);
        }
    }
    return points.back().hz;
}

// Raised-cosine rise and fall at the element's two ends.
double envelopeAt (int i, int count, int rise, int fall)
{
    double level = 1.0;
    if (rise > 0 && i < rise)
        level *= 0.5 - 0.5 * std::cos (pi * (i + 0.5) / rise);
    const int fromEnd = count - 1 - i;
    if (fall > 0 && fromEnd < fall)
        level *= 0.5 - 0.5 * std::cos (pi * (fromEnd + 0.5) / fall);
    return level;
}

void renderKnock (const Element& e, Random& noise, std::vector<float>& out, double rate)
{
    const int first = (int) std::lround (e.start * rate);
    const int count = (int) std::lround (knockLength * rate);
    const double hz = e.pitch.empty() ? 1200.0 : e.pitch.front().hz;
    for (int i = 0; i < count && first + i < (int) out.size(); ++i)
    {
        const double t = i / rate;
        const double body = std::exp (-t / knockBodyDecay)
                            * (0.7 * std::sin (twoPi * hz * t) + 0.3 * std::sin (twoPi * hz * 2.76 * t));
        const double click = std::exp (-t / knockClickDecay) * noise.bipolar();
        out[(size_t) (first + i)] += (float) (e.gain * (body + 0.6 * click));
    }
}

void renderVoice (const Element& e, Random& noise, std::vector<float>& out, double rate)
{
    const int first = (int) std::lround (e.start * rate);
    const int count = (int) std::lround (e.length * rate);
    if (count < 2)
        return;
    const int rise = (int) std::lround (std::min (e.attack, e.length / 2) * rate);
    const int fall = (int) std::lround (std::min (e.release, e.length / 2) * rate);

    float norm = 0.0f;
    for (auto h : e.harmonics)
        norm += std::abs (h);
    norm = norm > 0.0f ? 1.0f / norm : 1.0f;

    const double jitterCoefficient = 1.0 - std::exp (-twoPi * jitterCutoff / rate);
    const double shimmerCoefficient = 1.0 - std::exp (-twoPi * shimmerCutoff / rate);
    double jitter = 0.0, shimmer = 0.0, phase = 0.0;
    BandPass breathFilter, breathSkirt, formantFilter;

    for (int i = 0; i < count && first + i < (int) out.size(); ++i)
    {
        const double t = i / rate;
        double hz = contourAt (e.pitch, (double) i / (count - 1));
        if (e.vibratoDepth != 0.0)
            hz *= std::pow (2.0, e.vibratoDepth / 12.0 * std::sin (twoPi * e.vibratoRate * t));
        if (e.rough > 0.0f)
        {
            // Low-passed noise, scaled back up so it spans roughly -1 to 1.
            jitter += jitterCoefficient * (noise.bipolar() * 6.0 - jitter);
            shimmer += shimmerCoefficient * (noise.bipolar() * 4.0 - shimmer);
            hz *= std::pow (2.0, e.rough * jitterSemitones / 12.0 * std::clamp (jitter, -1.0, 1.0));
        }

        phase += hz / rate;
        phase -= std::floor (phase);

        // Partials by the Chebyshev recurrence: one sine and one cosine per frame.
        const double theta = twoPi * phase;
        const double s1 = std::sin (theta);
        const double twoCos = 2.0 * std::cos (theta);
        double previous = 0.0, current = s1, voice = 0.0;
        const double limit = rate * nyquistShare;
        for (size_t k = 1; k <= e.harmonics.size(); ++k)
        {
            if (k > 1)
            {
                const double next = twoCos * current - previous;
                previous = current;
                current = next;
            }
            if (hz * (double) k >= limit)
                break;
            const double overtone = k > 1 ? hz * (double) k / overtoneRolloff : 0.0;
            voice += e.harmonics[k - 1] * current / (1.0 + overtone * overtone);
        }
        voice *= norm;

        if (e.noise > 0.0f)
        {
            // Two band-passes in a row keep the breath near the voice instead of hazing the whole spectrum.
            // A resonant voice rasps where it resonates; a plain one breathes around its pitch.
            const double centre = e.formantMix > 0.0 ? std::max (hz, e.formantHz) : hz;
            const double narrow = breathFilter.process (noise.bipolar(), centre, noiseQ, rate);
            const double band = breathSkirt.process (narrow, centre, noiseQ, rate) * noiseLift (centre, noiseQ, rate)
                                * skirtLift;
            voice = voice * (1.0 - e.noise) + band * e.noise;
        }
        if (e.rough > 0.0f)
            voice *= 1.0 + e.rough * 0.8 * std::clamp (shimmer, -1.0, 1.0);
        if (e.formantMix > 0.0)
        {
            const double resonance = formantFilter.process (voice, e.formantHz, e.formantQ, rate);
            voice = voice * (1.0 - e.formantMix) + resonance * e.formantMix * 2.0;
        }

        double level = envelopeAt (i, count, rise, fall);
        if (e.tremoloDepth > 0.0)
            level *= 1.0 - e.tremoloDepth * (0.5 - 0.5 * std::cos (twoPi * e.tremoloRate * t));
        out[(size_t) (first + i)] += (float) (e.gain * level * voice);
    }
}
} // namespace

Element& Element::rich (int partials, float slope)
{
    harmonics.clear();
    for (int k = 1; k <= partials; ++k)
        harmonics.push_back (1.0f / std::pow ((float) k, slope));
    return *this;
}

Element& Phrase::tone (double start, double length, std::initializer_list<Point> contour)
{
    Element e;
    e.start = start;
    e.length = length;
    e.pitch = contour;
    parts.push_back (e);
    return parts.back();
}

Element& Phrase::tone (double start, double length, double fromHz, double toHz)
{
    return tone (start, length, { { 0.0, fromHz }, { 1.0, toHz } });
}

Element& Phrase::knock (double start, double hz, float gain)
{
    Element& e = tone (start, knockLength, hz, hz);
    e.knock = true;
    e.gain = gain;
    return e;
}

double Phrase::contentEnd() const
{
    double end = 0.0;
    for (const auto& e : parts)
        end = std::max (end, e.start + e.length);
    return end;
}

std::vector<float> Phrase::render() const
{
    const double seconds = std::clamp (contentEnd() + tail, shortest, longest);
    std::vector<float> out ((size_t) std::lround (seconds * sampleRate), 0.0f);

    std::uint64_t index = 0;
    for (const auto& e : parts)
    {
        Random noise (seed * 0x2545f4914f6cdd1dull + (++index) * 0x9e3779b97f4a7c15ull);
        if (e.knock)
            renderKnock (e, noise, out, sampleRate);
        else
            renderVoice (e, noise, out, sampleRate);
    }

    // Remove any offset the asymmetric voices leave, so the recording sits on zero.
    double previousIn = 0.0, previousOut = 0.0;
    for (auto& s : out)
    {
        const double y = s - previousIn + dcPole * previousOut;
        previousIn = s;
        previousOut = y;
        s = (float) y;
    }

    const int rise = (int) std::lround (fadeIn * sampleRate);
    const int fall = (int) std::lround (fadeOut * sampleRate);
    const int count = (int) out.size();
    for (int i = 0; i < count; ++i)
        out[(size_t) i] *= (float) envelopeAt (i, count, rise, fall);

    float loudest = 0.0f;
    for (auto s : out)
        loudest = std::max (loudest, std::abs (s));
    if (loudest > 0.0f)
        for (auto& s : out)
            s *= peak / loudest;
    return out;
}
} // namespace demo
