#include "StateFixture.h"

#include <atomic>
#include <thread>

namespace
{
using namespace statetests;

using SavedState = StateTest;

TEST_F (SavedState, aStateRestoredInAFreshInstanceGivesTheSameParametersBirdAndLanguageAndSavesTheSameBytes)
{
    auto original = makeProcessor();
    setDistinctValues (*original);
    original->setLanguage ("ja");
    const auto state = saved (*original);

    languageFile.deleteFile(); // the fresh instance starts in the system's language
    auto fresh = makeProcessor();
    restore (*fresh, state);

    expectSameParameters (*original, *fresh);
    EXPECT_EQ (fresh->language(), "ja");
    EXPECT_EQ (fresh->languageSelection(), languageIndexOf ("ja"));
    EXPECT_EQ (fresh->speciesScientific ((int) valueOf (*fresh, "species")), "Scientific pavo-cristatus");
    EXPECT_EQ (xmlTextOf (saved (*fresh)), xmlTextOf (state)) << "what loading gives back is what was saved";
}

TEST_F (SavedState, restoringWhileAudioRunsOnAnotherThreadGivesTheSameParametersBirdAndLanguage)
{
    auto original = makeProcessor();
    setDistinctValues (*original);
    original->setLanguage ("pt-PT");
    const auto state = saved (*original);

    auto fresh = makeProcessor();
    fresh->prepareToPlay (48000.0, 256);
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 64, 0.9f), 0);
        while (running.load())
        {
            fresh->processBlock (buffer, midi);
            midi.clear();
            ++blocks;
        }
    });
    while (blocks.load() < 4)
        std::this_thread::yield();
    for (int i = 0; i < 20; ++i)
        restore (*fresh, state);
    const int blocksBefore = blocks.load();
    while (blocks.load() < blocksBefore + 4)
        std::this_thread::yield();
    running = false;
    audio.join();

    expectSameParameters (*original, *fresh);
    EXPECT_EQ (fresh->language(), "pt-PT");
    const auto again = saved (*fresh);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (again.getData(), (int) again.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("birdID"), "pavo-cristatus");
    EXPECT_EQ (xml->getStringAttribute ("uiLanguage"), "pt-PT");
}

TEST_F (SavedState, theSavedXmlCarriesLanguageBirdAndOneParamPerParameter)
{
    auto processor = makeProcessor();
    processor->setLanguage ("es-ES");
    setValue (*processor, "species", 1.0f);
    const auto state = saved (*processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("ZorvelBirds"));
    EXPECT_EQ (xml->getStringAttribute ("uiLanguage"), "es-ES");
    EXPECT_EQ (xml->getStringAttribute ("birdID"), "ramphastos-toco");
    EXPECT_EQ (xml->getNumChildElements(), 14);
    EXPECT_EQ (xml->getChildByAttribute ("id", "species")->getDoubleAttribute ("value"), 1.0);
}

TEST_F (SavedState, savingWithAnEmptyBankWritesNoBird)
{
    auto processor = makeProcessor (nullptr);
    const auto state = saved (*processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->hasAttribute ("birdID"));
    EXPECT_TRUE (xml->hasAttribute ("uiLanguage"));
}

TEST_F (SavedState, theBirdIsRestoredByIdentityWhenTheBankOrderChanged)
{
    // The saved index always names another bird; the first place of the bank counts as well.
    struct Case
    {
        std::vector<juce::String> bank;
        double savedIndex;
        float restoredIndex;
    };
    const Case cases[] {
        { { "pavo-cristatus", "turdus-migratorius", "ramphastos-toco" }, 0.0, 2.0f },
        { { "ramphastos-toco", "pavo-cristatus", "turdus-migratorius" }, 2.0, 0.0f },
        { { "pavo-cristatus", "ramphastos-toco", "turdus-migratorius" }, 0.0, 1.0f },
    };
    for (const auto& c : cases)
    {
        auto processor = makeProcessor (threeBirds (c.bank));
        juce::StringPairArray attributes;
        attributes.set ("birdID", "ramphastos-toco");
        restore (*processor,
                 handMadeState ("ZorvelBirds", attributes, { { "species", c.savedIndex }, { "gain", 0.5 } }));
        EXPECT_EQ (valueOf (*processor, "species"), c.restoredIndex) << c.bank[0];
        EXPECT_EQ (valueOf (*processor, "gain"), 0.5f);
    }
}

TEST_F (SavedState, anUnknownBirdKeepsTheSavedIndex)
{
    auto processor = makeProcessor();
    juce::StringPairArray attributes;
    attributes.set ("birdID", "dodo");
    restore (*processor, handMadeState ("ZorvelBirds", attributes, { { "species", 2.0 } }));
    EXPECT_EQ (valueOf (*processor, "species"), 2.0f);
}

TEST_F (SavedState, anUnknownLanguageKeepsTheCurrentOne)
{
    auto processor = makeProcessor();
    processor->setLanguage ("en");
    for (const char* code : { "klingon", "", "C" })
    {
        juce::StringPairArray attributes;
        attributes.set ("uiLanguage", code);
        restore (*processor, handMadeState ("ZorvelBirds", attributes, { { "gain", 0.25 } }));
        EXPECT_EQ (processor->language(), "en") << code;
    }
    EXPECT_EQ (valueOf (*processor, "gain"), 0.25f);
}

TEST_F (SavedState, aRestoredLanguageTakesEffectWithoutWritingTheFileOrTellingTheHost)
{
    auto processor = makeProcessor();
    processor->setLanguage ("en");
    HostDisplayWatcher watcher;
    processor->addListener (&watcher);
    juce::StringPairArray attributes;
    attributes.set ("uiLanguage", "zh_TW");
    restore (*processor, handMadeState ("ZorvelBirds", attributes, {}));
    processor->removeListener (&watcher);
    EXPECT_EQ (processor->language(), "zh-Hant");
    EXPECT_EQ (languageFile.loadFileAsString(), "en");
    EXPECT_EQ (watcher.nonParameterOnly, 0);
}

TEST_F (SavedState, aForeignRootOrUnreadableDataChangesNothing)
{
    auto processor = makeProcessor();
    processor->setLanguage ("en");
    setDistinctValues (*processor);
    auto reference = makeProcessor();
    setDistinctValues (*reference);

    juce::StringPairArray attributes;
    attributes.set ("uiLanguage", "ja");
    attributes.set ("birdID", "turdus-migratorius");
    restore (*processor, handMadeState ("OtherInstrument", attributes, { { "gain", 0.05 }, { "species", 0.0 } }));
    const char garbage[] = "not a saved state at all";
    processor->setStateInformation (garbage, (int) sizeof (garbage));
    processor->setStateInformation (nullptr, 0);
    juce::XmlElement notBinary ("ZorvelBirds");
    const auto text = notBinary.toString();
    processor->setStateInformation (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());

    EXPECT_EQ (processor->language(), "en");
    expectSameParameters (*reference, *processor);
}

TEST_F (SavedState, anOlderStateRestoresTheLaterControlsToTheirDefaults)
{
    auto processor = makeProcessor();
    setDistinctValues (*processor);
    restore (*processor, handMadeState ("ZorvelBirds", {},
                                        { { "gain", 0.4 },
                                          { "tone", 0.6 },
                                          { "drive", 0.1 },
                                          { "echo", 0.2 },
                                          { "space", 0.3 },
                                          { "species", 1.0 } }));
    EXPECT_FLOAT_EQ (valueOf (*processor, "gain"), 0.4f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "tone"), 0.6f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "space"), 0.3f);
    EXPECT_EQ (valueOf (*processor, "species"), 1.0f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "vowel"), 0.45f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "voice"), 0.5f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "glide"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "vibrato"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "time"), 0.233f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "feedback"), 0.36f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "attack"), 0.002f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "release"), 0.045f);
}

TEST_F (SavedState, speciesTextsOutsideTheBankAreEmptyOrTheInstallHint)
{
    auto processor = makeProcessor();
    EXPECT_EQ (processor->speciesScientific (0), "Scientific turdus-migratorius");
    EXPECT_EQ (processor->speciesCredit (0).isNotEmpty(), true);
    EXPECT_NE (processor->speciesCredit (0), BirdsProcessor::installHint);
    for (int index : { -1, 3, 1000 })
    {
        EXPECT_EQ (processor->speciesScientific (index), "") << index;
        EXPECT_EQ (processor->speciesCredit (index), "Instale Zorvel Birds.bank junto al instrumento.") << index;
    }
}
} // namespace
