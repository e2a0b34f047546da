#pragma once

#include "engine/Controls.h"
#include "engine/notes/ControllerMap.h"
#include "engine/voices/VoicePool.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace birdsEngine
{
// What MIDI does to the voices and the controls: note counts kept apart for host and editor notes
// (so that a note-off ends only a note of its own source; a host note-off ends one note-on, an editor
// note-off every editor voice of its key), the sustain pedal, the channel modes,
// the pitch wheel and the controllers that stand in for parameters.
//
// Threads: the audio thread, except hostHolds, which the message thread reads to mirror the
// host's notes on the on-screen keyboard.
class NoteRouter
{
public:
    static constexpr int channelCount = VoicePool::channelCount;
    static constexpr int noteCount = 128;

    NoteRouter (VoicePool& voices, Controls& controls, ControllerMap& controllers) noexcept
        : voices (voices), controls (controls), controllers (controllers)
    {}

    // Applies one message with the block's species; true when a controller changed a control.
    bool midiEvent (const juce::MidiMessage& message, int species, bool fromEditor) noexcept;

    // Some editor note was lost, so no editor count can be trusted: ends every editor note.
    void endEditorNotes() noexcept;

    // No note outstanding, no pedal down (the voices and bends are the pool's to reset).
    void reset() noexcept;

    std::uint32_t hostCount (int channel, int note) const noexcept { return hostNoteCounts[channel - 1][note]; }
    std::uint32_t editorCount (int channel, int note) const noexcept { return guiNoteCounts[channel - 1][note]; }
    bool sustained (int channel) const noexcept { return sustain[(size_t) channel - 1]; }
    // Bit (channel - 1) set while the host holds the note on that channel.
    std::uint16_t hostHolds (int note) const noexcept { return hostNotes[(size_t) note].load(); }

private:
    VoicePool& voices;
    Controls& controls;
    ControllerMap& controllers;
    std::uint32_t hostNoteCounts[channelCount][noteCount] {};
    std::uint32_t guiNoteCounts[channelCount][noteCount] {};
    std::array<bool, channelCount> sustain {};
    std::array<std::atomic<std::uint16_t>, noteCount> hostNotes {};
};
} // namespace birdsEngine
