#include "editor/ProductTitle.h"

void BirdsProductTitle::paint (juce::Graphics&) {}
