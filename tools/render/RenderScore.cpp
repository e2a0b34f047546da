#include "RenderScore.h"

#include <stdexcept>

namespace render
{
namespace
{
[[noreturn]] void fail (const juce::File& file, const juce::String& why)
{
    throw std::runtime_error ((file.getFullPathName() + ": " + why).toStdString());
}

void addNote (Score& score, double start, double length, int note, int velocity)
{
    score.events.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity).withTimeStamp (start));
    score.events.addEvent (juce::MidiMessage::noteOff (1, note).withTimeStamp (start + length));
    score.end = std::max (score.end, start + length);
}
} // namespace

Score readMidiFile (const juce::File& file)
{
    if (! file.existsAsFile())
        fail (file, "MIDI file not found");
    juce::FileInputStream in (file);
    if (! in.openedOk())
        fail (file, "cannot read the MIDI file");
    juce::MidiFile midi;
    if (! midi.readFrom (in) || midi.getNumTracks() == 0)
        fail (file, "not a standard MIDI file");
    if (midi.getTimeFormat() == 0)
        fail (file, "the MIDI file has no time division");
    midi.convertTimestampTicksToSeconds();

    Score score;
    bool anyNote = false;
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (const auto* holder : *midi.getTrack (t))
        {
            const auto& m = holder->message;
            if (m.isMetaEvent() || m.isSysEx())
                continue;
            anyNote = anyNote || m.isNoteOn();
            score.events.addEvent (m);
            score.end = std::max (score.end, m.getTimeStamp());
        }
    if (! anyNote)
        fail (file, "the MIDI file has no notes");
    score.events.sort();
    return score;
}

Score heldNote (int note, int velocity, double seconds)
{
    Score score;
    addNote (score, 0.0, seconds, note, velocity);
    return score;
}

Score demoPhrase (int velocity)
{
    struct Step
    {
        double start, length;
        int note;
    };
    static constexpr Step steps[] = {
        { 0.0, 0.9, 60 }, { 1.0, 0.4, 64 }, { 1.5, 0.4, 67 }, { 2.0, 1.6, 72 }, { 2.1, 1.5, 60 }, { 3.9, 0.7, 55 },
    };
    Score score;
    for (const auto& s : steps)
        addNote (score, s.start, s.length, s.note, velocity);
    score.events.sort();
    return score;
}
} // namespace render
