#pragma once

#include "text/BirdsText.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class BirdsProcessor;

// The XY pad: across, the note (36 to 84); up, the "tone" parameter. Pressing plays the note
// through the processor's keyboard state; Space holds a note, the arrows move note and tone.
// Every stretch of playing is one "tone" gesture, and no note outlives the playing.
//
// Threads: message thread only.
class BirdsScenePad : public juce::Component, public juce::SettableTooltipClient
{
public:
    BirdsScenePad (BirdsProcessor& processor, bool (*isKeyDown) (int keyCode));
    ~BirdsScenePad() override;

    void syncTone();
    void setCopy (int language);
    juce::Rectangle<float> field() const;
    void begin();
    void release();
    void playAt (juce::Point<float> p);
    void updatePitch();

    // A right-click (or Shift+F10, or the menu key) asks for the pad's context menu and never plays.
    std::function<void()> onMenuRequest;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

    // The playing state, for tests and pictures.
    int getNote() const noexcept { return note; }
    int getPlayingNote() const noexcept { return playingNote; }
    float getTone() const noexcept { return tone; }
    bool isActive() const noexcept { return active; }
    bool isSpaceHeld() const noexcept { return spaceHeld; }
    // The footer's readout: the note's name and the tone in percent.
    juce::String getReadout() const;

    // The lowest and highest note of the field, left edge to right edge.
    static constexpr int lowestNote = 36;
    static constexpr int highestNote = 84;

private:
    // The pad's fonts, with the direction and regional faces of the language in effect.
    birdsText::Style textStyle (float height, bool bold) const;
    // One tone change as the host should see it: inside the running gesture, or as a gesture of its own.
    void sendTone();

    // Where the texts go: the header's title and Y label, the footer's X label and readout, and
    // the justifications of the reading side (outer) and the other side (inner).
    struct TextAreas
    {
        juce::Rectangle<int> title, yLabel, xLabel, readout;
        juce::Justification outer = juce::Justification::centredLeft;
        juce::Justification inner = juce::Justification::centredRight;
    };
    TextAreas textAreas() const;

    // Everything up to the grid changes only with size, focus, language and display scale: it is
    // drawn once into `backdrop` and copied, so that a repaint draws only crosshair, marker and footer.
    void paintBackdrop (juce::Graphics&) const;
    void drawBackdrop (juce::Graphics&);

    BirdsProcessor& processor;
    bool (*isKeyDown) (int keyCode);
    int note = 60;
    int playingNote = -1;
    float tone = 0.5f;
    bool active = false;
    bool spaceHeld = false;
    bool rightToLeft = false;
    juce::String titleText;
    juce::String xAxisLabel;
    juce::String yAxisLabel;
    juce::String languageRoute;
    juce::RangedAudioParameter& toneParameter;
    juce::Image backdrop;
    float backdropScale = 0.0f;
    bool backdropFocused = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BirdsScenePad)
};
