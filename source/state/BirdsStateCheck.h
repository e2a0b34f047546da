#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// What the bytes of a saved state must be before any parser sees them. The instrument writes its
// state with copyXmlToBinary: a short header, then XML that is well-formed UTF-8, has no DTD, comment
// or CDATA section, nests two levels deep and is well under a kilobyte. Anything else is not a state
// of ours, and the framework's XML parser is not safe on it (invalid UTF-8 can make it loop for ever,
// an entity defined in a DTD can recurse until the stack runs out, deep nesting recurses too).
struct BirdsStateCheck
{
    // "VC2!", the header copyXmlToBinary writes before the XML's length.
    static constexpr juce::uint32 binaryMagic = 0x21324356;
    // Far above any state the instrument writes, small enough that parsing it costs nothing.
    static constexpr int xmlLimit = 64 * 1024;
    // The root and its PARAM children are two levels; a little room for what a later version adds.
    static constexpr int depthLimit = 8;
    // A value as the parameter tree writes it has at most about 24 characters.
    static constexpr int numberLimit = 32;

    // The XML text of a saved state, or an empty string when the bytes are not one: no header, a
    // declared length beyond the data or over the limit, bytes that are not well-formed UTF-8 or are
    // control characters, a DTD, comment or CDATA section, or elements nested deeper than the limit.
    static juce::String xmlText (const void* data, int size);

    // The value of a plain decimal number of sane length ("0.25", "-3", "1.5e-07") whose exponent has
    // at most four digits, when it is finite.
    static std::optional<double> number (const juce::String& text);
};
