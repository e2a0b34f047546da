#include "processor/BirdsProcessor.h"

// The output chain and host preparation. (Interim: only the rate is kept.)

void BirdsProcessor::prepareToPlay (double rate, int)
{
    sampleRate = std::isfinite (rate) ? juce::jlimit (1.0, 384000.0, rate) : 44100.0;
}

void BirdsProcessor::releaseResources() {}

double BirdsProcessor::getTailLengthSeconds() const { return 0.0; }
