#include "editor/BirdFader.h"

BirdFader::BirdFader() = default;
BirdFader::~BirdFader() = default;

void BirdFader::configure (const char* id, juce::Colour colour)
{
    setComponentID (id);
    accentColour = colour;
    setSliderStyle (LinearVertical);
    setTextBoxStyle (NoTextBox, false, 0, 0);
}

void BirdFader::setCopy (const juce::String& newCaption, const juce::String&, bool newRightToLeft,
                         const juce::String& newShortCaption)
{
    caption = newCaption;
    shortCaption = newShortCaption;
    rightToLeft = newRightToLeft;
}

void BirdFader::fitCaption() {}
void BirdFader::settle() {}
void BirdFader::flutter() {}
void BirdFader::advance (double) {}
void BirdFader::mouseEnter (const juce::MouseEvent& e)
{
    Slider::mouseEnter (e);
}
void BirdFader::mouseExit (const juce::MouseEvent& e)
{
    Slider::mouseExit (e);
}
void BirdFader::paint (juce::Graphics&) {}
bool BirdFader::keyPressed (const juce::KeyPress& key)
{
    return Slider::keyPressed (key);
}
void BirdFader::resized()
{
    Slider::resized();
}
void BirdFader::startedDragging() {}
void BirdFader::stoppedDragging() {}
void BirdFader::valueChanged() {}
