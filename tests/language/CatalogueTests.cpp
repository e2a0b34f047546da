#include "language/BirdsLanguages.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
const BirdsLanguages& catalogue()
{
    return BirdsLanguages::get();
}

juce::var parse (const char* json)
{
    return juce::JSON::parse (juce::String::fromUTF8 (json));
}

struct CodeCase
{
    const char* code;
    int index;
};

class LanguageCodes : public ::testing::TestWithParam<CodeCase>
{};

TEST_P (LanguageCodes, codeNamesTheExpectedLanguage)
{
    EXPECT_EQ (catalogue().indexFor (GetParam().code), GetParam().index) << "code \"" << GetParam().code << "\"";
}

INSTANTIATE_TEST_SUITE_P (
    IndexFor, LanguageCodes,
    ::testing::Values (
        // Locale strings: separator, character set and modifier are dropped, then parents are tried.
        CodeCase { "en_US.UTF-8", 2 }, CodeCase { "  de_DE.ISO-8859-15@euro ", 8 }, CodeCase { "fr_FR@euro", 7 },
        CodeCase { "en-GB-oxendict", 2 },
        // Tags and routes, case ignored.
        CodeCase { "es-AR", 0 }, CodeCase { "ES", 0 }, CodeCase { "es_MX", 0 }, CodeCase { "es-ES", 1 },
        CodeCase { "pt-BR", 12 }, CodeCase { "pt_BR", 12 }, CodeCase { "pt-PT", 13 }, CodeCase { "PA-guru", 121 },
        CodeCase { "fr-CA", 57 }, CodeCase { "fr_BE", 7 },
        // Chinese: traditional characters for Taiwan, Hong Kong and Macao, simplified elsewhere.
        CodeCase { "zh_TW", 11 }, CodeCase { "zh-HK", 11 }, CodeCase { "zh-mo", 11 }, CodeCase { "zh_CN", 10 },
        CodeCase { "zh-SG", 10 }, CodeCase { "zh-Hans", 10 }, CodeCase { "zh-Hant-TW", 11 },
        CodeCase { "zh-Hans-TW", 10 }, CodeCase { "zh", 10 },
        // Aliases for codes that name a language under another route.
        CodeCase { "nb_NO", 112 }, CodeCase { "IW", 67 }, CodeCase { "in_ID", 74 }, CodeCase { "sr_RS", 174 },
        CodeCase { "sr-Cyrl-RS", 174 }, CodeCase { "yi", 175 }, CodeCase { "tl_PH", 54 }, CodeCase { "qu_PE", 17 },
        CodeCase { "yue-HK", 19 }, CodeCase { "cmn-CN", 18 }, CodeCase { "tlh", 170 }, CodeCase { "nn_NO", 172 },
        // Nothing to name.
        CodeCase { "", -1 }, CodeCase { "   ", -1 }, CodeCase { "C", -1 }, CodeCase { "POSIX", -1 },
        CodeCase { "C.UTF-8", -1 }, CodeCase { "-", -1 }, CodeCase { "xx-YY", -1 }, CodeCase { "zz_TW", -1 }));

TEST (LanguageCatalogue, theTraditionalChineseRuleEndsTheWalkEvenWhenTheCatalogueLacksTraditionalChinese)
{
    const BirdsLanguages small (parse (R"([{"route":"es","tag":"es-AR"},{"route":"zh","tag":"zh-Hans"}])"), {});
    EXPECT_EQ (small.indexFor ("zh-TW"), -1);
    EXPECT_EQ (small.indexFor ("zh-CN"), 1);
}

TEST (LanguageCatalogue, anAliasThatNamesAMissingRouteGivesNoLanguage)
{
    const BirdsLanguages small (parse (R"([{"route":"es"},{"route":"nb"}])"), {});
    EXPECT_EQ (small.indexFor ("nb_NO"), 1); // the route itself matches before any alias
    EXPECT_EQ (small.indexFor ("iw"), -1);
}

TEST (LanguageCatalogue, systemLanguageFallsBackToUserLanguageAndRegionThenToArgentineSpanish)
{
    EXPECT_EQ (catalogue().systemIndexFor ("en-US", "fr", "FR"), 2);
    EXPECT_EQ (catalogue().systemIndexFor ("C", "pt", "BR"), 12);
    EXPECT_EQ (catalogue().systemIndexFor ("", "zh", "TW"), 11);
    EXPECT_EQ (catalogue().systemIndexFor ("C", "C", ""), 0);
    EXPECT_EQ (catalogue().systemIndexFor ("POSIX", "", ""), 0);
    EXPECT_GE (catalogue().systemIndex(), 0);
    EXPECT_LT (catalogue().systemIndex(), catalogue().count());
}

TEST (LanguageCatalogue, preferredIndexTakesTheFirstCodeThatNamesALanguage)
{
    EXPECT_EQ (catalogue().preferredIndex ("de_AT", "en"), 8);
    EXPECT_EQ (catalogue().preferredIndex ("C", "en"), 2);
    EXPECT_EQ (catalogue().preferredIndex ("C", "POSIX"), 0);
}

TEST (LanguageCatalogue, entriesCarryRouteTagOwnNameAndDirection)
{
    const auto& es = catalogue().at (0);
    EXPECT_EQ (es.route, "es");
    EXPECT_EQ (es.tag, "es-AR");
    EXPECT_EQ (es.native, "Español (Argentina)");
    EXPECT_FALSE (es.rightToLeft);
    EXPECT_EQ (catalogue().at (10).native, juce::String::fromUTF8 ("中文（简体）"));
    EXPECT_EQ (catalogue().at (121).native, juce::String::fromUTF8 ("ਪੰਜਾਬੀ (ਗੁਰਮੁਖੀ)"));
    EXPECT_TRUE (catalogue().at (67).rightToLeft);
}

TEST (LanguageCatalogue, anIndexOutOfRangeGivesArgentineSpanish)
{
    for (int index : { -1, -1000, catalogue().count(), 500, std::numeric_limits<int>::min() })
        EXPECT_EQ (catalogue().at (index).route, "es") << index;
    EXPECT_EQ (catalogue().text (500, "species"), "Especie");
    EXPECT_EQ (catalogue().text (-1, "language"), "Idioma");
}

TEST (LanguageCatalogue, textsAreLookedUpByRouteAndKey)
{
    EXPECT_EQ (catalogue().text (2, "species"), "Species");
    EXPECT_EQ (catalogue().text (0, "previewHelp"), juce::String::fromUTF8 ("Mantené pulsado para escuchar el ave."));
    EXPECT_EQ (catalogue().text (1, "previewHelp"), juce::String::fromUTF8 ("Mantén pulsado para escuchar el ave."));
    EXPECT_EQ (catalogue().text (1, "species"), "Especie");
}

TEST (LanguageCatalogue, anEmptyOrUnknownKeyGivesAnEmptyText)
{
    EXPECT_EQ (catalogue().text (2, ""), "");
    EXPECT_EQ (catalogue().text (2, "title"), "");
    EXPECT_EQ (catalogue().text (2, "Species"), ""); // keys are case-sensitive
}

TEST (LanguageCatalogue, aLanguageMissingFromTheCopyDocumentHasEmptyTextsAndNoFallback)
{
    const BirdsLanguages small (parse (R"([{"route":"es"},{"route":"xx"}])"),
                                parse (R"({"es":{"species":"Especie"}})"));
    EXPECT_EQ (small.text (0, "species"), "Especie");
    EXPECT_EQ (small.text (1, "species"), "");
}

TEST (LanguageCatalogue, missingMembersReadAsEmptyAndOnlyExactRtlIsRightToLeft)
{
    const BirdsLanguages small (
        parse (R"([{"route":"ar","dir":"rtl"},{"route":"he","dir":"RTL"},{"tag":"x-only-tag"},42])"), {});
    ASSERT_EQ (small.count(), 4);
    EXPECT_TRUE (small.at (0).rightToLeft);
    EXPECT_FALSE (small.at (1).rightToLeft);
    EXPECT_EQ (small.at (2).route, "");
    EXPECT_EQ (small.at (2).native, "");
    EXPECT_EQ (small.indexFor ("x-only-tag"), 2);
    EXPECT_EQ (small.at (3).route, "");
    EXPECT_EQ (small.text (2, "species"), ""); // no route, no text
}

TEST (LanguageCatalogue, aListThatIsNotAnArrayGivesAnEmptyCatalogue)
{
    for (const auto& options : { juce::var(), parse ("{\"route\":\"es\"}"), parse ("[ broken"), juce::var ("es") })
    {
        const BirdsLanguages empty (options, parse (R"({"es":{"species":"Especie"}})"));
        EXPECT_EQ (empty.count(), 0);
        EXPECT_EQ (empty.at (0).route, "");
        EXPECT_EQ (empty.at (-1).native, "");
        EXPECT_FALSE (empty.at (3).rightToLeft);
        EXPECT_EQ (empty.indexFor ("es"), -1);
        EXPECT_EQ (empty.systemIndex(), 0);
        EXPECT_EQ (empty.text (0, "species"), "");
    }
}

TEST (LanguageCatalogue, aCopyDocumentThatDoesNotParseEmptiesTheTextsButKeepsTheList)
{
    const BirdsLanguages broken (parse (R"([{"route":"es"},{"route":"en"}])"), parse ("{ \"es\": "));
    EXPECT_EQ (broken.count(), 2);
    EXPECT_EQ (broken.indexFor ("en"), 1);
    EXPECT_EQ (broken.text (0, "species"), "");
}
} // namespace
