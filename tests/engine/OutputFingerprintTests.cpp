#include "OutputScenarios.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

// Every scenario at every rate, block size and channel count against the fingerprints recorded in
// output-fingerprints.txt. With BIRDS_RECORD_FINGERPRINTS set, the file is written anew instead and
// the test fails, so that a recording run is never mistaken for a passing one.

namespace
{
struct Expected
{
    std::string hash;
    int frames = 0;
    std::vector<std::string> probes;
};

std::string hex (std::uint64_t v, int digits)
{
    std::ostringstream out;
    out << std::hex;
    out.width (digits);
    out.fill ('0');
    out << v;
    return out.str();
}

// Lines of "<scenario> <stereo|mono> <rate> <block> frames=<n> hash=<hex> <frame>:<bits> ...".
std::map<std::string, Expected> readFixture()
{
    std::map<std::string, Expected> fixture;
    std::ifstream in (BIRDS_OUTPUT_FINGERPRINTS);
    std::string line;
    while (std::getline (in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words (line);
        std::string scenario, layout, rate, block, word;
        words >> scenario >> layout >> rate >> block;
        Expected e;
        while (words >> word)
        {
            if (word.rfind ("frames=", 0) == 0)
                e.frames = std::stoi (word.substr (7));
            else if (word.rfind ("hash=", 0) == 0)
                e.hash = word.substr (5);
            else
                e.probes.push_back (word);
        }
        fixture[scenario + " " + layout + " " + rate + " " + block] = e;
    }
    return fixture;
}

std::string lineFor (const std::string& key, const scenarios::Rendering& r)
{
    std::string line = key + " frames=" + std::to_string (r.frames) + " hash=" + hex (r.hash, 16);
    for (size_t i = 0; i < r.probes.size(); ++i)
        line += " " + std::to_string (scenarios::probeFrames[i]) + ":" + hex (r.probes[i], 8);
    return line;
}
} // namespace

TEST (OutputFingerprints, everyScenarioPlaysBitForBitWhatWasRecorded)
{
    std::vector<std::string> lines;
    for (const auto& scenario : scenarios::all())
        for (const auto& config : scenarios::configs())
            lines.push_back (lineFor (scenarios::keyOf (scenario, config), scenarios::render (scenario, config)));

    if (std::getenv ("BIRDS_RECORD_FINGERPRINTS") != nullptr)
    {
        std::ofstream out (BIRDS_OUTPUT_FINGERPRINTS);
        out << "# The engine's output in every scenario of OutputScenarios.h: frames rendered, an FNV-1a hash of\n"
               "# every output sample, per-block activity and started-note count, and channel 0 at a few frames\n"
               "# (float bits). Written by the test with BIRDS_RECORD_FINGERPRINTS set.\n";
        for (const auto& line : lines)
            out << line << "\n";
        FAIL() << "recorded " << lines.size() << " fingerprints; run again without BIRDS_RECORD_FINGERPRINTS";
    }

    const auto fixture = readFixture();
    ASSERT_EQ (fixture.size(), lines.size()) << "the fixture and the scenarios disagree on what there is";
    for (const auto& line : lines)
    {
        const auto key = line.substr (0, line.find (" frames="));
        const auto found = fixture.find (key);
        ASSERT_NE (found, fixture.end()) << key << " is not in the fixture";
        std::string expected = key + " frames=" + std::to_string (found->second.frames) + " hash=" + found->second.hash;
        for (const auto& probe : found->second.probes)
            expected += " " + probe;
        EXPECT_EQ (line, expected);
    }
}
