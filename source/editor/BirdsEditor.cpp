#include "editor/BirdsEditor.h"

#include "processor/BirdsProcessor.h"

const std::array<BirdsEditor::Control, BirdsEditor::faderCount> BirdsEditor::controls { {
    { "tone", false },
    { "vowel", false },
    { "voice", false },
    { "glide", true },
    { "vibrato", false },
    { "attack", true },
    { "release", true },
    { "drive", false },
    { "echo", false },
    { "time", true },
    { "feedback", false },
    { "space", false },
    { "gain", false },
} };

const std::array<int, 4> BirdsEditor::sectionEnds { 5, 7, 12, 13 };

BirdsEditor::BirdsEditor (BirdsProcessor& owner, bool (*isKeyDown) (int))
    : juce::AudioProcessorEditor (owner),
      processor (owner),
      pad (owner, isKeyDown),
      keyboard (owner.getKeyboardState(), juce::MidiKeyboardComponent::horizontalKeyboard),
      tooltips (this, 650)
{
    setSize (936, 620);
}

BirdsEditor::~BirdsEditor()
{
    stopTimer();
}

void BirdsEditor::paint (juce::Graphics& g)
{
    g.fillAll (palette::deep);
}
void BirdsEditor::resized() {}
void BirdsEditor::applyLanguage (int) {}
void BirdsEditor::refreshSpecies() {}
void BirdsEditor::timerCallback() {}
juce::String BirdsEditor::formatValue (double, bool)
{
    return {};
}
double BirdsEditor::parseValue (const juce::String&, bool)
{
    return 0.0;
}
