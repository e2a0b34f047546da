#pragma once

// The pitch of a rendered voice, for tests that check where a note sounds.

#include <algorithm>
#include <cmath>
#include <vector>

namespace birdstest
{
// Median fundamental over the voiced 40 ms windows, by normalised autocorrelation.
inline double medianPitch (const std::vector<float>& x, double rate)
{
    const int window = (int) (0.040 * rate), hop = (int) (0.010 * rate);
    const int shortest = (int) (rate / 2000.0), longest = (int) (rate / 80.0);
    float loudest = 0.0f;
    for (auto s : x)
        loudest = std::max (loudest, std::abs (s));
    std::vector<double> pitches;
    for (int start = 0; start + window + longest < (int) x.size(); start += hop)
    {
        double energy = 0.0;
        for (int i = 0; i < window; ++i)
            energy += (double) x[(size_t) (start + i)] * x[(size_t) (start + i)];
        if (std::sqrt (energy / window) < loudest * 0.1)
            continue;
        int bestLag = 0;
        double best = 0.0;
        for (int lag = shortest; lag <= longest; ++lag)
        {
            double sum = 0.0, lagged = 0.0;
            for (int i = 0; i < window; ++i)
            {
                sum += (double) x[(size_t) (start + i)] * x[(size_t) (start + i + lag)];
                lagged += (double) x[(size_t) (start + i + lag)] * x[(size_t) (start + i + lag)];
            }
            const double r = sum / std::sqrt (energy * lagged + 1e-20);
            // The first strong peak is the period; later ones are its multiples.
            if (r > best + 1e-9)
            {
                best = r;
                bestLag = lag;
            }
        }
        if (best > 0.8)
            pitches.push_back (rate / bestLag);
    }
    if (pitches.empty())
        return 0.0;
    std::sort (pitches.begin(), pitches.end());
    return pitches[pitches.size() / 2];
}
} // namespace birdstest
