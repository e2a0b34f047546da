#pragma once

#include "bank/BirdBank.h"
#include "engine/Controls.h"
#include "engine/ParameterTable.h"
#include "engine/effects/OutputChain.h"
#include "engine/notes/EditorQueue.h"
#include "engine/notes/NoteRouter.h"
#include "engine/voices/VoicePool.h"

#include <array>
#include <atomic>
#include <memory>

// The instrument's sound, apart from any plug-in hosting: twelve voices over the recording bank,
// played by host and editor notes, through the fixed effect chain. The plug-in shell, the tests,
// the benchmarks and the tools all drive it the same way: prepare, then process block after block.
//
// Threads: everything here belongs to the audio thread (or to whoever prepares and resets while it
// is stopped), except getEditorQueue().push, which the message thread calls at any time,
// getNoteRouter().hostHolds, getControllerMap() (learning, forgetting, reading the assignments) and
// heldController, which it may use at any time, and tailSeconds, which a host asks from any thread at
// any time: it reads only the atomics the audio thread publishes after each block.
class BirdsEngine : public birdsEngine::ParameterTable
{
public:
    using Voice = birdsEngine::Voice;
    using Loop = RecordingLoop;
    using GuiEvent = birdsEngine::GuiEvent;
    using ParameterValues = birdsEngine::ParameterValues;

    static constexpr int voiceCount = birdsEngine::VoicePool::voiceCount;
    static constexpr int channelCount = birdsEngine::NoteRouter::channelCount;
    static constexpr int noteCount = birdsEngine::NoteRouter::noteCount;
    static constexpr int queueSize = birdsEngine::EditorQueue::size;

    // Plays the given bank; a null bank plays as an empty one.
    explicit BirdsEngine (std::shared_ptr<const BirdBank> bank);

    // Sets up everything that depends on the rate (a rate that is not a finite number plays at
    // 44100 Hz; any other is held to 1 to 384000 Hz), resets, and takes the parameters as they are.
    void prepare (double sampleRate, const ParameterValues& values);
    // Silences and resets all running state: voices, notes, pedals, bends, controllers, the editor
    // queue, the echo, the reverb. The controls keep their values.
    void reset() noexcept;

    // One block: reads the parameters, merges the MIDI with the editor's queued notes at their
    // frames and renders the stretches between them; then clears the MIDI. Before prepare it leaves
    // a silent buffer and touches nothing else.
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, const ParameterValues& values) noexcept;

    // Applies one MIDI message with the given species to the notes and controls.
    void midiEvent (const juce::MidiMessage& message, int species, bool fromEditor) noexcept;
    // Renders `frames` frames as things stand; right null means mono.
    void renderSpan (float* left, float* right, int frames) noexcept;

    // Seconds the sound can last after the last note-off, for these parameter values: the longer of
    // the release a note-off now starts and what voices released earlier still have to run, then the
    // echo's repeats and the reverb. Safe from any thread.
    double tailSeconds (const ParameterValues& values) const noexcept;

    // After each block: 0 when no voice sounds, else 1 while a note is held or sustained, or the
    // level of the loudest releasing voice.
    float activity() const noexcept { return lastActivity; }
    std::uint64_t notesStarted() const noexcept { return voices.notesStarted(); }
    double sampleRate() const noexcept { return rate; }
    bool isPrepared() const noexcept { return chain.isPrepared(); }

    birdsEngine::EditorQueue& getEditorQueue() noexcept { return queue; }
    const birdsEngine::EditorQueue& getEditorQueue() const noexcept { return queue; }
    const birdsEngine::VoicePool& getVoices() const noexcept { return voices; }
    const birdsEngine::NoteRouter& getNoteRouter() const noexcept { return router; }
    const birdsEngine::Controls& getControls() const noexcept { return controls; }
    birdsEngine::ControllerMap& getControllerMap() noexcept { return controllers; }
    const birdsEngine::ControllerMap& getControllerMap() const noexcept { return controllers; }
    // After each block: the value a MIDI controller holds a row at, or negative while the row plays
    // its parameter, for the editor to show what plays.
    float heldController (int row) const noexcept
    {
        return heldControllers[(size_t) row].load (std::memory_order_relaxed);
    }
    const birdsEngine::OutputChain& getChain() const noexcept { return chain; }

private:
    void readParameters (const ParameterValues& values, bool force) noexcept;
    // Maps the effective control values to the voices and the chain.
    void setControls (bool force) noexcept;
    // What tailSeconds needs of the audio thread's own state, as it stands after a block.
    void publishTail() noexcept;

    birdsEngine::Controls controls;
    birdsEngine::VoicePool voices;
    birdsEngine::ControllerMap controllers;
    birdsEngine::NoteRouter router { voices, controls, controllers };
    birdsEngine::EditorQueue queue;
    birdsEngine::OutputChain chain;
    double rate = 44100.0;
    float lastActivity = 0.0f;
    std::atomic<double> releasingSeconds { 0.0 }; // the longest release still running
    std::atomic<float> echoController { -1.0f };  // the echo's controller value; negative when none
    std::array<std::atomic<float>, parameterCount> heldControllers {};

    JUCE_DECLARE_NON_COPYABLE (BirdsEngine)
};
