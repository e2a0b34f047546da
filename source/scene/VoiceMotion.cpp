#include "scene/VoiceMotion.h"

#include <algorithm>
#include <cmath>

namespace birds3d
{

namespace
{

constexpr float longestStep = 0.1f; // seconds; longer gaps (a stalled timer) are not caught up
constexpr float noteHold = 0.085f;  // a new note drives the bird to full activity this long
constexpr float riseTime = 0.035f;
constexpr float fallTime = 0.058f;
constexpr float burstDecayTime = 0.12f;
constexpr float restLevel = 0.006f;

} // namespace

bool VoiceMotion::advance (float dt, float activity, unsigned long count)
{
    const float d = std::clamp (dt, 0.0f, longestStep);

    float holdUsed = hold;
    if (seen && count != lastCount)
    {
        burst = 1.0f;
        holdUsed = noteHold;
    }
    seen = true;
    lastCount = count;

    const float target = holdUsed > 0.0f ? 1.0f : std::clamp (activity, 0.0f, 1.0f);
    hold = std::max (holdUsed - d, 0.0f);

    const float levelBefore = level;
    const float timeConstant = target > level ? riseTime : fallTime;
    level += (1.0f - std::exp (-d / timeConstant)) * (target - level);
    burst *= std::exp (-d / burstDecayTime);

    const bool atRest = target == 0.0f && level < restLevel;
    if (atRest)
    {
        level = 0.0f;
        burst = 0.0f;
        clock = 0.0;
    }
    else
    {
        clock += static_cast<double> (d)
                 * (0.75 + 0.25 * static_cast<double> (level) + 0.35 * static_cast<double> (burst));
    }
    return levelBefore > 0.0f || (! atRest && level > 0.0f);
}

} // namespace birds3d
