#include "StateFixture.h"

#include <cctype>
#include <string>

namespace
{
using namespace statetests;

// A state as a host would hand it back, with the given PARAM values written verbatim.
juce::MemoryBlock forgedState (const juce::String& value, const juce::String& speciesValue = "1")
{
    juce::XmlElement root ("ZorvelBirds");
    root.setAttribute ("uiLanguage", "en");
    auto* species = root.createNewChildElement ("PARAM");
    species->setAttribute ("id", "species");
    species->setAttribute ("value", speciesValue);
    for (const auto& definition : BirdsProcessor::definitions)
    {
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", definition.id);
        param->setAttribute ("value", value);
    }
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (root, block);
    return block;
}

// A test's name after the value it writes: "-inf" gives "minusInf", "0.5" gives "0point5", ""
// gives "empty".
std::string nameOfValue (const char* value)
{
    std::string name;
    bool capital = false;
    for (const char* c = value; *c != '\0'; ++c)
    {
        if (*c == '-' || *c == '.')
        {
            name += *c == '-' ? "minus" : "point";
            capital = true;
            continue;
        }
        name += capital ? (char) std::toupper ((unsigned char) *c) : *c;
        capital = false;
    }
    return name.empty() ? "empty" : name;
}

class HostileState : public StateTest, public ::testing::WithParamInterface<const char*>
{};

TEST_P (HostileState, valuesThatAreNotNumbersInRangeLeaveEveryParameterUsableAndTheOutputFinite)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 128);
    const auto state = forgedState (GetParam(), GetParam());
    restore (*processor, state);

    for (const auto& definition : BirdsProcessor::definitions)
    {
        const float v = valueOf (*processor, definition.id);
        EXPECT_TRUE (std::isfinite (v)) << definition.id << " = " << v;
        EXPECT_GE (v, definition.minimum) << definition.id;
        EXPECT_LE (v, definition.maximum) << definition.id;
    }
    const float species = valueOf (*processor, "species");
    EXPECT_TRUE (std::isfinite (species) && species >= 0.0f && species <= 2.0f) << species;

    EXPECT_GE (playNote (*processor), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Values, HostileState,
                          ::testing::Values ("nan", "-nan", "inf", "-inf", "1e30", "-1e30", "abc", "",
                                             // exponents whose digits overflowed the number reader (found by
                                             // the sanitized suite)
                                             "1e600000262", "-7e-99999999999", "0.5e00001"),
                          [] (const auto& info) { return nameOfValue (info.param); });
} // namespace

namespace
{
using HostileHost = statetests::StateTest;

TEST_F (HostileHost, aParameterSetToNanByTheHostPlaysAsItsDefaultAndTheOutputStaysFinite)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 128);
    setDistinctValues (*processor); // so that a row keeping its last number shows
    EXPECT_GT (playNote (*processor), 0.0f);
    for (auto* parameter : processor->getParameters()) // as the VST3 wrapper hands a host's value on
        parameter->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

    EXPECT_GE (playNote (*processor), 0.0f);
    const auto& controls = processor->getEngine().getControls();
    for (size_t row = 0; row < BirdsProcessor::definitions.size(); ++row)
        EXPECT_EQ (controls.effective ((int) row), BirdsProcessor::definitions[row].defaultValue)
            << BirdsProcessor::definitions[row].id;
    // The saved state holds what plays: each row's default, written as a number.
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    for (const auto& row : BirdsProcessor::definitions)
    {
        const auto* param = xml->getChildByAttribute ("id", row.id);
        ASSERT_NE (param, nullptr) << row.id;
        EXPECT_EQ ((float) param->getStringAttribute ("value").getDoubleValue(), row.defaultValue)
            << row.id << " saved as " << param->getStringAttribute ("value");
    }
}
} // namespace

namespace
{
using namespace statetests;
using DroppedValue = StateTest;

// A PARAM whose value cannot be used counts as missing, like the PARAMs of an older state: its
// parameter gets its default, not the value it had before nor a number made up from the text.
TEST_F (DroppedValue, aValueThatIsNotAFiniteNumberGivesItsParameterItsDefault)
{
    auto processor = makeProcessor();
    setDistinctValues (*processor);
    restore (*processor, handMadeTextState ("ZorvelBirds", {},
                                            { { "gain", "nan" },
                                              { "tone", "inf" },
                                              { "vowel", "abc" },
                                              { "glide", "" },
                                              { "time", "0.5 " },
                                              { "feedback", "1e400" },
                                              { "attack", "0x1p-3" },
                                              { "drive", "0.5" } }));

    EXPECT_FLOAT_EQ (valueOf (*processor, "gain"), 0.8f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "tone"), 1.0f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "vowel"), 0.45f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "glide"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "time"), 0.233f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "feedback"), 0.36f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "attack"), 0.002f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "drive"), 0.5f) << "a sound value next to them is still read";
}

TEST_F (DroppedValue, aSpeciesValueThatIsNotANumberStillRestoresTheBirdByItsId)
{
    for (const char* species : { "abc", "nan", "" })
    {
        auto processor = makeProcessor();
        juce::StringPairArray attributes;
        attributes.set ("birdID", "pavo-cristatus");
        restore (*processor, handMadeTextState ("ZorvelBirds", attributes, { { "species", species } }));
        EXPECT_EQ (valueOf (*processor, "species"), 2.0f) << '"' << species << '"';
    }
}
} // namespace
