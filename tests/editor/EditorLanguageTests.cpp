#include "EditorHarness.h"

using editortest::EditorTest;
using editortest::languageIndex;
using editortest::utf8;

TEST_F (EditorTest, englishTextsLandWhereTheyBelong)
{
    auto& e = open ("en");
    EXPECT_EQ (label ("species-label").getText(), "Species");
    EXPECT_EQ (label ("language-label").getText(), "Language");
    EXPECT_EQ (languageBox().getTitle(), "Language");
    EXPECT_EQ (languageBox().getTooltip(), utf8 ("Language · English"));
    EXPECT_EQ (languageBox().getSelectedId(), 3) << "English is entry 2 of the catalogue";
    EXPECT_EQ (speciesBox().getTitle(), "Species");
    EXPECT_EQ (speciesBox().getTextWhenNothingSelected(), "No species available");
    EXPECT_EQ (speciesBox().getTextWhenNoChoicesAvailable(), "No species available");
    EXPECT_EQ (previewButton().getButtonText(), "Listen");
    EXPECT_EQ (previewButton().getTitle(), "Listen");
    EXPECT_EQ (previewButton().getDescription(), "Hold to hear the bird.");
    EXPECT_EQ (previewButton().getTooltip(), "Hold to hear the bird.");
    auto& keys = part<BirdsEditor::MidiKeys> ("midi-keyboard");
    EXPECT_EQ (keys.getTitle(), "MIDI keyboard");
    EXPECT_EQ (keys.getTooltip(), "MIDI keyboard");
    EXPECT_EQ (BirdsEditorProbe::sectionTitles (e)[0], "Voice");
    EXPECT_EQ (BirdsEditorProbe::sectionTitles (e)[3], "Output");
    EXPECT_EQ (fader ("tone").getTitle(), "Timbre");
    EXPECT_EQ (fader ("glide").getTitle(), "Glide");
    EXPECT_TRUE (fader ("gain").getDescription().startsWith ("Use the arrow keys"));
    EXPECT_EQ (speciesBox().getText(), "Toco Toucan") << "the default species, by its English name";
}

TEST_F (EditorTest, applyingTheLanguageInEffectAgainRelabelsLaysOutAndRepaintsNothing)
{
    auto& e = open ("de");
    auto& peer = show();
    // Marks that a second real application would overwrite.
    label ("species-label").setText ("marked", juce::dontSendNotification);
    previewButton().setButtonText ("marked");
    fader ("gain").setBounds (1, 2, 3, 4);
    peer.repaints.clear();

    e.applyLanguage (languageIndex ("de"));

    EXPECT_EQ (label ("species-label").getText(), "marked");
    EXPECT_EQ (previewButton().getButtonText(), "marked");
    EXPECT_EQ (fader ("gain").getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_TRUE (peer.repaints.empty());
}

TEST_F (EditorTest, switchingFromEnglishToArabicMirrorsTheWholeWindow)
{
    auto& e = open ("en");
    const auto speciesX = speciesBox().getX(), languageX = languageBox().getX();
    const auto padX = part ("xy").getX();
    const auto voiceX = BirdsEditorProbe::sectionAreas (e)[0].getX();
    ASSERT_LT (speciesX, languageX);
    EXPECT_FALSE (BirdsEditorProbe::rightToLeft (e));

    e.applyLanguage (languageIndex ("ar"));

    EXPECT_TRUE (BirdsEditorProbe::rightToLeft (e));
    EXPECT_EQ (label ("species-label").getText(), utf8 ("النوع"));
    EXPECT_EQ (label ("language-label").getText(), utf8 ("اللغة"));
    EXPECT_EQ (previewButton().getButtonText(), utf8 ("استماع"));
    EXPECT_EQ (BirdsEditorProbe::sectionTitles (e)[0], utf8 ("الصوت"));

    EXPECT_EQ (speciesBox().getX(), speciesX + 198 + 10) << "the species column moves right";
    EXPECT_EQ (languageBox().getX(), speciesX) << "the language column takes the block's left end";
    EXPECT_LT (part ("xy").getX(), padX);
    EXPECT_EQ (part ("xy").getX(), 16) << "the pad column at the left end";
    EXPECT_GT (BirdsEditorProbe::sectionAreas (e)[0].getX(), voiceX);
    EXPECT_EQ (BirdsEditorProbe::sectionAreas (e)[0].getRight(), 914) << "Voice at the right end of the panel";

    for (auto* id : { "species-label", "language-label", "scientific" })
        EXPECT_EQ (label (id).getJustificationType(), juce::Justification::centredRight) << id;
    EXPECT_EQ (speciesBox().getJustificationType(), juce::Justification::centredRight);
    EXPECT_EQ (languageBox().getJustificationType(), juce::Justification::centredRight);

    e.applyLanguage (languageIndex ("en"));
    EXPECT_EQ (speciesBox().getX(), speciesX);
    EXPECT_EQ (label ("scientific").getJustificationType(), juce::Justification::centredLeft);
}

TEST_F (EditorTest, theLooksLanguageIsTheRouteInEffectForRegionalFaces)
{
    auto& e = open ("ja");
    EXPECT_EQ (BirdsEditorProbe::lookLanguage (e), "ja");
    for (auto* route : { "zh-Hant", "zh", "ko", "en" })
    {
        e.applyLanguage (languageIndex (route));
        EXPECT_EQ (BirdsEditorProbe::lookLanguage (e), route);
    }
}

struct ShortCaptionCase
{
    const char* route;
    std::array<const char*, BirdsEditor::faderCount> captions;
};

class EditorShortCaptions : public testing::TestWithParam<ShortCaptionCase>
{};

TEST_P (EditorShortCaptions, eachLanguageGetsItsOwnAbbreviationsOrNone)
{
    const auto& c = GetParam();
    for (size_t k = 0; k < c.captions.size(); ++k)
        EXPECT_EQ (BirdsEditorProbe::shortCaption (c.route, k), utf8 (c.captions[k]))
            << c.route << ", fader " << BirdsEditor::controls[k].id;
}

INSTANTIATE_TEST_SUITE_P (
    Routes, EditorShortCaptions,
    testing::Values (
        ShortCaptionCase {
            "es", { "", "", "", "Desliz.", "", "", "Suelta", "Satur.", "", "Tiempo", "Retorno", "Reverb", "Nivel" } },
        ShortCaptionCase {
            "es-ES",
            { "", "", "", "Desliz.", "", "", "Suelta", "Satur.", "", "Tiempo", "Retorno", "Reverb", "Nivel" } },
        ShortCaptionCase {
            "en", { "", "", "Voice", "Glide", "", "Atk.", "Rel.", "Drive", "", "Time", "Feedbk.", "Reverb", "Gain" } },
        ShortCaptionCase { "fr", { "", "", "", "", "", "", "", "", "", "", "", "", "" } },
        ShortCaptionCase { "pt-PT", { "", "", "", "", "", "", "", "", "", "", "", "", "" } },
        ShortCaptionCase { "fr-CA", { "", "", "", "", "", "", "", "", "", "", "", "", "" } }));

TEST_F (EditorTest, theSelectedSpeciesStaysSelectedWithItsNameInTheNewLanguage)
{
    auto& e = open ("en");
    automateSpecies (2);
    ASSERT_EQ (speciesBox().getText(), "American Flamingo");

    e.applyLanguage (languageIndex ("de"));
    EXPECT_EQ (speciesBox().getSelectedId(), 3);
    EXPECT_EQ (speciesBox().getText(), "Kubaflamingo");
    EXPECT_EQ (speciesBox().getItemText (0), "Wanderdrossel");
    EXPECT_EQ (speciesBox().getDescription(), utf8 ("Kubaflamingo · Phoenicopterus ruber"));
    EXPECT_EQ (scene().getTitle(), "Kubaflamingo");

    e.applyLanguage (languageIndex ("ja"));
    EXPECT_EQ (speciesBox().getText(), utf8 ("ベニイロフラミンゴ"));
}

TEST_F (EditorTest, aSpeciesWithoutANameInTheLanguageIsShownByItsBankName)
{
    open ("ar");
    automateSpecies (1);
    const auto bankName = processor->getBank().names()[1];
    ASSERT_TRUE (bankName.startsWith ("Tuc"));
    EXPECT_EQ (speciesBox().getText(), bankName);
    EXPECT_EQ (speciesBox().getDescription(), bankName + utf8 (" \xc2\xb7 Ramphastos toco"));
}

TEST_F (EditorTest, aSpeciesWithoutANameInTheLanguageOrTheBankIsDescribedByItsScientificNameAlone)
{
    auto toco = testbanks::entry ("ramphastos-toco", testbanks::sine (4800, 440.0, 48000.0));
    toco.name = "";
    toco.scientific = "Ramphastos toco";
    open ("ar", testbanks::make ({ toco }));
    EXPECT_EQ (speciesBox().getText(), "Ramphastos toco");
    EXPECT_EQ (speciesBox().getDescription(), "Ramphastos toco") << "no dot when both names are the same";
    EXPECT_EQ (speciesBox().getTooltip(), "Ramphastos toco");
}

TEST_F (EditorTest, theLanguageSelectorSetsTheProcessorsLanguageAndRelabelsTheWindow)
{
    open ("en");
    languageBox().setSelectedId (languageIndex ("fr") + 1, juce::sendNotificationSync);

    EXPECT_EQ (processor->language(), "fr");
    EXPECT_EQ (languageFile.getFile().loadFileAsString().trim(), "fr") << "remembered for the next instance";
    EXPECT_EQ (label ("species-label").getText(), utf8 ("Espèce"));
    EXPECT_EQ (previewButton().getButtonText(), utf8 ("Écouter"));
    EXPECT_EQ (languageBox().getTooltip(), utf8 ("Langue · Français"));
}

TEST_F (EditorTest, aLanguageTheCatalogueLacksIsIgnoredBySelectorAndWindow)
{
    auto& e = open ("en");
    languageBox().addItem ("nowhere", 999);
    languageBox().setSelectedId (999, juce::sendNotificationSync);
    EXPECT_EQ (processor->language(), "en");
    EXPECT_EQ (label ("species-label").getText(), "Species");

    // An index outside the catalogue reads as its first entry, Argentine Spanish.
    e.applyLanguage (100000);
    EXPECT_EQ (label ("species-label").getText(), "Especie");
    EXPECT_EQ (languageBox().getSelectedId(), 1);
    EXPECT_FALSE (BirdsEditorProbe::rightToLeft (e));
}
