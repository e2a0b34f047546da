// The catalogue is read within a limit of 64 MiB, as the recordings are within theirs: one that
// declares, or inflates to, more empties the bank, and is refused before memory is taken for it.
#include "ForgedZip.h"
#include "support/AllocationCounter.h"
#include "support/TestBanks.h"

#include <gtest/gtest.h>

namespace
{
constexpr std::size_t limit = 64 * 1024 * 1024;
constexpr std::size_t aMegabyte = 1024 * 1024;
const juce::String oneRecording = R"([{"filename":"x.wav","id":"x","name":"X"}])";

// The catalogue of one recording, padded with white space (which JSON allows) to `size` bytes.
juce::MemoryBlock catalogueOf (std::size_t size)
{
    juce::MemoryBlock block (size, false);
    block.fillWith (' ');
    block.copyFrom (oneRecording.toRawUTF8(), 0, oneRecording.getNumBytesAsUTF8());
    return block;
}

forgedzip::Entry recording()
{
    std::vector<float> samples (64, 0.25f);
    return { "x.wav", testbanks::wavBytes (samples, 48000.0, 1, 16) };
}

struct Loaded
{
    int recordings;
    std::size_t largestAllocation;
};

Loaded load (forgedzip::Entry catalogue)
{
    juce::TemporaryFile temp (".bank");
    std::vector<forgedzip::Entry> entries;
    entries.push_back (std::move (catalogue));
    entries.push_back (recording());
    forgedzip::write (temp.getFile(), entries);
    entries.clear();
    forgetLargestAllocation();
    const int recordings = BirdBank::load (temp.getFile())->size();
    return { recordings, largestAllocation() };
}

struct OversizedCatalogue
{
    const char* what;
    std::function<forgedzip::Entry()> make;
};

void PrintTo (const OversizedCatalogue& c, std::ostream* os)
{
    *os << c.what;
}

class CatalogueLimit : public testing::TestWithParam<OversizedCatalogue>
{};
} // namespace

TEST (CatalogueLimit, aCatalogueOfExactlyTheLimitLoads)
{
    const auto loaded = load ({ "catalog.json", catalogueOf (limit), -1, true });
    EXPECT_EQ (loaded.recordings, 1);
}

TEST_P (CatalogueLimit, anOversizedCatalogueEmptiesTheBankWithoutBeingHeldInMemory)
{
    const auto loaded = load (GetParam().make());
    EXPECT_EQ (loaded.recordings, 0);
    EXPECT_LT (loaded.largestAllocation, aMegabyte) << "no memory is taken for what is refused";
}

INSTANTIATE_TEST_SUITE_P (
    OversizedCatalogues, CatalogueLimit,
    testing::Values (
        OversizedCatalogue {
            "declares 4 GiB and holds a small catalogue",
            [] {
                return forgedzip::Entry { "catalog.json", catalogueOf (oneRecording.length()), 0xffffffffLL, true };
            } },
        OversizedCatalogue { "declares and holds one byte over the limit",
                             [] {
                                 return forgedzip::Entry { "catalog.json", catalogueOf (limit + 1), -1, true };
                             } },
        OversizedCatalogue { "declares nothing and inflates past the limit",
                             [] {
                                 return forgedzip::Entry { "catalog.json", catalogueOf (limit + 1), 0, true };
                             } },
        OversizedCatalogue {
            "declares a valid beginning and inflates past the limit",
            [] {
                return forgedzip::Entry { "catalog.json", catalogueOf (limit + 1), oneRecording.length(), true };
            } }),
    [] (const testing::TestParamInfo<OversizedCatalogue>& info) {
        return juce::String (info.param.what)
            .replaceCharacters (" -", "__")
            .retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_")
            .toStdString();
    });
