// The loader, `check` and `build` judge a recording by the same rules: each bad recording of the table
// is refused by all three, each good one accepted by all three.

#include "support/TestBanks.h"

#include "BankBuilder.h"
#include "BankCheck.h"
#include "BankError.h"
#include "BankWriter.h"
#include "bank/BankRules.h"
#include "bank/BirdBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct Case
{
    const char* what;
    testbanks::Entry entry;
    bool accepted;
    bool buildFolds = false; // the build takes any channel count and stores one
};

const std::vector<Case>& cases()
{
    using namespace testbanks;
    auto withValue = [] (float value) {
        auto e = floatEntry ("f", flat (64, 0.25f));
        e.samples[10] = value;
        return e;
    };
    auto stereo = entry ("s", sine (480, 440.0, 48000.0));
    stereo.channels = 2;
    static const std::vector<Case> all {
        { "a plain mono recording", entry ("a", sine (480, 440.0, 48000.0)), true },
        { "the lowest rate", entry ("r", sine (64, 440.0, 8000.0), 8000.0), true },
        { "below the lowest rate", entry ("r", sine (64, 440.0, 7999.0), 7999.0), false },
        { "the fewest frames", entry ("n", flat (BirdBank::minimumFrames)), true },
        { "one frame too few", entry ("n", flat (BirdBank::minimumFrames - 1)), false },
        { "the most frames", entry ("m", flat (BirdBank::maximumFrames, 0.0f)), true },
        { "one frame too many", entry ("m", flat (BirdBank::maximumFrames + 1, 0.0f)), false },
        { "the largest magnitude", withValue (BirdBank::maximumSampleMagnitude), true },
        { "past the largest magnitude", withValue (BirdBank::maximumSampleMagnitude * 1.01f), false },
        { "a NaN", withValue (std::numeric_limits<float>::quiet_NaN()), false },
        { "an infinity", withValue (std::numeric_limits<float>::infinity()), false },
        { "two channels", stereo, false, true },
    };
    return all;
}

struct Agreement : testing::TestWithParam<size_t>
{};

TEST_P (Agreement, theLoaderCheckAndBuildJudgeARecordingAlike)
{
    const auto c = cases()[GetParam()];
    SCOPED_TRACE (c.what);
    juce::TemporaryFile bank (".bank");
    testbanks::write (bank.getFile(), { c.entry });

    const bool loaded = BirdBank::load (bank.getFile())->size() == 1;
    const auto report = banktool::checkBank (bank.getFile());
    const bool checkFindsAnError = std::any_of (report.findings.begin(), report.findings.end(),
                                                [] (const auto& f) { return f.fatal; });
    EXPECT_EQ (loaded, c.accepted);
    EXPECT_EQ (checkFindsAnError, ! c.accepted);

    // The same sound as a file a user brings to `build`.
    juce::TemporaryFile source (".wav");
    source.getFile().replaceWithData (
        testbanks::wavBytes (c.entry.samples, c.entry.sampleRate, c.entry.channels, c.entry.bitsPerSample).getData(),
        testbanks::wavBytes (c.entry.samples, c.entry.sampleRate, c.entry.channels, c.entry.bitsPerSample).getSize());
    bool built = true;
    try
    {
        auto recording = banktool::readRecording (source.getFile(), "row 2");
        recording.id = "x";
        recording.name = "x";
        juce::TemporaryFile out (".bank");
        banktool::writeBank (out.getFile(), { recording }, 24);
        EXPECT_EQ (BirdBank::load (out.getFile())->size(), 1) << "a bank the build writes must load";
    }
    catch (const banktool::BankError&)
    {
        built = false;
    }
    EXPECT_EQ (built, c.accepted || c.buildFolds);
}

INSTANTIATE_TEST_SUITE_P (BadAndGoodRecordings, Agreement, testing::Range<size_t> (0, cases().size()));

juce::String catalogueOf (const juce::File& bank)
{
    juce::ZipFile zip (bank);
    bankrules::Faults faults;
    return juce::JSON::toString (bankrules::readCatalogue (zip, faults));
}

TEST (BankCatalogue, aWrittenCatalogueCarriesItsSchemaAndLoads)
{
    banktool::BankRecording r;
    r.id = "x";
    r.name = "X";
    r.sampleRate = 48000.0;
    r.audio.setSize (1, 64);
    r.audio.clear();
    juce::TemporaryFile out (".bank");
    banktool::writeBank (out.getFile(), { r }, 16);
    juce::ZipFile zip (out.getFile());
    bankrules::Faults faults;
    const auto document = bankrules::readCatalogue (zip, faults);
    EXPECT_EQ ((int) document.getProperty (bankrules::key::schema, {}), bankrules::catalogueSchema);
    ASSERT_NE (document.getProperty (bankrules::key::recordings, {}).getArray(), nullptr);
    EXPECT_EQ (BirdBank::load (out.getFile())->size(), 1);
}

TEST (BankCatalogue, aBareArrayStillLoads)
{
    juce::TemporaryFile bank (".bank");
    testbanks::write (bank.getFile(), { testbanks::entry ("a", testbanks::flat (64)) });
    ASSERT_TRUE (catalogueOf (bank.getFile()).trimStart().startsWith ("["));
    EXPECT_EQ (BirdBank::load (bank.getFile())->size(), 1);
}

TEST (BankCatalogue, aNewerSchemaIsRefusedByTheLoaderAndExplainedByCheck)
{
    const auto entry = testbanks::entry ("a", testbanks::flat (64));
    const juce::String item = R"({"filename": "a.wav", "id": "a", "name": "A"})";
    for (const auto& [text, loads] :
         std::vector<std::pair<juce::String, bool>> { { R"({"schema": 1, "recordings": [)" + item + "]}", true },
                                                      { R"({"schema": 2, "recordings": [)" + item + "]}", false },
                                                      { R"({"recordings": [)" + item + "]}", false },
                                                      { R"({"schema": 1, "recordings": []})", false },
                                                      { R"({"schema": 1, "recordings": {}})", false } })
    {
        SCOPED_TRACE (text);
        juce::TemporaryFile bank (".bank");
        testbanks::write (bank.getFile(), { entry }, text);
        EXPECT_EQ (BirdBank::load (bank.getFile())->size() == 1, loads);
        const auto report = banktool::checkBank (bank.getFile());
        EXPECT_EQ (
            std::none_of (report.findings.begin(), report.findings.end(), [] (const auto& f) { return f.fatal; }),
            loads);
    }
}
} // namespace
