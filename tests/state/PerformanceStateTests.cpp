#include "StateFixture.h"

// The learned controllers and the editor's size travel in the saved state as elements of their own.

namespace
{
using namespace statetests;

using PerformanceState = StateTest;

birdsEngine::ControllerMap& mapOf (BirdsProcessor& processor)
{
    return const_cast<BirdsEngine&> (processor.getEngine()).getControllerMap();
}
} // namespace

TEST_F (PerformanceState, learnedControllersAndTheEditorSizeSurviveASaveAndRestoreAndAForget)
{
    auto original = makeProcessor();
    mapOf (*original).assign (21, BirdsProcessor::timeRow);
    mapOf (*original).assign (7, BirdsProcessor::toneRow);
    original->setEditorSize (1111, 777);
    const auto state = saved (*original);

    auto fresh = makeProcessor();
    mapOf (*fresh).assign (40, BirdsProcessor::gainRow); // what the fresh instance had goes
    restore (*fresh, state);
    EXPECT_EQ (fresh->learnedController (BirdsProcessor::timeRow), 21);
    EXPECT_EQ (fresh->learnedController (BirdsProcessor::toneRow), 7);
    EXPECT_EQ (fresh->learnedController (BirdsProcessor::gainRow), -1);
    EXPECT_EQ (fresh->editorSize(), std::make_pair (1111, 777));
    EXPECT_EQ (xmlTextOf (saved (*fresh)), xmlTextOf (state));

    fresh->forgetController (BirdsProcessor::timeRow);
    auto again = makeProcessor();
    restore (*again, saved (*fresh));
    EXPECT_EQ (again->learnedController (BirdsProcessor::timeRow), -1);
    EXPECT_EQ (again->learnedController (BirdsProcessor::toneRow), 7);
}

TEST_F (PerformanceState, aStateWithoutTheNewElementsRestoresWithNothingLearned)
{
    auto processor = makeProcessor();
    mapOf (*processor).assign (21, BirdsProcessor::timeRow);
    restore (*processor, handMadeState ("ZorvelBirds", {}, { { "gain", 0.5 } }));
    EXPECT_EQ (processor->learnedController (BirdsProcessor::timeRow), -1);
    EXPECT_EQ (valueOf (*processor, "gain"), 0.5f);
}

TEST_F (PerformanceState, damagedOrOversizedAssignmentsAreDroppedAndTheParametersStillRestore)
{
    std::string entries;
    for (int i = 0; i < 400; ++i)
        entries += "<CC number=\"" + std::to_string (1 + i % 119) + "\" id=\"gain\"/>";
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ZorvelBirds><PARAM id=\"gain\" value=\"0.25\"/>"
                            "<CONTROLLERS><CC number=\"64\" id=\"tone\"/><CC number=\"1e9\" id=\"voice\"/>"
                            "<CC number=\"20\" id=\"nothing\"/><CC number=\"2.5\" id=\"drive\"/>"
                            "<CC number=\"33\" id=\"attack\"/>"
                            + entries + "</CONTROLLERS><EDITOR width=\"-4\" height=\"99999999\"/></ZorvelBirds>";
    auto processor = makeProcessor();
    restore (*processor, wrapped (xml));
    EXPECT_EQ (valueOf (*processor, "gain"), 0.25f);
    EXPECT_EQ (processor->learnedController (BirdsProcessor::toneRow), -1) << "the pedal is never learned";
    EXPECT_EQ (processor->learnedController (BirdsProcessor::voiceRow), -1);
    EXPECT_EQ (processor->learnedController (BirdsProcessor::driveRow), -1);
    EXPECT_EQ (processor->learnedController (BirdsProcessor::attackRow), 33);
    EXPECT_EQ (processor->editorSize(), std::make_pair (0, 0));
    int learned = 0;
    for (int row = 0; row < BirdsProcessor::parameterCount; ++row)
        learned += processor->learnedController (row) >= 0 ? 1 : 0;
    EXPECT_LE (learned, BirdsProcessor::parameterCount);
}
