#include "engine/effects/OutputChain.h"

#include <cmath>

namespace birdsEngine
{
namespace
{
constexpr double rampSeconds = 0.012; // every control glides over 12 ms
} // namespace

void OutputChain::prepare (double sampleRate)
{
    echo.prepare (sampleRate);
    reverb.prepare (sampleRate);
    vibrato.prepare (sampleRate);
    const int rampFrames = (int) std::floor (sampleRate * rampSeconds);
    gain.setRampFrames (rampFrames);
    tone.setRampFrames (rampFrames);
    drive.setRampFrames (rampFrames);
    echo.setRampFrames (rampFrames);
    formants.setRampFrames (rampFrames);
    vibrato.setRampFrames (rampFrames);
}

void OutputChain::reset() noexcept
{
    echo.reset();
    reverb.reset();
    vibrato.reset();
    tone.reset();
    formants.reset();
}

void OutputChain::setControls (const Controls& controls, double sampleRate, bool force) noexcept
{
    auto value = [&] (int row) { return controls.effective (row); };
    gain.setControls (value (ParameterTable::gainRow), force);
    tone.setControls (value (ParameterTable::toneRow), sampleRate, force);
    drive.setControls (value (ParameterTable::driveRow), force);
    echo.setControls (value (ParameterTable::echoRow), value (ParameterTable::feedbackRow),
                      value (ParameterTable::timeRow), sampleRate, force);
    vibrato.setControls (value (ParameterTable::vibratoRow), force);
    formants.setControls (value (ParameterTable::vowelRow), value (ParameterTable::voiceRow), sampleRate, force);
    reverb.setSpace (value (ParameterTable::spaceRow));
}

bool OutputChain::held() const noexcept
{
    return formants.settled() && tone.settled() && drive.settled() && echo.settled();
}

void OutputChain::renderChunk (float* sum, float* left, float* right, int n) noexcept
{
    if (held())
    {
        const bool driven = drive.held() > 0.0f;
        if (right != nullptr)
            driven ? renderHeld<true, true> (sum, left, right, n) : renderHeld<false, true> (sum, left, right, n);
        else
            driven ? renderHeld<true, false> (sum, left, nullptr, n) : renderHeld<false, false> (sum, left, nullptr, n);
        return;
    }

    // The stages run as passes over the chunk: each ramp still advances once per frame in order,
    // and no stage feeds an earlier one, so the result is that of a single pass.
    formants.process (sum, n);
    tone.process (sum, n);
    drive.process (sum, n);
    echo.process (sum, left, right, n);
}

// The same stages while their controls hold still: the controls (and the echo's delays) are worked
// out once for the chunk.
template <bool driven, bool stereo> void OutputChain::renderHeld (float* sum, float* left, float* right, int n) noexcept
{
    const auto gains = formants.held();
    const auto toneHeld = tone.hold();
    const float t = toneHeld.coefficient;
    const float d = drive.held();
    const auto echoHeld = echo.hold();
    const float e = echoHeld.level;
    const float fb = echoHeld.feedback;
    const auto delayLeft = echoHeld.left;
    const auto delayRight = echoHeld.right;

    auto state = formants.memory();
    float toneState = toneHeld.state;
    auto line = echo.open();

    auto filter = [&] (float x) { return ToneFilter::step (toneState, t, FormantFilter::step (state, gains, x)); };
    auto out = [&] (int j, float w) {
        PingPongEcho::mix<stereo> (PingPongEcho::step (line, delayLeft, delayRight, fb, e, w), e, w, left, right, j);
    };

    // The filters' recurrences leave room for the echo to overlap with them; the saturation is
    // heavier and runs best on its own.
    if (driven)
    {
        for (int j = 0; j < n; ++j)
            sum[j] = filter (sum[j]);
        Drive::process (sum, n, d);
        for (int j = 0; j < n; ++j)
            out (j, sum[j]);
    }
    else
    {
        for (int j = 0; j < n; ++j)
            out (j, filter (sum[j]));
    }

    formants.keep (state);
    tone.keep ({ t, toneState });
    echo.store (line);
}
} // namespace birdsEngine
