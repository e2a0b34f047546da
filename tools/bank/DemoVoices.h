#pragma once

// The 65 demo voices: one recipe per species, with the species' scientific name and an Argentine
// Spanish common name to fall back on when no names document is at hand.

#include "DemoSynth.h"

#include <string>
#include <vector>

namespace demo
{
struct Voice
{
    const char* scientific;
    const char* name; // Argentine Spanish common name
    void (*recipe) (Phrase&);
};

// Every species the instrument knows (BirdSpecies::all), in the order of the demo bank.
const std::vector<Voice>& voices();

// The recording of one voice at Phrase::sampleRate, the same samples on every run.
std::vector<float> synthesise (const Voice& voice);
} // namespace demo
