#include "state/BirdsStateCheck.h"

#include <algorithm>
#include <cmath>

namespace
{
bool isContinuation (unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at text[0], or 0: overlong forms, surrogates, code
// points past U+10FFFF and control characters other than tab and the line ends are refused.
size_t sequenceLength (const unsigned char* text, size_t remaining)
{
    const unsigned char lead = text[0];
    if (lead < 0x80)
        return (lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r') ? 1 : 0;

    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf; // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    }
    if (length == 0 || length > remaining || text[1] < low || text[1] > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (! isContinuation (text[i]))
            return 0;
    return length;
}

bool isWellFormedText (const unsigned char* text, size_t size)
{
    for (size_t i = 0; i < size;)
    {
        const size_t length = sequenceLength (text + i, size - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

bool isNameChar (char c)
{
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

// Where the well-formed tag that opens at text[i] ends (its '>'), or `size`. Only what the state's
// writer makes is taken: "<Name", then name="value" pairs each after white space, then ">" or "/>"
// ("</Name>" for a closing tag). The parser does not stop at a malformed attribute: it reads on from
// the middle of the tag, where a following "<?" once made it loop for ever.
size_t tagEnd (const char* text, size_t i, size_t size)
{
    size_t p = i + 1;
    const bool closing = p < size && text[p] == '/';
    p += closing ? 1 : 0;
    const auto name = [&] {
        const size_t from = p;
        while (p < size && isNameChar (text[p]))
            ++p;
        return p > from;
    };
    const auto spaces = [&] {
        const size_t from = p;
        while (p < size && juce::CharacterFunctions::isWhitespace (text[p]))
            ++p;
        return p > from;
    };
    if (! name())
        return size;
    for (;;)
    {
        const bool spaced = spaces();
        if (p < size && text[p] == '>')
            return p;
        if (! closing && p + 1 < size && text[p] == '/' && text[p + 1] == '>')
            return p + 1;
        if (closing || ! spaced || ! name())
            return size;
        spaces();
        if (p >= size || text[p] != '=')
            return size;
        ++p;
        spaces();
        if (p >= size || (text[p] != '"' && text[p] != '\''))
            return size;
        const char quote = text[p++];
        while (p < size && text[p] != quote && text[p] != '<')
            ++p;
        if (p >= size || text[p] != quote)
            return size;
        ++p;
    }
}

// Follows the markup the way the parser will: "<!" (a DTD, comment or CDATA section) is refused, and
// so is "<?" anywhere but in the declaration that opens the text; every tag must be well-formed (see
// tagEnd); a closing tag ends an element and an opening tag that does not end in "/>" starts one.
bool hasPlainShallowMarkup (const char* text, size_t size)
{
    constexpr char declarationEnd[] = "?>";
    int depth = 0;
    for (size_t i = 0; i < size; ++i)
    {
        if (text[i] != '<')
            continue;
        const char next = i + 1 < size ? text[i + 1] : 0;
        if (next == '!' || (next == '?' && i != 0))
            return false;
        if (next == '?')
        {
            const auto* end = std::search (text + i, text + size, declarationEnd, declarationEnd + 2);
            if (end == text + size)
                return false;
            i = (size_t) (end - text) + 1;
            continue;
        }
        const size_t end = tagEnd (text, i, size);
        if (end == size)
            return false;
        if (next == '/')
        {
            if (--depth < 0)
                return false;
        }
        else if (text[end - 1] != '/' && ++depth > BirdsStateCheck::depthLimit)
            return false;
        i = end;
    }
    return true;
}

// A double's exponent has at most three digits; one more allows a leading zero. The framework's
// number reader gathers the exponent in an int, which more digits would overflow.
constexpr int exponentDigitLimit = 4;

bool isDecimalNumber (const char* text)
{
    if (*text == '+' || *text == '-')
        ++text;
    int digits = 0;
    for (; juce::CharacterFunctions::isDigit (*text); ++text)
        ++digits;
    if (*text == '.')
        for (++text; juce::CharacterFunctions::isDigit (*text); ++text)
            ++digits;
    if (digits == 0)
        return false;
    if (*text == 'e' || *text == 'E')
    {
        ++text;
        if (*text == '+' || *text == '-')
            ++text;
        int exponentDigits = 0;
        for (; juce::CharacterFunctions::isDigit (*text); ++text)
            ++exponentDigits;
        if (exponentDigits == 0 || exponentDigits > exponentDigitLimit)
            return false;
    }
    return *text == 0;
}
} // namespace

juce::String BirdsStateCheck::xmlText (const void* data, int size)
{
    constexpr int headerBytes = 8; // the magic number and the XML's length
    if (data == nullptr || size <= headerBytes || juce::ByteOrder::littleEndianInt (data) != binaryMagic)
        return {};
    const auto length = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length == 0 || length > (juce::uint32) xmlLimit || length > (juce::uint32) (size - headerBytes))
        return {};

    const auto* text = static_cast<const char*> (data) + headerBytes;
    if (! isWellFormedText (reinterpret_cast<const unsigned char*> (text), length)
        || ! hasPlainShallowMarkup (text, length))
        return {};
    return juce::String::fromUTF8 (text, (int) length);
}

std::optional<double> BirdsStateCheck::number (const juce::String& text)
{
    if (text.length() > numberLimit || ! isDecimalNumber (text.toRawUTF8()))
        return {};
    if (const double value = text.getDoubleValue(); std::isfinite (value))
        return value;
    return {};
}
