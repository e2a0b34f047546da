/*
 * Pins the parameter table and its text conversion to literals written out here, so that a change
 * in the engine shows up as a failing test. The table tests walk ParameterTable::definitions
 * directly or reach it through the fader and controller lookups, which both return row numbers
 * into it. The text tests are parameterised: one list of cases goes from value to text and back,
 * the other feeds typed text to the reader alone, with std::nullopt standing for a refusal.
 */
#include "engine/ParameterText.h"

#include <gtest/gtest.h>

#include <cstring>

using birdsEngine::ParameterTable;
using Unit = ParameterTable::Unit;

namespace
{
// What saved projects and hosts hold a row by: its place in the list, its id, its version hint, its
// range and default. A row moved, renamed or changed here breaks every saved project.
struct HostRow
{
    const char* id;
    float minimum, maximum, defaultValue;
    int versionHint;
};

// The position in this array is the row number, so a new parameter belongs at the end, with a line
// of its own here. Minimum, maximum and default are compared exactly: 0.233f must be the same
// float in the table, not merely a close one.
constexpr HostRow landedRows[] {
    { "gain", 0.0f, 1.0f, 0.8f, 1 },        { "tone", 0.0f, 1.0f, 1.0f, 1 },
    { "drive", 0.0f, 1.0f, 0.0f, 1 },       { "echo", 0.0f, 1.0f, 0.0f, 1 },
    { "space", 0.0f, 1.0f, 0.0f, 1 },       { "vowel", 0.0f, 1.0f, 0.45f, 2 },
    { "voice", 0.0f, 1.0f, 0.5f, 2 },       { "glide", 0.0f, 2.0f, 0.0f, 2 },
    { "vibrato", 0.0f, 1.0f, 0.0f, 2 },     { "time", 0.02f, 1.5f, 0.233f, 2 },
    { "feedback", 0.0f, 0.85f, 0.36f, 2 },  { "attack", 0.002f, 1.0f, 0.002f, 2 },
    { "release", 0.005f, 3.0f, 0.045f, 2 },
};
} // namespace

TEST (ParameterTable, theRowsKeepTheOrderIdsRangesDefaultsAndVersionHintsThatSavedProjectsAndHostsRelyOn)
{
    // Stops the test on a mismatch, since the loop below indexes the table by the length of this
    // list.
    ASSERT_EQ (ParameterTable::parameterCount, (int) std::size (landedRows));
    for (size_t row = 0; row < std::size (landedRows); ++row)
    {
        const auto& expected = landedRows[row];
        const auto& actual = ParameterTable::definitions[row];
        EXPECT_STREQ (actual.id, expected.id) << "row " << row;
        EXPECT_EQ (actual.minimum, expected.minimum) << expected.id;
        EXPECT_EQ (actual.maximum, expected.maximum) << expected.id;
        EXPECT_EQ (actual.defaultValue, expected.defaultValue) << expected.id;
        EXPECT_EQ (actual.versionHint, expected.versionHint) << expected.id;
    }
}

TEST (ParameterTable, thePanelStandsInFourSectionsInItsLandedOrder)
{
    const char* const panel[] { "tone",  "vowel", "voice", "glide",    "vibrato", "attack", "release",
                                "drive", "echo",  "time",  "feedback", "space",   "gain" };
    ASSERT_EQ (std::size (panel), (size_t) ParameterTable::parameterCount);
    for (int position = 0; position < ParameterTable::parameterCount; ++position)
    {
        // Turns a place on the panel into a row of the table: position 0 must give row 1, "tone",
        // and position 12 row 0, "gain". A negative row ends the test before it is used as an
        // index.
        const int row = ParameterTable::rowAtFader (position);
        ASSERT_GE (row, 0) << position;
        EXPECT_STREQ (ParameterTable::definitions[(size_t) row].id, panel[position]);
    }
    // Each number is one past a section's last position: 0 to 4 is tone to vibrato, 5 and 6 attack
    // and release, 7 to 11 drive to space, and 12 gain alone.
    EXPECT_EQ (ParameterTable::sectionEnds(), (std::array<int, 4> { 5, 7, 12, 13 }));
}

TEST (ParameterTable, theFixedControllerMapReachesTheFiveLandedControlsAndNothingElse)
{
    const std::pair<int, const char*> fixed[] {
        { 1, "vibrato" }, { 5, "glide" }, { 7, "gain" }, { 12, "echo" }, { 13, "voice" }
    };
    // Goes through the whole range of MIDI controller numbers, so a mapping added by accident
    // fails as surely as one that is lost.
    for (int number = 0; number < 128; ++number)
    {
        const char* expected = nullptr;
        for (const auto& [n, id] : fixed)
            if (n == number)
                expected = id;
        // An unmapped controller gives -1. Where a mapped one is expected, a negative row is
        // compared as an empty string, so the loss is reported with its CC number and the table is
        // not indexed with -1.
        const int row = ParameterTable::rowOfController (number);
        if (expected == nullptr)
            EXPECT_EQ (row, -1) << "CC " << number;
        else
            EXPECT_STREQ (row >= 0 ? ParameterTable::definitions[(size_t) row].id : "", expected) << "CC " << number;
    }
}

TEST (ParameterTable, exactlyTheFourTimeControlsReadAsTimesAndHaveATaperedTravel)
{
    for (const auto& definition : ParameterTable::definitions)
    {
        const bool isTime = std::strcmp (definition.id, "attack") == 0 || std::strcmp (definition.id, "release") == 0
                            || std::strcmp (definition.id, "glide") == 0 || std::strcmp (definition.id, "time") == 0;
        EXPECT_EQ (definition.unit == Unit::time, isTime) << definition.id;
        // A control without a taper carries linearTravel; a time control needs a centre of its
        // own, strictly between its ends.
        EXPECT_EQ (definition.travelCentre != ParameterTable::linearTravel, isTime) << definition.id;
        if (isTime)
            EXPECT_TRUE (definition.travelCentre > definition.minimum && definition.travelCentre < definition.maximum)
                << definition.id;
    }
}

struct TextCase
{
    Unit unit;
    double value;
    juce::juce_wchar separator;
    const char* text;
};

class ParameterValueText : public testing::TestWithParam<TextCase>
{};

TEST_P (ParameterValueText, showsTimesInMillisecondsOrSecondsAndTheRestInPercentAndReadsThemBack)
{
    const auto& c = GetParam();
    EXPECT_EQ (birdsEngine::valueText (c.unit, c.value, c.separator), juce::String::fromUTF8 (c.text));
    // Reads the expected literal, not the text just produced, so a mistake in writing cannot
    // cancel out one in reading.
    const auto back = birdsEngine::valueFromText (c.unit, juce::String::fromUTF8 (c.text));
    ASSERT_TRUE (back.has_value()) << c.text;
    // What the text keeps of the value: a millisecond, a hundredth of a second, a percent.
    const double grain = c.unit == Unit::percent ? 0.005 : c.value < 1.0 ? 0.0005 : 0.005;
    // Rounding loses at most half a step: 0.9994 comes back from "999 ms" as 0.999, off by 0.0004
    // where 0.0005 is allowed.
    EXPECT_NEAR (*back, c.value, grain) << c.text;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, ParameterValueText,
    testing::Values (TextCase { Unit::time, 0.045, '.', "45 ms" }, TextCase { Unit::time, 0.002, '.', "2 ms" },
                     TextCase { Unit::time, 0.9994, '.', "999 ms" }, TextCase { Unit::time, 1.0, '.', "1.00 s" },
                     TextCase { Unit::time, 1.5, ',', "1,50 s" }, TextCase { Unit::time, 3.0, ',', "3,00 s" },
                     TextCase { Unit::percent, 0.8, ',', "80%" }, TextCase { Unit::percent, 0.0, '.', "0%" },
                     TextCase { Unit::percent, 0.854, '.', "85%" }));

struct ReadCase
{
    Unit unit;
    const char* text;
    std::optional<double> value;
};

class ParameterTextReading : public testing::TestWithParam<ReadCase>
{};

TEST_P (ParameterTextReading, readsANumberWithItsUnitAndRefusesAnythingElse)
{
    const auto& c = GetParam();
    const auto value = birdsEngine::valueFromText (c.unit, c.text);
    // Once this holds, a value on one side means a value on the other, so both can be dereferenced
    // below.
    ASSERT_EQ (value.has_value(), c.value.has_value()) << c.text;
    if (value)
        EXPECT_DOUBLE_EQ (*value, *c.value) << c.text;
}

// The reader is given no separator, so point and comma must both work. A time without a unit
// counts as seconds, and "-3" comes back as -0.03, so the reader does not limit to a parameter's
// range. 1e999 is too large for a double and must be refused, not returned as infinity.
INSTANTIATE_TEST_SUITE_P (
    Cases, ParameterTextReading,
    testing::Values (ReadCase { Unit::time, "150 ms", 0.15 }, ReadCase { Unit::time, "150ms", 0.15 },
                     ReadCase { Unit::time, " 120 MS ", 0.12 }, ReadCase { Unit::time, "1,5 s", 1.5 },
                     ReadCase { Unit::time, "1.5", 1.5 }, ReadCase { Unit::time, ",5", 0.5 },
                     ReadCase { Unit::percent, "50%", 0.5 }, ReadCase { Unit::percent, "12,5 %", 0.125 },
                     ReadCase { Unit::percent, "-3", -0.03 }, ReadCase { Unit::time, "loud", std::nullopt },
                     ReadCase { Unit::time, "", std::nullopt }, ReadCase { Unit::time, "150 kg", std::nullopt },
                     ReadCase { Unit::percent, "50 ms", std::nullopt }, ReadCase { Unit::time, "1e999", std::nullopt },
                     ReadCase { Unit::time, "-1e999 ms", std::nullopt }, ReadCase { Unit::time, "1.2.3", std::nullopt },
                     ReadCase { Unit::percent, "%", std::nullopt }));
