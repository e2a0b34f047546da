// No wrapped line begins with a character that closes what comes before it (a stop, a comma, a
// closing bracket or quote, ...): checked at every line start, over every shipped text that holds
// one and a sample with each of them, wrapped at every width from one character up.

#include "text/TextLayout.h"

#include <gtest/gtest.h>

#include <set>

using namespace birdsText;

namespace
{
// The characters a line may not begin with, as the line-breaking rules of Chinese and Japanese text
// list them: closing brackets and quotes, stops and commas, colons, question and exclamation marks,
// the middle dot and the iteration marks, in their ideographic, full-width and half-width forms.
const std::set<juce::juce_wchar> closing {
    0x3001, 0x3002, 0x3005, 0x3009, 0x300b, 0x300d, 0x300f, 0x3011, 0x3015, 0x3017, 0x3019,
    0x301b, 0x301e, 0x301f, 0x303b, 0x309d, 0x309e, 0x30fb, 0x30fd, 0x30fe, 0x2019, 0x201d,
    0xfe50, 0xfe51, 0xfe52, 0xfe54, 0xfe55, 0xfe56, 0xfe57, 0xff01, 0xff09, 0xff0c, 0xff0e,
    0xff1a, 0xff1b, 0xff1f, 0xff3d, 0xff5d, 0xff60, 0xff61, 0xff63, 0xff64, 0xff65,
};

bool holdsClosing (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (closing.count (p.getAndAdvance()) != 0)
            return true;
    return false;
}

struct Text
{
    juce::String language, what, text;
};

// Every text and language name the plug-in ships that holds a closing character.
std::vector<Text> shippedTexts()
{
    const juce::File resources (BIRDS_RESOURCES_DIR);
    const auto copy = juce::JSON::parse (resources.getChildFile ("birds-copy.json").loadFileAsString());
    const auto options = juce::JSON::parse (resources.getChildFile ("language-options.json").loadFileAsString());
    std::vector<Text> out;
    if (auto* list = options.getArray())
        for (const auto& entry : *list)
        {
            const auto route = entry["route"].toString();
            if (holdsClosing (entry["native"].toString()))
                out.push_back ({ route, "native name", entry["native"].toString() });
            if (auto* texts = copy[juce::Identifier (route)].getDynamicObject())
                for (const auto& property : texts->getProperties())
                    if (holdsClosing (property.value.toString()))
                        out.push_back ({ route, property.name.toString(), property.value.toString() });
        }
    return out;
}

// Each closing character after ideographs, after kana and after Latin letters, once each.
std::vector<Text> samples()
{
    std::vector<Text> out;
    juce::String ideographs, kana, latin;
    for (const auto c : closing)
    {
        ideographs << juce::String::fromUTF8 (u8"音量調整") << juce::String::charToString (c);
        kana << juce::String::fromUTF8 (u8"きーで") << juce::String::charToString (c);
        latin << "Shift" << juce::String::charToString (c) << juce::String::fromUTF8 (u8"で");
    }
    for (const auto& [language, text] :
         { std::pair { "ja", ideographs }, { "zh", ideographs }, { "ja", kana }, { "ja", latin } })
        out.push_back ({ language, "sample", text });
    return out;
}
} // namespace

TEST (LineStarts, noWrappedLineBeginsWithAClosingCharacterAtAnyWidth)
{
    auto texts = shippedTexts();
    ASSERT_FALSE (texts.empty()) << "the shipped documents hold no closing character: the rule goes unchecked there";
    for (auto& sample : samples())
        texts.push_back (sample);

    int lineStarts = 0;
    for (const auto& t : texts)
    {
        const auto style = sans (14.0f, false).withLanguage (t.language);
        const float full = shapeLine (t.text, style)->width;
        for (float width = 8.0f; width < full + 8.0f; width += 5.0f)
        {
            const auto lines = wrapParagraph (t.text, style, width);
            ASSERT_FALSE (lines.empty());
            EXPECT_EQ (lines.front().getStart(), 0);
            EXPECT_EQ (lines.back().getEnd(), t.text.length());
            for (size_t k = 1; k < lines.size(); ++k)
            {
                ASSERT_EQ (lines[k].getStart(), lines[k - 1].getEnd()) << "lines follow one another";
                const auto first = t.text[lines[k].getStart()];
                ++lineStarts;
                EXPECT_EQ (closing.count (first), 0u)
                    << t.language << " " << t.what << " at width " << width << ": line " << k + 1 << " begins with \""
                    << juce::String::charToString (first) << "\" (U+" << juce::String::toHexString ((int) first)
                    << "): \"" << t.text.substring (lines[k].getStart(), lines[k].getEnd()) << "\"";
            }
        }
    }
    EXPECT_GT (lineStarts, 1000) << "too few line starts to say much";
}
