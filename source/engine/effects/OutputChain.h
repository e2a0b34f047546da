#pragma once

#include "engine/Controls.h"
#include "engine/effects/Drive.h"
#include "engine/effects/FormantFilter.h"
#include "engine/effects/OutputGain.h"
#include "engine/effects/PingPongEcho.h"
#include "engine/effects/ReverbStage.h"
#include "engine/effects/ToneFilter.h"
#include "engine/effects/Vibrato.h"

namespace birdsEngine
{
// The fixed chain around the voice sum: the vibrato (handed to the voices as pitch ratios), then the
// formant filter, tone, drive and ping-pong echo chunk by chunk, then the reverb and the soft-limited
// gain over the whole span. Every control glides over 12 ms.
class OutputChain
{
public:
    static constexpr int chunkFrames = Vibrato::maximumFrames;

    // Everything that depends on the rate; the running state is left to reset.
    void prepare (double sampleRate);
    // Silences the running state: the echo line, the reverb's tail, the filters' memories, the
    // vibrato's phase. The controls keep their values.
    void reset() noexcept;
    // Maps the effective control values to every stage; forced, each control jumps to its value.
    void setControls (const Controls& controls, double sampleRate, bool force) noexcept;
    bool isPrepared() const noexcept { return echo.isPrepared(); }

    // The pitch ratios of the next n frames (at most chunkFrames).
    void vibratoRatios (double* modulation, int n) noexcept { vibrato.ratios (modulation, n); }
    // From the formants to the echo over n frames of the voice sum (used as scratch) into the
    // output; right null means mono.
    void renderChunk (float* sum, float* left, float* right, int n) noexcept;
    // The reverb and the gain over a span's output.
    void finishSpan (float* left, float* right, int frames) noexcept
    {
        reverb.process (left, right, frames);
        gain.process (left, right, frames);
    }

    Vibrato vibrato;
    FormantFilter formants;
    ToneFilter tone;
    Drive drive;
    PingPongEcho echo;
    ReverbStage reverb;
    OutputGain gain;

private:
    // Whether every ramp from the formants to the echo has arrived, so that each holds its value.
    bool held() const noexcept;
    template <bool driven, bool stereo> void renderHeld (float* sum, float* left, float* right, int n) noexcept;
};
} // namespace birdsEngine
