// The translated documents are complete: every language of the list has every interface text, and
// every species has its name in the languages the product is first shown in.

#include "language/ShippedFacts.h"

#include "BirdsData.h"
#include "language/BirdsLanguages.h"

#include <gtest/gtest.h>

namespace
{
const BirdsLanguages& catalogue()
{
    return BirdsLanguages::get();
}

TEST (CompleteInterfaceTexts, everyLanguageOfTheListHasAll27TextsFilledIn)
{
    ASSERT_EQ (catalogue().count(), (int) shipped::routes.size());
    for (int i = 0; i < catalogue().count(); ++i)
    {
        const auto& route = catalogue().at (i).route;
        if (! catalogue().copy.hasProperty (juce::Identifier (route)))
        {
            ADD_FAILURE() << route << " has no texts";
            continue;
        }
        for (const char* key : shipped::keys)
            EXPECT_TRUE (catalogue().text (i, key).trim().isNotEmpty()) << route << " / " << key;
    }
}

TEST (CompleteInterfaceTexts, theCopyDocumentHasNoLanguageBeyondTheList)
{
    auto* document = catalogue().copy.getDynamicObject();
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getProperties().size(), catalogue().count());
}

TEST (CompleteSpeciesNames, everySpeciesIsNamedInTheFirstLanguages)
{
    const auto document = juce::JSON::parse (
        juce::String::fromUTF8 (BirdsData::birdnames_json, BirdsData::birdnames_jsonSize));
    const auto* taxa = document.getProperty ("taxa", {}).getArray();
    ASSERT_NE (taxa, nullptr);
    for (const auto& taxon : *taxa)
    {
        const auto labels = taxon.getProperty ("labels", {});
        for (const char* route : { "es", "es-ES", "en", "zh", "zh-Hant", "cmn-Hans", "pt", "pt-PT" })
            EXPECT_TRUE (labels.getProperty (route, {}).toString().isNotEmpty())
                << taxon.getProperty ("scientific", {}).toString() << " has no name in " << route;
    }
}

TEST (CompleteSpeciesNames, theDocumentUsesCrLfLineEnds)
{
    const juce::String text = juce::String::fromUTF8 (BirdsData::birdnames_json, BirdsData::birdnames_jsonSize);
    EXPECT_GT (text.indexOf ("\r\n"), 0);
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);
}
} // namespace
