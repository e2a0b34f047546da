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

TEST (LanguageCoverage, everyLanguagesOwnNameAndTextsHaveGlyphs)
{
    auto list = languages();
    if (list.empty())
        GTEST_SKIP() << "language-options.json is not in " << resources.getFullPathName();
    auto copy = readDocument ("birds-copy.json");
    int texts = 0;
    for (auto& language : list)
    {
        expectDrawable (language.native, styleOf (language, false), language.route + " native name");
        if (auto* object = copy[juce::Identifier (language.route)].getDynamicObject())
            for (auto& property : object->getProperties())
                for (bool bold : { false, true })
                {
                    expectDrawable (property.value.toString(), styleOf (language, bold),
                                    language.route + " " + property.name.toString());
                    ++texts;
                }
    }
    std::cout << "[ checked  ] " << list.size() << " languages, " << texts / 2 << " texts in plain and bold\n";
}

TEST (LanguageCoverage, everySpeciesNameInEveryLanguageHasGlyphs)
{
    auto list = languages();
    auto names = readDocument ("bird-names.json");
    auto* taxa = names["taxa"].getArray();
    if (list.empty() || taxa == nullptr)
        GTEST_SKIP() << "language-options.json or bird-names.json is not in " << resources.getFullPathName();
    int checked = 0;
    for (auto& taxon : *taxa)
    {
        auto scientific = taxon["scientific"].toString();
        expectDrawable (scientific, serifItalic (14.0f), "scientific name");
        for (auto& language : list)
        {
            auto label = taxon["labels"][juce::Identifier (language.route)].toString();
            if (label.isNotEmpty())
            {
                expectDrawable (label, styleOf (language, false), language.route + " name of " + scientific);
                ++checked;
            }
        }
    }
    std::cout << "[ checked  ] " << taxa->size() << " species, " << checked << " common names\n";
}
