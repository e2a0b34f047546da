#pragma once

// The render's word on the bank it plays: which file the plug-in reads and how many species it has,
// and, for LV2, whether the bundle's description still lists those species.

#include <juce_core/juce_core.h>

#include <ostream>

namespace render
{
void reportBank (const juce::File& bank, const juce::File& lv2Bundle, std::ostream& out);
} // namespace render
