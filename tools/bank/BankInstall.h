#pragma once

// Putting a bank where each installed format and the app read it, in one step: the VST3 bundle's
// resources, the LV2 bundle (whose description of the species list is then written again), and the
// app's folder.

#include <juce_core/juce_core.h>

#include <functional>

namespace banktool
{
struct InstallPlaces
{
    juce::File vst3;                                            // the "Zorvel Birds.vst3" bundle
    juce::File lv2;                                             // the "Zorvel Birds.lv2" bundle
    juce::File app;                                             // the folder that holds the Standalone app
    bool vst3Named = false, lv2Named = false, appNamed = false; // given by the user: must exist
};

// The installed places: ~/.vst3, ~/.lv2 and ~/.local/lib/zorvel-birds.
InstallPlaces installedPlaces();

// Checks the bank as the plug-in loads it, then copies it into every place that exists (every named
// one must), through a temporary file; another ".bank" file beside it is refused, or deleted with
// `clean`; the LV2 bundle's description is written again. Says what it did through `say`. Throws
// BankError on any failure, naming it.
void installBank (const juce::File& bank, const InstallPlaces& places, bool clean,
                  const std::function<void (const juce::String&)>& say);

// Writes the LV2 bundle's Turtle files again from its library (the one file in the bundle ending in
// ".so"), as the library describes itself with the bank beside it. Throws BankError on failure.
void describeLv2Bundle (const juce::File& bundle);
} // namespace banktool
