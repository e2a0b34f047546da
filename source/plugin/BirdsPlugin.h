#pragma once

// The instrument as hosts load it: the processor with its editor. The processor alone is complete
// without any drawing (tests and tools drive it headless); this is where the two meet.

#include "processor/BirdsProcessor.h"

class BirdsPlugin final : public BirdsProcessor
{
public:
    using BirdsProcessor::BirdsProcessor;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
};
