#include "engine/notes/NoteRouter.h"

#include <cmath>
#include <limits>

namespace birdsEngine
{
namespace
{
constexpr float controllerTop = 127.0f;
constexpr double bendSemitoneSpan = 49152.0; // 8192 steps per third of an octave: +-2 semitones
} // namespace

bool NoteRouter::midiEvent (const juce::MidiMessage& message, int species, bool fromEditor) noexcept
{
    const int channel = message.getChannel();
    if (channel < 1 || channel > channelCount)
        return false;
    const auto ch = (size_t) (channel - 1);
    const auto bit = (std::uint16_t) (1u << ch);
    auto& counts = fromEditor ? guiNoteCounts : hostNoteCounts;
    const float releaseSeconds = controls.effective (ParameterTable::releaseRow);

    if (message.isNoteOn() || message.isNoteOff())
    {
        const int note = message.getNoteNumber();
        if (note < 0 || note >= noteCount)
            return false; // a malformed data byte names no key
        auto& count = counts[ch][note];

        if (message.isNoteOn())
        {
            if (count < std::numeric_limits<std::uint32_t>::max())
                ++count;
            if (! fromEditor)
                hostNotes[(size_t) note].fetch_or (bit);
            voices.startNote (message, species, fromEditor, controls.effective (ParameterTable::glideRow) > 0.0f);
            return false;
        }

        if (count == 0)
            return false;
        if (fromEditor)
        {
            // The on-screen keyboard and the pad can both hold one key on one channel, and the
            // keyboard state passes on a single note-off for the two: it ends every editor voice
            // of the key.
            count = 0;
            for (auto& voice : voices.voices())
                if (voice.recording != nullptr && voice.held && voice.channel == channel && voice.note == note
                    && voice.fromEditor)
                {
                    voice.held = false;
                    if (! sustain[ch])
                        voices.release (voice, releaseSeconds);
                }
            return false;
        }
        // Only when every outstanding note-on still has its voice does this note-off end one (the
        // oldest); if one was stolen, the earlier note-offs are absorbed and the last one ends it.
        Voice* oldest = nullptr;
        std::uint32_t sounding = 0;
        for (auto& voice : voices.voices())
            if (voice.recording != nullptr && voice.held && voice.channel == channel && voice.note == note
                && voice.fromEditor == fromEditor)
            {
                ++sounding;
                if (oldest == nullptr || voice.serial < oldest->serial)
                    oldest = &voice;
            }
        if (oldest != nullptr && sounding == count)
        {
            oldest->held = false;
            if (! sustain[ch])
                voices.release (*oldest, releaseSeconds);
        }
        if (--count == 0)
            hostNotes[(size_t) note].fetch_and ((std::uint16_t) ~bit);
        return false;
    }

    if (message.isPitchWheel())
    {
        voices.setPitchBend (channel, std::exp2 ((message.getPitchWheelValue() - 8192) / bendSemitoneSpan));
        return false;
    }

    if (message.isSustainPedalOn())
    {
        sustain[ch] = true;
        return false;
    }

    const bool allSoundOff = message.isAllSoundOff();
    const bool allNotesOff = message.isAllNotesOff();
    if (message.isSustainPedalOff() || allNotesOff || allSoundOff)
    {
        if (allNotesOff || allSoundOff)
        {
            std::fill (std::begin (hostNoteCounts[ch]), std::end (hostNoteCounts[ch]), 0u);
            std::fill (std::begin (guiNoteCounts[ch]), std::end (guiNoteCounts[ch]), 0u);
            for (auto& mask : hostNotes)
                mask.fetch_and ((std::uint16_t) ~bit);
        }
        sustain[ch] = false;
        for (auto& voice : voices.voices())
        {
            if (voice.recording == nullptr || voice.channel != channel)
                continue;
            if (allSoundOff)
                VoicePool::silence (voice);
            else if (allNotesOff || ! voice.held)
                voices.release (voice, releaseSeconds);
        }
        return false;
    }

    if (message.isController())
    {
        const int number = message.getControllerNumber();
        controllers.offer (number);
        const int row = controllers.rowFor (number);
        if (row >= 0)
        {
            // The controller's travel spans the parameter's whole range.
            const auto& definition = ParameterTable::definitions[(size_t) row];
            controls.setController (row, definition.minimum
                                             + (definition.maximum - definition.minimum)
                                                   * ((float) message.getControllerValue() / controllerTop));
            return true;
        }
    }
    return false;
}

void NoteRouter::endEditorNotes() noexcept
{
    for (auto& channel : guiNoteCounts)
        std::fill (std::begin (channel), std::end (channel), 0u);
    const float releaseSeconds = controls.effective (ParameterTable::releaseRow);
    for (auto& voice : voices.voices())
        if (voice.recording != nullptr && voice.fromEditor)
            voices.release (voice, releaseSeconds);
}

void NoteRouter::reset() noexcept
{
    for (int channel = 0; channel < channelCount; ++channel)
        for (int note = 0; note < noteCount; ++note)
        {
            hostNoteCounts[channel][note] = 0;
            guiNoteCounts[channel][note] = 0;
        }
    sustain.fill (false);
    for (auto& mask : hostNotes)
        mask.store (0);
}
} // namespace birdsEngine
