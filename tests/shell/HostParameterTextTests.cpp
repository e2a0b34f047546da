#include "processor/BirdsProcessor.h"
#include "support/TestBanks.h"

#include <gtest/gtest.h>

// The host sees each parameter's unit and the value text the editor shows, and can type a value back.

namespace
{
struct HostText : testing::Test
{
    juce::TemporaryFile languageFile { ".txt" };
    BirdsProcessor processor { languageFile.getFile(), testbanks::make ({ testbanks::entry (
                                                           "pica-pica", testbanks::sine (480, 440.0, 48000.0)) }) };

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.getValueTreeState().getParameter (id); }
};

struct HostTextCase
{
    const char* id;
    float value;
    const char* text;
    const char* label;
};

class HostValueText : public HostText, public testing::WithParamInterface<HostTextCase>
{};
} // namespace

TEST_P (HostValueText, theHostShowsTheEditorsTextAndUnitAndReadsTheTextBack)
{
    const auto& c = GetParam();
    auto& p = parameter (c.id);
    const float normalised = p.convertTo0to1 (c.value);
    EXPECT_EQ (p.getText (normalised, 32), juce::String::fromUTF8 (c.text));
    EXPECT_EQ (p.getLabel(), c.label);
    EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (c.text)), c.value, 0.0051f) << c.text;
}

INSTANTIATE_TEST_SUITE_P (Rows, HostValueText,
                          testing::Values (HostTextCase { "release", 0.045f, "45 ms", "s" },
                                           HostTextCase { "glide", 1.5f, "1,50 s", "s" },
                                           HostTextCase { "attack", 0.002f, "2 ms", "s" },
                                           HostTextCase { "gain", 0.8f, "80%", "%" },
                                           HostTextCase { "feedback", 0.85f, "85%", "%" }));

TEST_F (HostText, typedTextIsClampedToTheRangeAndJunkGivesTheDefault)
{
    auto& release = parameter ("release");
    EXPECT_EQ (release.convertFrom0to1 (release.getValueForText ("150 ms")), 0.15f);
    EXPECT_EQ (release.convertFrom0to1 (release.getValueForText ("9 s")), 3.0f);
    EXPECT_EQ (release.convertFrom0to1 (release.getValueForText ("-4 ms")), 0.005f);
    EXPECT_NEAR (release.convertFrom0to1 (release.getValueForText ("loud")), 0.045f, 1.0e-7f);
}
