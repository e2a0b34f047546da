#include "EditorHarness.h"

using editortest::EditorTest;

struct FormatCase
{
    double value;
    bool isTime;
    const char* text;
};

class EditorValueFormat : public testing::TestWithParam<FormatCase>
{};

TEST_P (EditorValueFormat, showsTimesInMillisecondsOrSecondsAndTheRestInPercent)
{
    const auto& c = GetParam();
    EXPECT_EQ (BirdsEditor::formatValue (c.value, c.isTime), c.text);
}

INSTANTIATE_TEST_SUITE_P (Values, EditorValueFormat,
                          testing::Values (FormatCase { 0.25, true, "250 ms" }, FormatCase { 1.5, true, "1.50 s" },
                                           FormatCase { 0.002, true, "2 ms" }, FormatCase { 0.9994, true, "999 ms" },
                                           FormatCase { 1.0, true, "1.00 s" }, FormatCase { 3.0, true, "3.00 s" },
                                           FormatCase { 0.5, false, "50%" }, FormatCase { 0.0, false, "0%" },
                                           FormatCase { 0.854, false, "85%" }, FormatCase { 1.0, false, "100%" }));

struct ParseCase
{
    const char* text;
    bool isTime;
    double value;
};

class EditorValueParse : public testing::TestWithParam<ParseCase>
{};

TEST_P (EditorValueParse, readsTypedTextWithADecimalCommaAndItsUnit)
{
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ (BirdsEditor::parseValue (c.text, c.isTime), c.value) << c.text;
}

INSTANTIATE_TEST_SUITE_P (Texts, EditorValueParse,
                          testing::Values (ParseCase { "250 ms", true, 0.25 }, ParseCase { "120MS", true, 0.12 },
                                           ParseCase { "1,5 s", true, 1.5 }, ParseCase { "1.5", true, 1.5 },
                                           ParseCase { "2", true, 2.0 }, ParseCase { "50%", false, 0.5 },
                                           ParseCase { " 75 %", false, 0.75 }, ParseCase { "12,5", false, 0.125 },
                                           ParseCase { "loud", false, 0.0 }, ParseCase { "", true, 0.0 },
                                           ParseCase { "1e999", false, 0.0 }, ParseCase { "-1e999 ms", true, 0.0 }));

TEST_F (EditorTest, theFadersShowAndReadTheirValuesThroughTheEditorsConversion)
{
    open();
    EXPECT_EQ (fader ("attack").getTextFromValue (0.25), "250 ms");
    EXPECT_EQ (fader ("release").getTextFromValue (1.5), "1.50 s");
    EXPECT_EQ (fader ("gain").getTextFromValue (0.5), "50%");
    EXPECT_DOUBLE_EQ (fader ("time").getValueFromText ("300 ms"), 0.3);
    EXPECT_DOUBLE_EQ (fader ("echo").getValueFromText ("40%"), 0.4);
}
