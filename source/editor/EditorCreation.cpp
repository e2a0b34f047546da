#include "editor/BirdsEditor.h"
#include "processor/BirdsProcessor.h"

// The shell's editor is made here, in the editor's folder, so that the processor never includes the
// editor nor the drawing that comes with it.

juce::AudioProcessorEditor* BirdsProcessor::createEditor()
{
    return new BirdsEditor (*this, juce::KeyPress::isKeyCurrentlyDown);
}

bool BirdsProcessor::hasEditor() const
{
    return true;
}
