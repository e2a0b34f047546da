/*
 * Reads the species labels out of a bundle's Turtle description and compares them with a bank's
 * names. describedSpecies searches the raw text instead of parsing it: it finds the species
 * subject, then its first scale point, then takes the quoted string after each label until the
 * block's closing full stop. readString undoes the escapes and moves the caller's position past
 * each string, which keeps that walk going forward. mismatch turns the first difference it meets
 * into a sentence, checking counts before names.
 */
#include "bank/Lv2Description.h"

namespace lv2description
{
namespace
{
// The text of a Turtle string from its opening quote (at `from`), escapes undone; `from` ends past
// its closing quote.
juce::String readString (const juce::String& text, int& from)
{
    juce::String value;
    for (int i = from + 1; i < text.length(); ++i)
    {
        const auto c = text[i];
        if (c == '"')
        {
            from = i + 1;
            return value;
        }
        // A backslash that is the very last character has nothing to escape, so it is kept as
        // plain text.
        if (c != '\\' || i + 1 >= text.length())
        {
            value << juce::String::charToString (c);
            continue;
        }
        // Stepping onto the escaped character here keeps an escaped quote from ending the string
        // on the next pass.
        const auto e = text[++i];
        if (e == 'n')
            value << "\n";
        else if (e == 'r')
            value << "\r";
        else if (e == 't')
            value << "\t";
        else if ((e == 'u' || e == 'U') && i + (e == 'u' ? 4 : 8) < text.length())
        {
            const int digits = e == 'u' ? 4 : 8;
            value << juce::String::charToString (
                (juce::juce_wchar) text.substring (i + 1, i + 1 + digits).getHexValue32());
            i += digits;
        }
        else
            value << juce::String::charToString (e);
    }
    // Without a closing quote, `from` lands at the end of the text, which also ends the caller's
    // loop.
    from = text.length();
    return value;
}
} // namespace

std::optional<juce::StringArray> describedSpecies (const juce::File& bundle)
{
    const auto file = bundle.getChildFile (fileName);
    if (! file.existsAsFile())
        return std::nullopt;
    const auto text = file.loadFileAsString();
    // The species parameter's block runs from its subject to the full stop that ends it.
    const int start = text.indexOf ("plug:species");
    if (start < 0)
        return std::nullopt;
    // Searching from the species subject skips scale points that belong to parameters listed
    // earlier.
    const int points = text.indexOf (start, "lv2:scalePoint");
    if (points < 0)
        return std::nullopt;
    juce::StringArray labels;
    const juce::String label ("rdfs:label");
    for (int at = points; at < text.length();)
    {
        // The block ends at a "." between labels, outside brackets, that is no decimal point.
        const int nextLabel = text.indexOf (at, label);
        int end = at;
        // Each pass after the first resumes inside a label's bracket, so its "]" takes the depth
        // to -1. That is why the test below accepts zero or less.
        int depth = 0;
        for (; end < text.length() && (nextLabel < 0 || end < nextLabel); ++end)
        {
            const auto c = text[end];
            if (c == '[')
                ++depth;
            else if (c == ']')
                --depth;
            else if (c == '.' && depth <= 0
                     && (end + 1 >= text.length() || juce::CharacterFunctions::isWhitespace (text[end + 1])))
                return labels;
        }
        if (nextLabel < 0)
            break;
        int quote = text.indexOf (nextLabel + label.length(), "\"");
        if (quote < 0)
            break;
        labels.add (readString (text, quote));
        at = quote;
    }
    return labels;
}

juce::String mismatch (const juce::File& bundle, const juce::StringArray& bankNames)
{
    const auto described = describedSpecies (bundle);
    // An empty bank also counts as nothing to compare, so it gives no message.
    if (! described || bankNames.isEmpty())
        return {};
    const juce::String fix = "; run zorvel-bank install with the bank to write it again";
    if (described->size() != bankNames.size())
        return "the LV2 description of this bundle lists " + juce::String (described->size())
               + " species, but its bank has " + juce::String (bankNames.size())
               + ": a host shows and sends the wrong species" + fix;
    // The counts are equal by now, so one index serves both lists. The order matters: the same
    // names in another order are a mismatch.
    for (int i = 0; i < bankNames.size(); ++i)
        if ((*described)[i] != bankNames[i])
            return "the LV2 description of this bundle names species " + juce::String (i + 1) + " \"" + (*described)[i]
                   + "\", but its bank \"" + bankNames[i] + "\"" + fix;
    return {};
}
} // namespace lv2description
