#include "processor/BirdsProcessor.h"

#include <cmath>
#include <limits>

// Block processing: parameters, the host's MIDI and the editor's notes merged at sample positions,
// the block cut at every event and each stretch rendered by the output chain.

namespace
{
constexpr float controllerTop = 127.0f;
constexpr double bendSemitoneSpan = 49152.0; // 8192 steps per third of an octave: +-2 semitones
constexpr float mirrorVelocity = 0.8f;
constexpr float previewVelocity = 0.9f;
constexpr int previewNoteNumber = 60;

// The controllers that stand in for a parameter until that parameter next changes.
struct ControllerRoute
{
    int number;
    int row;
    float scale;
};

constexpr ControllerRoute controllerRoutes[] {
    { 1, BirdsProcessor::vibratoRow, 1.0f }, { 5, BirdsProcessor::glideRow, 2.0f },
    { 7, BirdsProcessor::gainRow, 1.0f },    { 12, BirdsProcessor::echoRow, 1.0f },
    { 13, BirdsProcessor::voiceRow, 1.0f },
};
} // namespace

// A host can hand a parameter any float, NaN included; the chain only ever sees numbers in range,
// since a NaN echo time would index the echo line nowhere.
float BirdsProcessor::usable (size_t row, float value) noexcept
{
    const auto& definition = definitions[row];
    if (! std::isfinite (value))
        return definition.defaultValue;
    return juce::jlimit (definition.minimum, definition.maximum, value);
}

int BirdsProcessor::speciesIndex() const noexcept
{
    // Not a number, or beyond any bank: no recording, so notes stay silent.
    const float raw = rawParameters[0]->load();
    if (! (raw >= 0.0f && raw < (float) std::numeric_limits<int>::max()))
        return -1;
    return (int) std::nearbyint (raw);
}

float BirdsProcessor::effective (int row) const noexcept
{
    const float controller = controllerValues[(size_t) row];
    return controller >= 0.0f ? controller : parameterValues[(size_t) row];
}

void BirdsProcessor::readParameters (bool force)
{
    if (force)
    {
        for (size_t row = 0; row < (size_t) parameterCount; ++row)
        {
            parameterValues[row] = usable (row, rawParameters[row + 1]->load());
            controllerValues[row] = -1.0f;
        }
        setControls (true);
        return;
    }

    bool changed = false;
    for (size_t row = 0; row < (size_t) parameterCount; ++row)
    {
        const float value = usable (row, rawParameters[row + 1]->load());
        if (value != parameterValues[row])
        {
            parameterValues[row] = value;
            controllerValues[row] = -1.0f;
            changed = true;
        }
    }
    if (changed)
        setControls (false);
}

void BirdsProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();

    const int frames = buffer.getNumSamples();
    if (frames == 0 || buffer.getNumChannels() == 0 || delay.getNumSamples() == 0)
        return; // not prepared: the editor's notes wait for the first real block

    readParameters (false);
    const int species = speciesIndex();

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getNumChannels() >= 2 ? buffer.getWritePointer (1) : nullptr;

    // Editor events, placed in proportion to their real spacing: first at the start, last at the end.
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    guiFifo.prepareToRead (guiFifo.getNumReady(), start1, size1, start2, size2);
    const int taken = size1 + size2;
    auto event = [&] (int k) -> const GuiEvent& {
        return guiEvents[(size_t) (k < size1 ? start1 + k : start2 + k - size1)];
    };
    const double firstTime = taken > 0 ? event (0).time : 0.0;
    const double scale = taken >= 2 ? (frames - 1) / std::max (event (taken - 1).time - firstTime, 0.001) : 0.0;

    int guiCount = taken;
    if (guiOverflow.exchange (false))
    {
        // Some editor note was lost, so no editor count can be trusted: end every editor note.
        for (auto& channel : guiNoteCounts)
            std::fill (std::begin (channel), std::end (channel), 0u);
        for (auto& voice : voices)
            if (voice.recording != nullptr && voice.fromEditor)
                release (voice);
        guiCount = 0;
    }

    auto hostEvent = midi.cbegin();
    const auto hostEnd = midi.cend();
    int guiIndex = 0;
    int position = 0;
    for (;;)
    {
        const int hostNext = hostEvent != hostEnd ? juce::jlimit (position, frames, (*hostEvent).samplePosition)
                                                  : frames;
        int guiNext = frames;
        if (guiIndex < guiCount)
        {
            const double due = std::nearbyint ((event (guiIndex).time - firstTime) * scale);
            guiNext = (int) juce::jlimit ((double) position, (double) (frames - 1), due);
        }

        const int end = std::min (hostNext, guiNext);
        if (end > position)
        {
            renderSpan (left + position, right != nullptr ? right + position : nullptr, end - position);
            position = end;
        }
        if (position == frames)
            break;

        if (hostNext == position)
        {
            const auto metadata = *hostEvent;
            ++hostEvent;
            const int size = metadata.numBytes;
            // Channel messages only, and only whole ones: a truncated message has no data bytes to read.
            if (size >= 1 && size <= 3 && metadata.data[0] < 0xf0
                && size >= juce::MidiMessage::getMessageLengthFromFirstByte (metadata.data[0]))
                midiEvent (juce::MidiMessage (metadata.data, size, (double) metadata.samplePosition), species, false);
        }
        else
        {
            midiEvent (event (guiIndex).message, species, true);
            ++guiIndex;
        }
    }

    float loudest = 0.0f;
    for (const auto& voice : voices)
        if (voice.recording != nullptr)
            loudest = std::max (loudest, voice.releaseStep > 0.0f ? voice.level : 1.0f);
    activity.store (loudest);

    midi.clear();
    guiFifo.finishedRead (taken);
}

void BirdsProcessor::midiEvent (const juce::MidiMessage& message, int species, bool fromEditor)
{
    const int channel = message.getChannel();
    if (channel < 1 || channel > channelCount)
        return;
    const auto ch = (size_t) (channel - 1);
    const auto bit = (std::uint16_t) (1u << ch);
    auto& counts = fromEditor ? guiNoteCounts : hostNoteCounts;

    if (message.isNoteOn() || message.isNoteOff())
    {
        const int note = message.getNoteNumber();
        if (note < 0 || note >= noteCount)
            return; // a malformed data byte names no key
        auto& count = counts[ch][note];

        if (message.isNoteOn())
        {
            if (count < std::numeric_limits<std::uint32_t>::max())
                ++count;
            if (! fromEditor)
                hostNotes[(size_t) note].fetch_or (bit);
            startNote (message, species, fromEditor);
            return;
        }

        if (count == 0)
            return;
        // Only when every outstanding note-on still has its voice does this note-off end one (the
        // oldest); if one was stolen, the earlier note-offs are absorbed and the last one ends it.
        Voice* oldest = nullptr;
        std::uint32_t sounding = 0;
        for (auto& voice : voices)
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
                release (*oldest);
        }
        if (--count == 0 && ! fromEditor)
            hostNotes[(size_t) note].fetch_and ((std::uint16_t) ~bit);
        return;
    }

    if (message.isPitchWheel())
    {
        pitchBend[ch] = std::exp2 ((message.getPitchWheelValue() - 8192) / bendSemitoneSpan);
        return;
    }

    if (message.isSustainPedalOn())
    {
        sustain[ch] = true;
        return;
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
        for (auto& voice : voices)
        {
            if (voice.recording == nullptr || voice.channel != channel)
                continue;
            if (allSoundOff)
                resetVoice (voice);
            else if (allNotesOff || ! voice.held)
                release (voice);
        }
        return;
    }

    if (message.isController())
    {
        const int number = message.getControllerNumber();
        for (const auto& route : controllerRoutes)
            if (route.number == number)
            {
                controllerValues[(size_t) route.row] = route.scale
                                                       * ((float) message.getControllerValue() / controllerTop);
                setControls (false);
                return;
            }
    }
}

void BirdsProcessor::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    queueGui (juce::MidiMessage::noteOn (channel, note, velocity));
}

void BirdsProcessor::handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float)
{
    queueGui (juce::MidiMessage::noteOff (channel, note));
}

void BirdsProcessor::queueGui (const juce::MidiMessage& message)
{
    if (syncingKeyboard)
        return; // the host-note mirror only shows notes, it never plays them

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    guiFifo.prepareToWrite (1, start1, size1, start2, size2);
    if (size1 + size2 == 0)
    {
        guiOverflow.exchange (true);
        return;
    }
    auto& slot = guiEvents[(size_t) (size1 > 0 ? start1 : start2)];
    slot.message = message;
    slot.time = juce::Time::getMillisecondCounterHiRes();
    guiFifo.finishedWrite (1);
}

void BirdsProcessor::previewNote (bool down)
{
    if (down)
        keyboardState.noteOn (previewChannel, previewNoteNumber, previewVelocity);
    else
        keyboardState.noteOff (previewChannel, previewNoteNumber, 0.0f);
}

void BirdsProcessor::syncKeyboardDisplay()
{
    syncingKeyboard = true;
    for (int note = 0; note < noteCount; ++note)
    {
        const bool held = hostNotes[(size_t) note].load() != 0;
        if (held != keyboardState.isNoteOn (mirrorChannel, note))
            keyboardState.processNextMidiEvent (held ? juce::MidiMessage::noteOn (mirrorChannel, note, mirrorVelocity)
                                                     : juce::MidiMessage::noteOff (mirrorChannel, note));
    }
    syncingKeyboard = false;
}
