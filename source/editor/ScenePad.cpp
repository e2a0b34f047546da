#include "editor/ScenePad.h"

#include "processor/BirdsProcessor.h"

BirdsScenePad::BirdsScenePad (BirdsProcessor& owner, bool (*keyQuery) (int)) : processor (owner), isKeyDown (keyQuery)
{
    setComponentID ("xy");
}

BirdsScenePad::~BirdsScenePad() = default;

void BirdsScenePad::syncTone() {}
void BirdsScenePad::setCopy (int) {}
juce::Rectangle<float> BirdsScenePad::field() const
{
    return getLocalBounds().toFloat();
}
void BirdsScenePad::begin() {}
void BirdsScenePad::release() {}
void BirdsScenePad::playAt (juce::Point<float>) {}
void BirdsScenePad::updatePitch() {}
void BirdsScenePad::mouseDown (const juce::MouseEvent&) {}
void BirdsScenePad::mouseDrag (const juce::MouseEvent&) {}
void BirdsScenePad::mouseUp (const juce::MouseEvent&) {}
void BirdsScenePad::visibilityChanged() {}
void BirdsScenePad::paint (juce::Graphics&) {}
bool BirdsScenePad::keyPressed (const juce::KeyPress&)
{
    return false;
}
bool BirdsScenePad::keyStateChanged (bool)
{
    return false;
}
void BirdsScenePad::focusGained (FocusChangeType) {}
void BirdsScenePad::focusLost (FocusChangeType) {}
