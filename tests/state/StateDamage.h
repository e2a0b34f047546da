#pragma once

// Seeded random damage to saved states, for the loops that hand thousands of damaged copies to the
// instrument.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <random>

namespace statedamage
{
// A copy of the state damaged the way storage and transfers damage data, from byte `first` on: one
// to three flipped bits, one to three changed bytes (any byte, or a character that means something to
// an XML parser, so that the damage reaches the markup), or a run of up to 64 random bytes.
inline juce::MemoryBlock damaged (const juce::MemoryBlock& state, std::mt19937& random, size_t first = 0)
{
    static const char markup[] = "<>/&;#x\"'=!?[]- \n0.e";
    auto copy = state;
    auto* bytes = static_cast<juce::uint8*> (copy.getData()) + first;
    const auto size = copy.getSize() - first;
    const auto kind = random() % 4;
    if (kind == 3)
    {
        const auto start = random() % size;
        const auto end = std::min (size, start + 1 + random() % 64);
        for (auto i = start; i < end; ++i)
            bytes[i] = (juce::uint8) random();
        return copy;
    }
    for (auto changes = 1 + random() % 3; changes > 0; --changes)
    {
        auto& byte = bytes[random() % size];
        if (kind == 0)
            byte ^= (juce::uint8) (1u << (random() % 8));
        else if (kind == 1)
            byte = (juce::uint8) random();
        else
            byte = (juce::uint8) markup[random() % (sizeof (markup) - 1)];
    }
    return copy;
}
} // namespace statedamage
