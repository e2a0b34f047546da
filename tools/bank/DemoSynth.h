#pragma once

// The synthesiser behind the demo voices: a phrase is a list of timed elements (whistles, slurs,
// buzzes, harsh calls, knocks), each rendered additively with optional band noise, roughness,
// tremolo, vibrato and a resonance, then mixed, cleaned up at both ends and peak-normalised.
// Everything is deterministic: the noise comes from a seeded generator, never from the clock.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace demo
{
// splitmix64: small, fast and the same sequence on every platform.
class Random
{
public:
    explicit Random (std::uint64_t seed) : state (seed) {}

    std::uint64_t next() noexcept
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double uniform() noexcept { return (double) (next() >> 11) * (1.0 / 9007199254740992.0); }

    // Uniform in [-1, 1).
    double bipolar() noexcept { return uniform() * 2.0 - 1.0; }

    // Uniform in [low, high).
    double between (double low, double high) noexcept { return low + (high - low) * uniform(); }

private:
    std::uint64_t state;
};

// One point of a pitch contour: position within the element (0 to 1) and frequency in Hz.
struct Point
{
    double at;
    double hz;
};

// One sounding element of a phrase. The setters return the element so a recipe reads as one line.
struct Element
{
    double start = 0.0;  // seconds from the beginning of the recording
    double length = 0.1; // seconds
    std::vector<Point> pitch;
    std::vector<float> harmonics { 1.0f }; // relative amplitudes of partials 1, 2, 3, ...
    float gain = 1.0f;
    double attack = 0.008;                        // seconds of raised-cosine rise
    double release = 0.02;                        // seconds of raised-cosine fall
    double vibratoRate = 0.0, vibratoDepth = 0.0; // Hz, semitones
    double tremoloRate = 0.0, tremoloDepth = 0.0; // Hz, 0 to 1 (1: the sound stops between pulses)
    float noise = 0.0f;                           // share of band noise centred on the fundamental (breath, hiss, rasp)
    float rough = 0.0f;                           // irregularity of pitch and amplitude (harsh, hoarse voices)
    double formantHz = 0.0, formantMix = 0.0, formantQ = 3.0; // a resonance (nasal, metallic voices)
    bool knock = false;                                       // a percussive strike (drumming) instead of a voice

    Element& harm (std::initializer_list<float> amplitudes)
    {
        harmonics = amplitudes;
        return *this;
    }
    // Rich spectra: n partials falling as 1 / k^slope.
    Element& rich (int partials, float slope);
    Element& amp (float value)
    {
        gain = value;
        return *this;
    }
    Element& env (double rise, double fall)
    {
        attack = rise;
        release = fall;
        return *this;
    }
    Element& vib (double rate, double semitones)
    {
        vibratoRate = rate;
        vibratoDepth = semitones;
        return *this;
    }
    Element& trem (double rate, double depth)
    {
        tremoloRate = rate;
        tremoloDepth = depth;
        return *this;
    }
    Element& breath (float amount)
    {
        noise = amount;
        return *this;
    }
    Element& harsh (float amount)
    {
        rough = amount;
        return *this;
    }
    Element& formant (double hz, double mix, double q = 3.0)
    {
        formantHz = hz;
        formantMix = mix;
        formantQ = q;
        return *this;
    }
};

class Phrase
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr double shortest = 1.5; // seconds
    static constexpr double longest = 6.0;  // seconds
    static constexpr double tail = 0.12;    // seconds kept after the last element
    static constexpr double fadeIn = 0.004, fadeOut = 0.03;
    static constexpr float peak = 0.7079458f; // -3 dBFS

    explicit Phrase (std::uint64_t seed) : random (seed), seed (seed) {}

    // A voiced element following the given contour (log-frequency interpolation between points).
    Element& tone (double start, double length, std::initializer_list<Point> contour);
    // A voiced element gliding from one frequency to another.
    Element& tone (double start, double length, double fromHz, double toHz);
    // A percussive strike with a wooden body resonating at `hz`.
    Element& knock (double start, double hz, float gain = 1.0f);

    // The recipe's own randomness (variations in a series), separate from the noise of rendering.
    Random random;

    // Seconds from the start to the end of the last element.
    double contentEnd() const;

    // The finished recording at `sampleRate`: 1.5 to 6 seconds, clean ends, peak at -3 dBFS.
    std::vector<float> render() const;

    const std::vector<Element>& elements() const noexcept { return parts; }

private:
    std::vector<Element> parts;
    std::uint64_t seed;
};
} // namespace demo
