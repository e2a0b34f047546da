#include "engine/voices/VoicePool.h"

#include "engine/vectors/SteadyVoices.h"

#include <algorithm>
#include <cmath>

namespace birdsEngine
{
namespace
{
constexpr double stealSeconds = 0.00045; // time constant of a stolen voice's residual
constexpr int unisonNote = 60;           // plays the recording at its own pitch
} // namespace

namespace
{
void takeLoop (Voice& voice) noexcept
{
    const auto& loop = voice.recording->loop;
    voice.loopStart = loop.start;
    voice.loopEnd = loop.end;
    voice.crossfade = loop.crossfade;
}
} // namespace

VoicePool::VoicePool (std::shared_ptr<const BirdBank> sharedBank) : bank (std::move (sharedBank))
{
    pitchBends.fill (1.0);
}

void VoicePool::prepare (double sampleRate) noexcept
{
    rate = sampleRate;
    stealDecay = (float) std::exp (-1.0 / std::max (sampleRate * stealSeconds, 1.0));
}

void VoicePool::setControls (float glideSeconds, float attackSeconds) noexcept
{
    const double glide = glideSeconds;
    glideCoefficient = glide > 0.0 ? 1.0 - std::exp (-1.0 / (glide * rate)) : 1.0;
    attackStep = (float) (1.0 / std::max ((double) attackSeconds * rate, 1.0));
}

void VoicePool::reset() noexcept
{
    for (auto& voice : pool)
        silence (voice);
    pitchBends.fill (1.0);
    residual = 0.0f;
}

bool VoicePool::startNote (const juce::MidiMessage& message, int species, bool fromEditor, bool glide) noexcept
{
    const auto* recording = bank->at (species);
    if (recording == nullptr)
        return false;
    const bool ready = recording->isReady();
    if (! ready)
        bank->prioritise (species);

    const int channel = message.getChannel();
    const double target = std::exp2 ((message.getNoteNumber() - unisonNote) / 12.0);

    // The newest voice on this channel, held or releasing, is where a glide starts from.
    double glideStart = target;
    std::uint64_t newest = 0;
    bool found = false;
    for (const auto& voice : pool)
        if (voice.recording != nullptr && voice.channel == channel && (! found || voice.serial > newest))
        {
            found = true;
            newest = voice.serial;
            glideStart = voice.rate;
        }

    Voice* chosen = nullptr;
    for (auto& voice : pool)
        if (voice.recording == nullptr)
        {
            chosen = &voice;
            break;
        }
    if (chosen == nullptr)
    {
        chosen = &pool[0];
        for (auto& voice : pool)
            if (voice.serial < chosen->serial)
                chosen = &voice;
        // The stolen voice's last sample decays away instead of stopping with a click.
        residual += chosen->lastOutput;
    }

    auto& voice = *chosen;
    silence (voice);
    voice.recording = recording;
    voice.waiting = ! ready;
    if (ready)
        takeLoop (voice);
    voice.channel = channel;
    voice.note = message.getNoteNumber();
    voice.rateScale = recording->sampleRate / rate;
    voice.targetRate = target;
    voice.rate = glide ? glideStart : target;
    voice.velocity = message.getFloatVelocity();
    voice.held = true;
    voice.fromEditor = fromEditor;
    voice.serial = ++voiceSerial;
    ++started;
    return true;
}

void VoicePool::release (Voice& voice, float releaseSeconds) noexcept
{
    voice.held = false;
    if (voice.releaseStep == 0.0f)
        voice.releaseStep = (float) (std::max (0.001f, voice.level) / std::max ((double) releaseSeconds * rate, 1.0));
}

float VoicePool::nextSample (double pitchModulation) noexcept
{
    float sum = residual;
    residual *= stealDecay;
    for (auto& voice : pool)
        if (voice.recording != nullptr && ! waits (voice))
            renderVoice (voice, &pitchModulation, &sum, 1);
    return sum;
}

void VoicePool::renderVoices (const double* pitchModulation, float* sum, int frames) noexcept
{
    for (int j = 0; j < frames; ++j)
    {
        sum[j] = residual;
        residual *= stealDecay;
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
        renderSteadyVoices (steady, waiting, pitchBends.data(), pitchModulation, modulated, sum, frames, kernels);
        waiting = 0;
    };
    for (auto& voice : pool)
    {
        if (voice.recording == nullptr || waits (voice))
            continue;
        if (isSteady (voice, glideCoefficient))
        {
            steady[waiting++] = &voice;
            continue;
        }
        flush();
        renderVoice (voice, pitchModulation, sum, frames);
    }
    flush();
}

// One voice over a run of frames, adding its output to sum[]. The voices are independent of each
// other within a span, so running them one after another (in index order) gives every frame the
// same sum, added in the same order, as stepping all voices frame by frame.
void VoicePool::renderVoice (Voice& voice, const double* pitchModulation, float* sum, int frames) noexcept
{
    const float* x = voice.recording->audio.getReadPointer (0);
    const double bend = pitchBends[(size_t) (voice.channel - 1)];
    const int loopStart = voice.loopStart;
    const int crossfade = voice.crossfade;
    const double loopEnd = (double) voice.loopEnd;
    const double seam = (double) (voice.loopEnd - crossfade);
    const double wrapLength = (double) (voice.loopEnd - (loopStart + crossfade));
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
            silence (voice);
            return;
        }

        float s = readAt (x, position);
        if (crossfade > 0 && position >= seam)
            s = crossfaded (x, s, position, seam, loopStart, crossfade);

        if (releaseStep > 0.0f)
            level = level - releaseStep;
        else
            level = std::min (level + step, 1.0f);

        out = s * level * velocity;
        sum[j] = sum[j] + out;

        rate = rate + (targetRate - rate) * glide;
        position = position + rate * rateScale * bend * pitchModulation[j];
        if (position >= loopEnd)
            position = wrapped (position, loopEnd, wrapLength, wrapStart);
    }

    voice.position = position;
    voice.rate = rate;
    voice.level = level;
    voice.lastOutput = out;
}

bool VoicePool::waits (Voice& voice) noexcept
{
    if (! voice.waiting)
        return false;
    if (voice.releaseStep > 0.0f)
    {
        silence (voice);
        return true;
    }
    if (! voice.recording->isReady())
        return true;
    voice.waiting = false;
    takeLoop (voice);
    return false;
}

float VoicePool::activity() const noexcept
{
    float loudest = 0.0f;
    for (const auto& voice : pool)
        if (voice.recording != nullptr && ! voice.waiting)
            loudest = std::max (loudest, voice.releaseStep > 0.0f ? voice.level : 1.0f);
    return loudest;
}

double VoicePool::longestRelease() const noexcept
{
    double frames = 0.0;
    for (const auto& voice : pool)
        if (voice.recording != nullptr && voice.releaseStep > 0.0f)
            frames = std::max (frames, (double) voice.level / (double) voice.releaseStep);
    return frames / rate;
}
} // namespace birdsEngine
