#include "engine/effects/FormantFilter.h"

#include <juce_core/juce_core.h>

namespace birdsEngine
{
void FormantFilter::setControls (double vowel, double voice, double sampleRate, bool force) noexcept
{
    constexpr double pi = juce::MathConstants<double>::pi;
    // Vowel 0 puts the formants at 300 Hz and 2400 Hz, vowel 1 at 1300 Hz and 1100 Hz; the voice
    // scales both by up to 0.75 octave either way.
    const double k = std::exp2 ((voice - 0.5) * 1.5);
    const double f1 = (300.0 + 1000.0 * vowel) * k;
    const double f2 = (2400.0 - 1300.0 * vowel) * k;
    formant1.follow ((float) (2.0 * std::sin (pi * std::min (f1 / sampleRate, 0.16))), force);
    formant2.follow ((float) (2.0 * std::sin (pi * std::min (f2 / sampleRate, 0.18))), force);
    // Not heard at all at the neutral vowel (0.45) and voice (0.5).
    colour.follow ((float) std::min (1.0, 2.0 * std::max (std::abs (vowel - 0.45), std::abs (voice - 0.5))), force);
}

void FormantFilter::process (float* x, int n) noexcept
{
    // In locals: the signal could alias the members, which would then be kept in memory.
    auto s = state;
    auto g1 = formant1, g2 = formant2, c = colour;
    for (int j = 0; j < n; ++j)
        x[j] = step (s, { g1.next(), g2.next(), c.next() }, x[j]);
    state = s;
    formant1 = g1;
    formant2 = g2;
    colour = c;
}
} // namespace birdsEngine
