// setStateInformation on arbitrary bytes. The first byte chooses how the rest is handed over: as
// they are (the outer format itself is under test), or as XML text wrapped in the header
// copyXmlToBinary writes, so that mutations of real saved states (the seeds, with the state's
// tokens in the dictionary) reach the parser and the restore behind it.
//
// After any input the instrument must still work: every parameter a number within its range, a
// state saved now restores to itself, and a note plays.

#include "fuzz/FuzzRig.h"

#include <cstdint>

namespace
{
void checkParameters (BirdsProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const float normalised = parameter->getValue();
        birdsFuzz::require (normalised >= 0.0f && normalised <= 1.0f, "a parameter within its range");
    }
}

juce::MemoryBlock saved (BirdsProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

juce::MemoryBlock wrapped (const std::uint8_t* text, std::size_t size)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt ((int) size);
    out.write (text, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    auto& processor = *birdsFuzz::Rig::get().processor;
    const auto state = (data[0] & 1) != 0 ? wrapped (data + 1, size - 1) : juce::MemoryBlock (data + 1, size - 1);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    checkParameters (processor);

    const auto first = saved (processor);
    processor.setStateInformation (first.getData(), (int) first.getSize());
    birdsFuzz::require (saved (processor) == first, "a saved state restores to itself");

    birdsFuzz::Rig::get().playNote (256, 4);
    return 0;
}
