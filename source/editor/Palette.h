#pragma once

#include "engine/ParameterTable.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's colours, shared by the window, its look, the faders and the XY pad (ARGB).
namespace palette
{
inline const juce::Colour slate { 0xff24272d };      // middle of the background gradient
inline const juce::Colour deep { 0xff1a1d22 };       // darkest surface, text on light surfaces
inline const juce::Colour panel { 0xff30343c };      // raised surface
inline const juce::Colour ink { 0xfff8f0d9 };        // main text, white keys
inline const juce::Colour muted { 0xffcac8c5 };      // captions, background hatching
inline const juce::Colour rule { 0xff626872 };       // lines and outlines
inline const juce::Colour accent { 0xffe0ae91 };     // highlight, Voice section
inline const juce::Colour silverBlue { 0xffabc0ce }; // Envelope section
inline const juce::Colour lavender { 0xffc4b0d0 };   // Effects section
inline const juce::Colour gold { 0xffeac575 };       // Output section

// The four fader sections' colours, in section order.
inline const std::array<juce::Colour, birdsEngine::ParameterTable::sectionCount> sectionColours { accent, silverBlue,
                                                                                                  lavender, gold };
} // namespace palette

// Joins two texts into one: space, middle dot, space.
inline const juce::String dot { juce::CharPointer_UTF8 (" \xc2\xb7 ") };
