#pragma once

#include "bank/RecordingLoop.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// Whether a recording's audio and loop are complete. The decoding thread writes them, then publishes
// with release order; a reader that sees the flag set (acquire order) sees all of them. It is set
// once and never cleared, so the audio thread may look at it any time without a lock.
class RecordingReadiness
{
public:
    RecordingReadiness() = default;
    // Copied only while a bank is being built, before any other thread sees it.
    RecordingReadiness (const RecordingReadiness& other) noexcept : ready (other.isReady()) {}
    RecordingReadiness& operator= (const RecordingReadiness& other) noexcept
    {
        ready.store (other.isReady(), std::memory_order_relaxed);
        return *this;
    }

    bool isReady() const noexcept { return ready.load (std::memory_order_acquire); }
    void publish() noexcept { ready.store (true, std::memory_order_release); }

private:
    std::atomic<bool> ready { false };
};

// One recording of the bank: identity, texts for the editor and the decoded mono audio. The texts
// and the sample rate are there from the moment the bank is opened; `audio` and `loop` only once
// `readiness` says so.
struct BirdRecording
{
    juce::String id;
    juce::String name;
    juce::String scientific;
    juce::String credit;
    juce::AudioBuffer<float> audio; // exactly one channel
    double sampleRate = 0.0;
    RecordingLoop loop;
    RecordingReadiness readiness;

    bool isReady() const noexcept { return readiness.isReady(); }
};
