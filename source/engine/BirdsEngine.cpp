#include "engine/BirdsEngine.h"

#include "engine/notes/EventMerge.h"

#include <cmath>

using namespace birdsEngine;

namespace
{
constexpr double lowestRate = 1.0;
constexpr double highestRate = 384000.0;
constexpr double fallbackRate = 44100.0;

std::shared_ptr<const BirdBank> orEmpty (std::shared_ptr<const BirdBank> bank)
{
    return bank != nullptr ? std::move (bank) : std::make_shared<const BirdBank> (juce::File());
}
} // namespace

BirdsEngine::BirdsEngine (std::shared_ptr<const BirdBank> bank) : voices (orEmpty (std::move (bank)))
{
    for (auto& held : heldControllers)
        held.store (-1.0f);
}

void BirdsEngine::prepare (double sampleRate, const ParameterValues& values)
{
    double fs = std::isfinite (sampleRate) ? sampleRate : fallbackRate;
    fs = juce::jlimit (lowestRate, highestRate, fs);
    rate = fs;
    voices.prepare (fs);
    chain.prepare (fs);
    reset();
    readParameters (values, true);
}

void BirdsEngine::reset() noexcept
{
    voices.reset();
    router.reset();
    queue.clear();
    controls.clearControllers();
    chain.reset();
    lastActivity = 0.0f;
    publishTail();
}

void BirdsEngine::publishTail() noexcept
{
    releasingSeconds.store (voices.longestRelease(), std::memory_order_relaxed);
    echoController.store (controls.controller (echoRow), std::memory_order_relaxed);
}

void BirdsEngine::readParameters (const ParameterValues& values, bool force) noexcept
{
    if (controls.read (values, force))
        setControls (force);
}

void BirdsEngine::setControls (bool force) noexcept
{
    chain.setControls (controls, rate, force);
    voices.setControls (controls.effective (glideRow), controls.effective (attackRow));
}

void BirdsEngine::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                           const ParameterValues& values) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();

    const int frames = buffer.getNumSamples();
    if (frames == 0 || buffer.getNumChannels() == 0 || ! isPrepared())
        return; // not prepared: the editor's notes wait for the first real block

    readParameters (values, false);
    const int species = speciesIndex (values.species); // every note-on of the block plays it

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getNumChannels() >= 2 ? buffer.getWritePointer (1) : nullptr;

    auto editorEvents = queue.take (frames);
    if (queue.takeOverflow())
    {
        router.endEditorNotes();
        editorEvents.drop();
    }

    mergeEvents (
        midi, editorEvents, frames,
        [&] (int from, int to) { renderSpan (left + from, right != nullptr ? right + from : nullptr, to - from); },
        [&] (const juce::MidiMessage& message, bool fromEditor) { midiEvent (message, species, fromEditor); });

    lastActivity = voices.activity();
    publishTail();
    for (int row = 0; row < parameterCount; ++row)
        heldControllers[(size_t) row].store (controls.controller (row), std::memory_order_relaxed);
    midi.clear();
    queue.finish (editorEvents);
}

void BirdsEngine::midiEvent (const juce::MidiMessage& message, int species, bool fromEditor) noexcept
{
    if (router.midiEvent (message, species, fromEditor))
        setControls (false);
}

void BirdsEngine::renderSpan (float* left, float* right, int frames) noexcept
{
    constexpr int chunk = OutputChain::chunkFrames;
    double modulation[chunk];
    float sum[chunk];
    for (int done = 0; done < frames; done += chunk)
    {
        const int n = std::min (chunk, frames - done);
        // The vibrato does not depend on the voices, so a whole chunk of it is worked out first.
        chain.vibratoRatios (modulation, n);
        voices.renderVoices (modulation, sum, n);
        chain.renderChunk (sum, left + done, right != nullptr ? right + done : nullptr, n);
    }
    chain.finishSpan (left, right, frames);
}

double BirdsEngine::tailSeconds (const ParameterValues& values) const noexcept
{
    auto raw = [&] (int row) { return (double) values.rows[(size_t) row]; };

    double tail = std::max (raw (releaseRow), releasingSeconds.load (std::memory_order_relaxed)) + 0.005;
    const double echo = std::max ((double) echoController.load (std::memory_order_relaxed), raw (echoRow));
    if (echo > 0.00001)
    {
        // Repeats until the level 0.72 x echo^2 x feedback^n (send, return, n passes) falls under this.
        constexpr double audibleFloor = 0.000032;
        const double feedback = raw (feedbackRow);
        double repeats = 1.0;
        if (feedback > 0.0)
            repeats = std::max (std::ceil (std::log (audibleFloor / std::max (0.72 * echo * echo, audibleFloor))
                                           / std::log (feedback)),
                                0.0)
                      + 1.0;
        tail += (raw (timeRow) * PingPongEcho::rightRatio + PingPongEcho::rightLag) * repeats + 0.012;
    }
    if (raw (spaceRow) > 0.0)
        tail += 4.0;
    return tail;
}
