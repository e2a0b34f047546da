#include "ForgedZip.h"
#include "support/AllocationCounter.h"
#include "support/TestBanks.h"

#include <gtest/gtest.h>

namespace
{
using testbanks::Entry;

std::vector<float> ramp (int frames)
{
    std::vector<float> out ((size_t) frames);
    for (int i = 0; i < frames; ++i)
        out[(size_t) i] = (float) (i % 100) / 200.0f;
    return out;
}

std::shared_ptr<const BirdBank> loadText (const juce::String& catalogue, std::vector<Entry> entries = {})
{
    juce::TemporaryFile temp (".bank");
    testbanks::write (temp.getFile(), entries, catalogue);
    return BirdBank::load (temp.getFile());
}
} // namespace

TEST (BirdBankLoading, aValidBankLoadsEveryRecordingInCatalogueOrder)
{
    auto first = testbanks::entry ("turdus-migratorius", ramp (480), 48000.0);
    auto second = testbanks::entry ("ramphastos-toco", ramp (300), 22050.0);
    const auto bank = testbanks::make ({ first, second });

    ASSERT_EQ (bank->size(), 2);
    EXPECT_EQ (bank->names(), juce::StringArray ({ "Name of turdus-migratorius", "Name of ramphastos-toco" }));
    const auto* recording = bank->at (1);
    ASSERT_NE (recording, nullptr);
    EXPECT_EQ (recording->id, "ramphastos-toco");
    EXPECT_EQ (recording->scientific, "Scientific ramphastos-toco");
    EXPECT_EQ (recording->credit, "by ramphastos-toco\nCC0-1.0\ntest\nnone");
    EXPECT_EQ (recording->sampleRate, 22050.0);
    EXPECT_EQ (recording->audio.getNumChannels(), 1);
    EXPECT_EQ (recording->audio.getNumSamples(), 300);
    EXPECT_NEAR (recording->audio.getSample (0, 50), 0.25f, 1.0e-4f);
}

TEST (BirdBankLoading, lookupsDistinguishCaseAndRefusePositionsOutsideTheBank)
{
    const auto bank = testbanks::make ({ testbanks::entry ("pica-pica", ramp (10)) });
    EXPECT_EQ (bank->find ("pica-pica"), 0);
    EXPECT_EQ (bank->find ("Pica-pica"), -1);
    EXPECT_EQ (bank->find (""), -1);
    EXPECT_EQ (bank->at (-1), nullptr);
    EXPECT_EQ (bank->at (1), nullptr);
}

TEST (BirdBankLoading, missingKeysReadAsEmptyAndOtherValuesAsTheirText)
{
    const auto bank = loadText (R"([{"filename":"a.wav","id":42,"name":true}])", { testbanks::entry ("a", ramp (8)) });
    ASSERT_EQ (bank->size(), 1);
    const auto* recording = bank->at (0);
    EXPECT_EQ (recording->id, "42");
    EXPECT_EQ (recording->name, "1");
    EXPECT_EQ (recording->scientific, "");
    EXPECT_EQ (recording->credit, "\n\n\n");
}

// Each row is a bank that must come out empty, whatever else it holds.
struct BrokenBank
{
    const char* what;
    std::function<void (const juce::File&)> make;
};

void PrintTo (const BrokenBank& b, std::ostream* os)
{
    *os << b.what;
}

class BirdBankRefusal : public testing::TestWithParam<BrokenBank>
{};

TEST_P (BirdBankRefusal, anUnusableBankLoadsEmpty)
{
    juce::TemporaryFile temp (".bank");
    GetParam().make (temp.getFile());
    EXPECT_EQ (BirdBank::load (temp.getFile())->size(), 0) << GetParam().what;
}

namespace
{
void good (const juce::File& f, Entry bad)
{
    testbanks::write (f, { testbanks::entry ("first", ramp (64)), std::move (bad) });
}

Entry withFrames (int frames, int bits = 16)
{
    auto e = testbanks::entry ("second", std::vector<float> ((size_t) frames, 0.1f));
    e.bitsPerSample = bits;
    return e;
}

// A float recording, good but for one sample.
Entry withSample (float sample)
{
    auto samples = ramp (64);
    samples[40] = sample;
    return testbanks::floatEntry ("second", samples);
}

juce::File fixture (const char* name)
{
    return juce::File (BIRDS_BANK_FIXTURES).getChildFile (name);
}

juce::MemoryBlock catalogueFor (const juce::String& entryName)
{
    const juce::String text = "[{\"filename\":\"" + entryName + "\",\"id\":\"x\"}]";
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}
} // namespace

INSTANTIATE_TEST_SUITE_P (
    BrokenBanks, BirdBankRefusal,
    testing::Values (
        BrokenBank { "no file", [] (const juce::File& f) { f.deleteFile(); } },
        BrokenBank { "not a zip", [] (const juce::File& f) { f.replaceWithText ("this is not an archive"); } },
        BrokenBank { "truncated zip",
                     [] (const juce::File& f) {
                         good (f, testbanks::entry ("second", ramp (64)));
                         juce::MemoryBlock bytes;
                         f.loadFileAsData (bytes);
                         f.replaceWithData (bytes.getData(), bytes.getSize() / 2);
                     } },
        BrokenBank { "no catalogue",
                     [] (const juce::File& f) {
                         forgedzip::write (f, { { "other.json", juce::MemoryBlock ("[]", 2) } });
                     } },
        BrokenBank { "catalogue is an object",
                     [] (const juce::File& f) {
                         testbanks::write (f, { testbanks::entry ("a", ramp (8)) }, R"({"filename":"a.wav"})");
                     } },
        BrokenBank { "catalogue is not json",
                     [] (const juce::File& f) { testbanks::write (f, { testbanks::entry ("a", ramp (8)) }, "[{"); } },
        BrokenBank { "empty catalogue", [] (const juce::File& f) { testbanks::write (f, {}, "[]"); } },
        BrokenBank { "entry missing from the archive",
                     [] (const juce::File& f) {
                         auto e = testbanks::entry ("second", ramp (8));
                         e.writeWav = false;
                         good (f, e);
                     } },
        BrokenBank { "stereo recording after a good one",
                     [] (const juce::File& f) {
                         auto e = testbanks::entry ("second", ramp (64));
                         e.channels = 2;
                         good (f, e);
                     } },
        BrokenBank { "7999 Hz",
                     [] (const juce::File& f) { good (f, testbanks::entry ("second", ramp (64), 7999.0)); } },
        BrokenBank { "one frame", [] (const juce::File& f) { good (f, withFrames (1)); } },
        BrokenBank { "11520001 frames", [] (const juce::File& f) { good (f, withFrames (11520001, 8)); } },
        // Found by fuzzing: float recordings whose samples are not numbers loaded and played.
        BrokenBank { "a NaN sample in a float recording", [] (const juce::File& f) { good (f, withSample (NAN)); } },
        BrokenBank { "an infinite sample in a float recording",
                     [] (const juce::File& f) { good (f, withSample (-INFINITY)); } },
        BrokenBank { "the fuzzer's bank with a NaN sample",
                     [] (const juce::File& f) { fixture ("nan-sample.bank").copyFileTo (f); } },
        BrokenBank { "the fuzzer's WAV with a speaker mask short of its channels",
                     [] (const juce::File& f) { fixture ("speaker-mask-short-of-channels.bank").copyFileTo (f); } },
        BrokenBank { "the fuzzer's WAV declaring more frames than it holds",
                     [] (const juce::File& f) { fixture ("data-longer-than-entry.bank").copyFileTo (f); } },
        BrokenBank { "a float sample 24 dB and a little over full scale",
                     [] (const juce::File& f) { good (f, withSample (16.01f)); } },
        BrokenBank { "the fuzzer's bank whose samples lie far beyond full scale",
                     [] (const juce::File& f) { fixture ("samples-far-beyond-full-scale.bank").copyFileTo (f); } },
        BrokenBank { "entry that is not a wav",
                     [] (const juce::File& f) {
                         forgedzip::write (f, { { "catalog.json", catalogueFor ("x.wav") },
                                                { "x.wav", juce::MemoryBlock ("RIFFnonsense", 12) } });
                     } },
        BrokenBank {
            "entry declaring a size no recording can have",
            [] (const juce::File& f) {
                auto wav = testbanks::wavBytes (ramp (64), 48000.0, 1, 16);
                forgedzip::write (f, { { "catalog.json", catalogueFor ("x.wav") }, { "x.wav", wav, 0x7ffffff0 } });
            } },
        BrokenBank { "entry holding more than it declares",
                     [] (const juce::File& f) {
                         auto wav = testbanks::wavBytes (ramp (64), 48000.0, 1, 16);
                         forgedzip::write (f, { { "catalog.json", catalogueFor ("x.wav") },
                                                { "x.wav", wav, (juce::int64) wav.getSize() - 16 } });
                     } }),
    [] (const testing::TestParamInfo<BrokenBank>& info) {
        return juce::String (info.param.what)
            .replaceCharacters (" -", "__")
            .retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789_")
            .toStdString();
    });

TEST (BirdBankLoading, theFrameAndRateLimitsThemselvesAreAccepted)
{
    for (auto [frames, rate] : { std::pair { 2, 8000.0 }, std::pair { 11520000, 8000.0 } })
    {
        auto e = testbanks::entry ("edge", std::vector<float> ((size_t) frames, 0.25f), rate);
        e.bitsPerSample = 8;
        const auto bank = testbanks::make ({ e });
        ASSERT_EQ (bank->size(), 1) << frames << " frames";
        EXPECT_EQ (bank->at (0)->audio.getNumSamples(), frames);
    }
}

TEST (BirdBankLoading, aForgedEntryIsRefusedBeforeItsDeclaredSizeIsAllocated)
{
    // 2 GB declared: loading must neither try to hold it nor take long.
    juce::TemporaryFile temp (".bank");
    auto wav = testbanks::wavBytes (ramp (64), 48000.0, 1, 16);
    const juce::String text = R"([{"filename":"x.wav","id":"x"}])";
    forgedzip::write (temp.getFile(), { { "catalog.json", juce::MemoryBlock (text.toRawUTF8(), text.length()) },
                                        { "x.wav", wav, 0x7ffffff0 } });
    forgetLargestAllocation();
    EXPECT_EQ (BirdBank::load (temp.getFile())->size(), 0);
    EXPECT_LT (largestAllocation(), (std::size_t) 1 << 20);
}
