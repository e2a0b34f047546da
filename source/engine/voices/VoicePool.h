#pragma once

#include "bank/BirdBank.h"
#include "engine/vectors/SteadyVoices.h"
#include "engine/voices/Loop.h"
#include "engine/voices/Voice.h"

#include <array>
#include <memory>
#include <vector>

namespace birdsEngine
{
// The twelve voices over the bank's recordings: note starts with glide and stealing, releases, the
// per-channel pitch bend, and the voice sum frame by frame (nextSample) or a span at a time
// (renderVoices, which takes the steady voices side by side). Both forms give the same sums.
class VoicePool
{
public:
    static constexpr int voiceCount = 12;
    static constexpr int channelCount = 16;

    // Analyses the loop of every recording of the bank.
    explicit VoicePool (std::shared_ptr<const BirdBank> bank);

    void prepare (double sampleRate) noexcept;
    // Attack and glide times in seconds, as the controls now have them.
    void setControls (float glideSeconds, float attackSeconds) noexcept;
    // Every voice idle, every bend centred, no residual.
    void reset() noexcept;

    // Starts a voice for a note-on, stealing the oldest when none is free; false (nothing started)
    // when the species names no recording. `glide` says whether it glides from the channel's last note.
    bool startNote (const juce::MidiMessage& message, int species, bool fromEditor, bool glide) noexcept;
    // Ends a voice's note: its level falls to zero in the release time from where it is.
    void release (Voice& voice, float releaseSeconds) noexcept;
    // Ends a voice at once, without a release.
    static void silence (Voice& voice) noexcept { voice = Voice {}; }

    void setPitchBend (int channel, double ratio) noexcept { pitchBends[(size_t) channel - 1] = ratio; }
    double pitchBend (int channel) const noexcept { return pitchBends[(size_t) channel - 1]; }

    // The sum of every voice for one frame, each advanced by one frame.
    float nextSample (double pitchModulation) noexcept;
    // The same for `frames` frames at once, into sum[].
    void renderVoices (const double* pitchModulation, float* sum, int frames) noexcept;

    // 0 when no voice sounds, else the loudest: 1 for a held or sustained voice, the level of a releasing one.
    float activity() const noexcept;
    // Seconds until the last releasing voice falls silent; 0 when none is releasing.
    double longestRelease() const noexcept;

    std::array<Voice, voiceCount>& voices() noexcept { return pool; }
    const std::array<Voice, voiceCount>& voices() const noexcept { return pool; }
    const std::vector<Loop>& loops() const noexcept { return loopTable; }
    std::uint64_t notesStarted() const noexcept { return started; }
    float stealResidual() const noexcept { return residual; }
    double sampleRate() const noexcept { return rate; }

    // The steady-voice kernels renderVoices runs: the widest this processor has.
    const SteadyKernels kernels = fastestSteadyKernels();

private:
    void renderVoice (Voice& voice, const double* pitchModulation, float* sum, int frames) noexcept;

    std::shared_ptr<const BirdBank> bank;
    std::vector<Loop> loopTable; // one per recording, in bank order
    std::array<Voice, voiceCount> pool {};
    std::array<double, channelCount> pitchBends {};
    double rate = 44100.0;
    double glideCoefficient = 1.0; // per-frame share of the way to the target pitch
    float attackStep = 1.0f;       // level added per frame while attacking
    float residual = 0.0f;         // what stolen voices were playing, decaying away
    float stealDecay = 0.0f;
    std::uint64_t voiceSerial = 0;
    std::uint64_t started = 0;
};
} // namespace birdsEngine
