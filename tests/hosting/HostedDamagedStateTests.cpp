#include "HostedBundle.h"
#include "state/HostBlob.h"
#include "state/StateDamage.h"
#include "support/NotePlaying.h"
#include "support/Watchdog.h"

// Damaged saved states handed to the built bundle as a host hands them back, through the framework's
// VST3 hosting and the VST3 wrapper compiled into the bundle. None may crash or hang the host: a crash
// ends the test process, and a load that hangs ends it through the watchdog.

namespace
{
using hostedbundle::Hosted;

constexpr auto deadline = std::chrono::seconds (10);

// The wrapper's block after the plug-in's own state: 8 zero bytes, the block, its size as 8 bytes
// and this identifier.
constexpr size_t identifierBytes = 15; // "JUCEPrivateData"
constexpr size_t sizeFieldBytes = 8;

class HostedDamage : public Hosted
{
protected:
    void SetUp() override
    {
        Hosted::SetUp();
        plugin = instance();
        ASSERT_NE (plugin, nullptr);
        own = ownParameters (*plugin);
        ASSERT_GE (own.size(), 3);
    }

    void setOwn (int index, float value)
    {
        own[index]->beginChangeGesture();
        own[index]->setValueNotifyingHost (value);
        own[index]->endChangeGesture();
    }

    void loadWithin (const juce::MemoryBlock& blob, const std::string& what)
    {
        const Watchdog watchdog (deadline, what);
        plugin->setStateInformation (blob.getData(), (int) blob.getSize());
    }

    // Plays a note for half a second at 48 kHz and returns the loudest sample (see playedPeak).
    float playedPeak()
    {
        plugin->prepareToPlay (48000.0, 512);
        const float peak = ::playedPeak (*plugin, 512, 47);
        plugin->releaseResources();
        return peak;
    }

    // A host blob of this instance with gain 0.3 and tone 0.7, and its component stream.
    struct SavedBlob
    {
        juce::MemoryBlock blob, stream;
    };

    SavedBlob savedWithGainAndTone()
    {
        setOwn (1, 0.3f);
        setOwn (2, 0.7f);
        SavedBlob saved;
        plugin->getStateInformation (saved.blob);
        saved.stream = hostblob::componentStream (saved.blob);
        return saved;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::Array<juce::AudioProcessorParameter*> own; // species, gain, tone, ...
};

struct DamagedFile
{
    const char* name;
    bool restoresItsSettings; // its own part is intact: only the wrapper's block after it is damaged
};

class HostedDamagedFiles : public HostedDamage, public ::testing::WithParamInterface<DamagedFile>
{};

TEST_P (HostedDamagedFiles, leaveTheInstrumentPlayingWithItsPreviousStateOrTheFilesSoundSettings)
{
    setOwn (1, 0.9f);
    setOwn (2, 0.2f);
    const auto& file = GetParam();
    loadWithin (hostblob::fixture (file.name), file.name);

    if (file.restoresItsSettings)
    {
        EXPECT_NEAR (own[0]->getValue(), 26.0f / 64.0f, 1.0e-6f) << "species 26 of 65, by its id";
        EXPECT_NEAR (own[1]->getValue(), 0.367f, 1.0e-6f);
        EXPECT_NEAR (own[2]->getValue(), 0.504f, 1.0e-6f);
    }
    else
    {
        EXPECT_NEAR (own[1]->getValue(), 0.9f, 1.0e-6f);
        EXPECT_NEAR (own[2]->getValue(), 0.2f, 1.0e-6f);
    }
    EXPECT_GT (playedPeak(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P (Fixtures, HostedDamagedFiles,
                          ::testing::Values (DamagedFile { "wrapper-private-data-size.bin", true },
                                             DamagedFile { "dtd-self-entity.bin", false },
                                             DamagedFile { "invalid-utf8-xml.bin", false }),
                          [] (const auto& info) { return hostblob::testNameOf (info.param.name); });

struct TrailerDamage
{
    const char* what;
    void (*apply) (juce::MemoryBlock& stream);
};

void setSizeField (juce::MemoryBlock& stream, juce::uint64 size)
{
    const auto at = stream.getSize() - identifierBytes - sizeFieldBytes;
    for (size_t i = 0; i < sizeFieldBytes; ++i) // little-endian, as the wrapper writes it
        stream[at + i] = (char) ((size >> (8 * i)) & 0xff);
}

juce::uint64 sizeField (const juce::MemoryBlock& stream)
{
    return (juce::uint64) juce::ByteOrder::littleEndianInt64 (stream.begin() + stream.getSize() - identifierBytes
                                                              - sizeFieldBytes);
}

const TrailerDamage trailerDamages[] = {
    { "a size of INT64_MAX", [] (auto& s) { setSizeField (s, 0x7fffffffffffffffull); } },
    { "a size with its top bit flipped", [] (auto& s) { setSizeField (s, sizeField (s) ^ (1ull << 63)); } },
    { "a size with a bit of its fourth byte flipped",
      [] (auto& s) { setSizeField (s, sizeField (s) ^ (1ull << 24)); } },
    { "a size one byte more than the data holds",
      [] (auto& s) { setSizeField (s, s.getSize() - identifierBytes - 2 * sizeFieldBytes + 1); } },
    // The block's first count (of properties) read as a 4-byte number: 1.9 billion properties.
    { "a count in the block stretched to four bytes",
      [] (auto& s) { s[s.getSize() - identifierBytes - sizeFieldBytes - sizeField (s) + 16] = 4; } },
};

TEST_F (HostedDamage, aDamagedBlockAfterThePluginsOwnStateIsIgnoredAndTheStateStillLoads)
{
    const auto saved = savedWithGainAndTone();
    ASSERT_EQ (sizeField (saved.stream), 29u) << "the block holds the bypass flag and nothing else";
    for (const auto& damage : trailerDamages)
    {
        auto stream = saved.stream;
        damage.apply (stream);
        setOwn (1, 0.9f);
        setOwn (2, 0.2f);
        loadWithin (hostblob::withComponentStream (saved.blob, stream), damage.what);
        EXPECT_NEAR (own[1]->getValue(), 0.3f, 1.0e-6f) << damage.what;
        EXPECT_NEAR (own[2]->getValue(), 0.7f, 1.0e-6f) << damage.what;
    }
    EXPECT_GT (playedPeak(), 0.01f);
}

TEST_F (HostedDamage, theBypassSwitchSurvivesASaveAndALoad)
{
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    auto second = instance();
    ASSERT_NE (second, nullptr);
    for (const float on : { 1.0f, 0.0f, 1.0f })
    {
        bypass->setValueNotifyingHost (on);
        juce::MemoryBlock blob;
        plugin->getStateInformation (blob);
        second->setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (second->getBypassParameter()->getValue(), on);
    }
}

// Damage anywhere in the component stream, and every second time only in its last 64 bytes, where
// the wrapper keeps its block.
TEST_F (HostedDamage, twoThousandDamagedCopiesOfAComponentStreamLeaveTheInstrumentPlaying)
{
    const auto saved = savedWithGainAndTone();
    std::mt19937 random (13);
    {
        const Watchdog watchdog (std::chrono::seconds (60), "2000 damaged component streams");
        for (int round = 0; round < 2000; ++round)
        {
            const size_t first = round % 2 == 0 ? 0 : saved.stream.getSize() - 64;
            const auto blob = hostblob::withComponentStream (saved.blob,
                                                             statedamage::damaged (saved.stream, random, first));
            plugin->setStateInformation (blob.getData(), (int) blob.getSize());
            for (auto* parameter : own)
            {
                const float value = parameter->getValue();
                ASSERT_TRUE (value >= 0.0f && value <= 1.0f) << "round " << round << ": " << parameter->getName (20);
            }
        }
    }

    plugin->setStateInformation (saved.blob.getData(), (int) saved.blob.getSize());
    EXPECT_NEAR (own[1]->getValue(), 0.3f, 1.0e-6f);
    EXPECT_GT (playedPeak(), 0.01f);
}
} // namespace
