#include "processor/BirdsProcessor.h"

// Block processing and MIDI. (Interim: silence until the voices and effects land.)

void BirdsProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    midi.clear();
}

void BirdsProcessor::handleNoteOn (juce::MidiKeyboardState*, int, int, float) {}
void BirdsProcessor::handleNoteOff (juce::MidiKeyboardState*, int, int, float) {}
void BirdsProcessor::queueGui (const juce::MidiMessage&) {}
void BirdsProcessor::previewNote (bool) {}
void BirdsProcessor::syncKeyboardDisplay() {}
