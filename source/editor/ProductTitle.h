#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The product name in the header: a small brand line over "Zorvel" in a bold serif and "Birds" in
// the embedded display face, scaled down to fit and never up.
class BirdsProductTitle : public juce::Component
{
public:
    void paint (juce::Graphics&) override;
};
