#pragma once

#include "text/BirdsText.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A vertical fader that draws itself: a dark panel, a caption fitted to any language, the value,
// a ticked track and a small bird perched at the value's height whose wing flutters while the
// fader is touched. Values go through the juce::Slider base and its parameter attachment only.
//
// Threads: message thread only.
class BirdFader : public juce::Slider
{
public:
    BirdFader();
    ~BirdFader() override;

    void configure (const char* id, juce::Colour colour);
    void setCopy (const juce::String& caption, const juce::String& help, bool rightToLeft,
                  const juce::String& shortCaption);
    void fitCaption();
    void settle();
    void flutter();
    void advance (double nowMs);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;

    // What the drawing shows, for tests and pictures.
    const birdsText::TextBlock& getCaptionLayout() const noexcept { return captionLayout; }
    const juce::String& getCaptionText() const noexcept { return captionText; } // with its line break, if any
    bool captionIsFitted() const noexcept { return captionFits; }
    float getFlutterAmount() const noexcept { return flutterAmount; }
    bool isDragging() const noexcept { return dragging; }

private:
    void lookAndFeelChanged() override;

    // The interface font at this size, in the look's language; right to left when `followDirection`
    // and the language is written so.
    birdsText::Style textStyle (float height, bool bold, bool followDirection) const;
    void paintCaption (juce::Graphics&, juce::Rectangle<float> inner, juce::Rectangle<float> row);
    void paintTrackAndBird (juce::Graphics&, juce::Rectangle<float> panelArea);
    void paintBird (juce::Graphics&) const;

    juce::String caption;
    juce::String shortCaption;
    birdsText::TextBlock captionLayout;
    juce::String captionText; // what captionLayout shows
    bool captionFits = false;
    bool rightToLeft = false;
    juce::Colour accentColour;
    double lastTouchMs = -1000.0;
    float flutterAmount = 0.0f;
    bool dragging = false;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BirdFader)
};
