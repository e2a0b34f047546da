#include "EditorHarness.h"

#include "editor/EditorProbe.h"

// Every fader finds its caption and its abbreviation by the keys its parameter's row names, never by
// its place in the panel, and every key a row names has its texts.

using birdsEngine::ParameterTable;
using editortest::EditorTest;

TEST (ParameterCaptions, everyRowsCaptionKeyHasATextInEveryLanguage)
{
    const auto& languages = BirdsLanguages::get();
    for (int index = 0; index < languages.count(); ++index)
        for (const auto& definition : ParameterTable::definitions)
            EXPECT_TRUE (languages.text (index, definition.captionKey).isNotEmpty())
                << languages.at (index).route << " has no caption \"" << definition.captionKey << "\"";
}

TEST (ParameterCaptions, everyShortCaptionKeyOfARowIsKnownAndEveryKnownOneBelongsToARow)
{
    const auto known = BirdsEditorProbe::shortCaptionKeys();
    juce::StringArray named;
    for (const auto& definition : ParameterTable::definitions)
        if (juce::String (definition.shortCaptionKey).isNotEmpty())
        {
            named.add (definition.shortCaptionKey);
            EXPECT_TRUE (known.contains (definition.shortCaptionKey)) << definition.shortCaptionKey;
        }
    for (const auto& key : known)
        EXPECT_TRUE (named.contains (key)) << key << " belongs to no row";
}

class FaderCaptions : public EditorTest, public testing::WithParamInterface<const char*>
{};

TEST_P (FaderCaptions, eachFaderShowsTheCaptionOfItsOwnParameter)
{
    const char* route = GetParam();
    open (route);
    const int index = BirdsLanguages::get().indexFor (route);
    for (const auto& definition : ParameterTable::definitions)
        EXPECT_EQ (fader (definition.id).getTitle(), BirdsLanguages::get().text (index, definition.captionKey))
            << route << " " << definition.id;
}

INSTANTIATE_TEST_SUITE_P (Routes, FaderCaptions, testing::Values ("en", "es", "ja"));

TEST (ParameterCaptions, abbreviationsAreFoundByKey)
{
    EXPECT_EQ (BirdsEditorProbe::shortCaptionOfKey ("en", "releaseShort"), "Rel.");
    EXPECT_EQ (BirdsEditorProbe::shortCaptionOfKey ("es", "releaseShort"), "Suelta");
    EXPECT_EQ (BirdsEditorProbe::shortCaptionOfKey ("fr", "releaseShort"), "");
}
