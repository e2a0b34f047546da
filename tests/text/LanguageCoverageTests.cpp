#include "text/LineCache.h"

#include <gtest/gtest.h>

// Every text of every interface language, its own name and every species name in it must be drawn
// with real glyphs from some installed face: no .notdef boxes. Reads the documents the plug-in
// embeds, so it covers whatever they hold when it runs.
using namespace birdsText;

namespace
{
const juce::File resources (BIRDS_RESOURCES_DIR);

juce::var readDocument (const char* name)
{
    auto file = resources.getChildFile (name);
    return file.existsAsFile() ? juce::JSON::parse (file.loadFileAsString()) : juce::var();
}

struct Language
{
    juce::String route, native;
    bool rightToLeft = false;
};

std::vector<Language> languages()
{
    std::vector<Language> out;
    auto options = readDocument ("language-options.json");
    if (auto* list = options.getArray())
        for (auto& entry : *list)
            out.push_back ({ entry["route"].toString(), entry["native"].toString(), entry["dir"].toString() == "rtl" });
    return out;
}

Style styleOf (const Language& language, bool bold)
{
    auto style = sans (14.0f, bold).withLanguage (language.route);
    return language.rightToLeft ? style.withDirection (Direction::rightToLeft) : style;
}

void expectDrawable (const juce::String& text, const Style& style, const juce::String& what)
{
    auto line = shapedLine (text, style);
    EXPECT_EQ (line->missingGlyphs, 0) << what << ": \"" << text << "\"";
}
} // namespace

constexpr size_t languageCount = 176;
constexpr int textsPerLanguage = 27;
constexpr int speciesCount = 65;

TEST (LanguageCoverage, everyLanguagesOwnNameAndTextsHaveGlyphs)
{
    auto list = languages();
    ASSERT_EQ (list.size(), languageCount) << "language-options.json in " << resources.getFullPathName();
    auto copy = readDocument ("birds-copy.json");
    int texts = 0;
    for (auto& language : list)
    {
        expectDrawable (language.native, styleOf (language, false), language.route + " native name");
        auto* object = copy[juce::Identifier (language.route)].getDynamicObject();
        ASSERT_NE (object, nullptr) << "no texts for " << language.route;
        EXPECT_EQ (object->getProperties().size(), textsPerLanguage) << language.route;
        for (auto& property : object->getProperties())
        {
            for (bool bold : { false, true })
                expectDrawable (property.value.toString(), styleOf (language, bold),
                                language.route + " " + property.name.toString());
            ++texts;
        }
    }
    EXPECT_EQ (texts, (int) languageCount * textsPerLanguage);
}

TEST (LanguageCoverage, everySpeciesNameInEveryLanguageHasGlyphs)
{
    auto list = languages();
    ASSERT_EQ (list.size(), languageCount);
    auto names = readDocument ("bird-names.json");
    auto* taxa = names["taxa"].getArray();
    ASSERT_NE (taxa, nullptr) << "bird-names.json in " << resources.getFullPathName();
    ASSERT_EQ (taxa->size(), speciesCount);
    int labels = 0, checked = 0;
    for (auto& taxon : *taxa)
    {
        auto scientific = taxon["scientific"].toString();
        expectDrawable (scientific, serifItalic (14.0f), "scientific name");
        auto* object = taxon["labels"].getDynamicObject();
        ASSERT_NE (object, nullptr) << scientific;
        labels += object->getProperties().size();
        for (auto& language : list)
            if (object->hasProperty (juce::Identifier (language.route)))
            {
                expectDrawable (object->getProperty (juce::Identifier (language.route)).toString(),
                                styleOf (language, false), language.route + " name of " + scientific);
                ++checked;
            }
    }
    // Every label is keyed by a catalogue route, so every one of them was drawn.
    EXPECT_EQ (checked, labels);
    EXPECT_GT (labels, 11 * speciesCount);
}
