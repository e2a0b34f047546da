#include "StateFixture.h"

namespace
{
using namespace statetests;

using LanguageChoice = StateTest;

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

TEST_F (LanguageChoice, theLanguageFileChoosesTheLanguageOfANewInstance)
{
    const std::pair<const char*, const char*> cases[] = {
        { "en\n", "en" },
        { "en\r\n", "en" }, // as earlier versions wrote it
        { "  es-ES \r\n", "es-ES" },
        { "pt_BR", "pt" },
        { "zh-TW", "zh-Hant" },
        { "nb", "no" },
        { "\xef\xbb\xbf"
          "fr-CA",
          "fr-CA" },
    };
    for (const auto& [content, route] : cases)
    {
        writeLanguageFile (juce::String::fromUTF8 (content));
        EXPECT_EQ (makeProcessor()->language(), route) << content;
    }
}

TEST_F (LanguageChoice, withoutAUsableLanguageFileTheSystemLanguageIsChosen)
{
    const int system = BirdsLanguages::get().systemIndex();
    EXPECT_EQ (makeProcessor()->languageSelection(), system); // no file

    writeLanguageFile ("klingon");
    EXPECT_EQ (makeProcessor()->languageSelection(), system);

    writeLanguageFile ("");
    EXPECT_EQ (makeProcessor()->languageSelection(), system);

    languageFile.deleteFile();
    ASSERT_TRUE (languageFile.createDirectory()); // a folder where the file should be
    EXPECT_EQ (makeProcessor()->languageSelection(), system);
}

TEST_F (LanguageChoice, aLanguageFileOf128BytesIsReadAndOneOf129BytesIsIgnored)
{
    const int system = BirdsLanguages::get().systemIndex();
    const auto route = system == languageIndexOf ("ja") ? juce::String ("ko") : juce::String ("ja");

    writeLanguageFile (route + juce::String::repeatedString (" ", 126));
    ASSERT_EQ (languageFile.getSize(), 128);
    EXPECT_EQ (makeProcessor()->language(), route);

    writeLanguageFile (route + juce::String::repeatedString (" ", 127));
    ASSERT_EQ (languageFile.getSize(), 129);
    EXPECT_EQ (makeProcessor()->languageSelection(), system);
}

TEST_F (LanguageChoice, settingALanguageWritesItsRouteAloneAndCreatesTheFolders)
{
    auto processor = makeProcessor();
    ASSERT_FALSE (languageFile.getParentDirectory().exists());
    processor->setLanguage ("es_AR.UTF-8");
    EXPECT_EQ (processor->languageSelection(), 0);
    EXPECT_EQ (processor->language(), "es");
    const auto bytes = bytesOf (languageFile);
    EXPECT_EQ (bytes, juce::MemoryBlock ("es", 2));

    processor->setLanguage ("ZH-hant");
    EXPECT_EQ (bytesOf (languageFile), juce::MemoryBlock ("zh-Hant", 7));
    EXPECT_EQ (makeProcessor()->language(), "zh-Hant"); // the next instance opens in it
}

TEST_F (LanguageChoice, theHostIsToldOnlyOfARealChangeAndOnlyAsNonParameterState)
{
    writeLanguageFile ("en");
    auto processor = makeProcessor();
    HostDisplayWatcher watcher;
    processor->addListener (&watcher);

    processor->setLanguage ("en");
    EXPECT_EQ (watcher.calls, 0);
    EXPECT_EQ (bytesOf (languageFile), juce::MemoryBlock ("en", 2)); // rewritten all the same

    processor->setLanguage ("de");
    EXPECT_EQ (watcher.calls, 1);
    EXPECT_EQ (watcher.nonParameterOnly, 1);

    processor->setLanguage ("de_DE");
    EXPECT_EQ (watcher.calls, 1);
    processor->removeListener (&watcher);
}

TEST_F (LanguageChoice, anUnknownCodeChangesNothingAndWritesNoFile)
{
    auto processor = makeProcessor();
    const int before = processor->languageSelection();
    HostDisplayWatcher watcher;
    processor->addListener (&watcher);
    for (const char* code : { "", "C", "xx-YY", "../../etc" })
        processor->setLanguage (code);
    processor->removeListener (&watcher);
    EXPECT_EQ (processor->languageSelection(), before);
    EXPECT_FALSE (languageFile.exists());
    EXPECT_FALSE (folder.exists());
    EXPECT_EQ (watcher.calls, 0);
}

TEST_F (LanguageChoice, anUnwritableLanguageFolderStillChangesTheLanguageForThisInstance)
{
    const auto blocker = folder.getChildFile ("Plovek Company");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (blocker.replaceWithText ("a file where the folder should be"));

    auto processor = makeProcessor();
    HostDisplayWatcher watcher;
    processor->addListener (&watcher);
    processor->setLanguage ("fr");
    processor->removeListener (&watcher);
    EXPECT_EQ (processor->language(), "fr");
    EXPECT_EQ (watcher.nonParameterOnly, 1);
    EXPECT_TRUE (blocker.existsAsFile());
    EXPECT_FALSE (languageFile.exists());
}

TEST (LanguageChoiceWithoutFile, anEmptyLanguageFileIsNeitherReadNorWritten)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BirdsProcessor processor (juce::File(), statetests::threeBirds());
    EXPECT_EQ (processor.languageSelection(), BirdsLanguages::get().systemIndex());
    processor.setLanguage ("it");
    EXPECT_EQ (processor.language(), "it");
}
} // namespace
