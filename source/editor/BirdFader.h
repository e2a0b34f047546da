#pragma once

#include "text/BirdsText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// A vertical fader that draws itself: a dark panel, a caption fitted to any language, the value,
// a ticked track and a small bird perched at the value's height whose wing flutters while the
// fader is touched. Values go through the juce::Slider base and its parameter attachment only.
//
// The mouse: a click on the track jumps there; a click on the bird, or any click with Shift held,
// grabs the value where it is and drags from there (with Shift at a tenth of the speed, also on the
// wheel); a right-click asks for the context menu and never moves the value. The keys: arrows step
// along the travel, Home and End go to the ends, Enter asks for the typed-value field, the menu key
// or Shift+F10 for the context menu.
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

    // What the fader asks of its window: the context menu, the typed-value field.
    std::function<void()> onMenuRequest;
    std::function<void()> onValueEntryRequest;

    static constexpr double fineRatio = 0.1; // Shift drags and Shift wheel steps move at this fraction

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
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
    // Whether a click at `y` lands on the bird, which grabs the value instead of jumping.
    bool isOnThumb (float y) const;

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

    // A drag that moves from where the value was (on the bird, or with Shift).
    struct RelativeDrag
    {
        float anchorY = 0.0f;
        double anchorProportion = 0.0;
        bool fine = false;
    };
    std::unique_ptr<ScopedDragNotification> relativeGesture;
    RelativeDrag relative;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BirdFader)
};
