#include "EngineHarness.h"

#include <gtest/gtest.h>

// Controllers learned over the fixed map: what can be learned, what a learned one moves, where the
// fixed map still holds.

using namespace enginetest;
using birdsEngine::ControllerMap;

namespace
{
ControllerMap& mapOf (Rig& rig)
{
    return rig.engine.getControllerMap();
}
} // namespace

TEST (LearnedControllers, theNextLearnableControllerOnAnyChannelGoesToTheWaitingRowAndMovesItsWholeRange)
{
    Rig rig;
    mapOf (rig).learn (BirdsEngine::timeRow);
    rig.play (8, cc (64, 127, 3)); // the pedal is never learned
    rig.play (8, cc (32, 5, 3));   // nor bank select's low byte
    rig.play (8, cc (121, 0, 3));  // nor a channel-mode message
    EXPECT_EQ (mapOf (rig).learningRow(), BirdsEngine::timeRow);
    rig.play (8, cc (21, 127, 11));
    EXPECT_EQ (mapOf (rig).learningRow(), ControllerMap::none);
    EXPECT_EQ (mapOf (rig).learnedController (BirdsEngine::timeRow), 21);
    EXPECT_EQ (rig.engine.getControls().effective (BirdsEngine::timeRow), 1.5f) << "the learning message moves it too";
    rig.play (8, cc (21, 0, 1));
    EXPECT_EQ (rig.engine.getControls().effective (BirdsEngine::timeRow), 0.02f) << "the range's start";
    rig.set ("time", 0.5f);
    rig.play (8);
    EXPECT_EQ (rig.engine.getControls().effective (BirdsEngine::timeRow), 0.5f) << "until the parameter changes";
}

TEST (LearnedControllers, whatCanBeLearnedIsOneToOneHundredNineteenButThirtyTwoAndSixtyFour)
{
    for (int number = 0; number < 128; ++number)
        EXPECT_EQ (ControllerMap::isLearnable (number), number >= 1 && number <= 119 && number != 32 && number != 64)
            << number;
}

TEST (LearnedControllers, learningAControllerAnotherRowOwnsMovesItAndTheFixedMapHoldsElsewhere)
{
    Rig rig;
    auto& map = mapOf (rig);
    map.assign (7, BirdsEngine::toneRow); // over the fixed map's gain
    EXPECT_EQ (map.rowFor (7), BirdsEngine::toneRow);
    EXPECT_EQ (map.rowFor (5), BirdsEngine::glideRow) << "nothing learned over CC 5";
    map.assign (7, BirdsEngine::vowelRow);
    EXPECT_EQ (map.rowFor (7), BirdsEngine::vowelRow);
    EXPECT_EQ (map.learnedController (BirdsEngine::toneRow), ControllerMap::none) << "moved, not copied";
    map.assign (30, BirdsEngine::vowelRow);
    EXPECT_EQ (map.learnedController (BirdsEngine::vowelRow), 30) << "one learned controller per row";
    EXPECT_EQ (map.rowFor (7), BirdsEngine::gainRow) << "CC 7 goes back to the fixed map";
    map.forget (BirdsEngine::vowelRow);
    EXPECT_EQ (map.rowFor (30), ControllerMap::none);

    rig.play (8, cc (7, 0));
    EXPECT_EQ (rig.engine.getControls().effective (BirdsEngine::gainRow), 0.0f);
    EXPECT_EQ (rig.engine.getControls().controller (BirdsEngine::vowelRow), -1.0f);
}

TEST (LearnedControllers, aResetKeepsWhatWasLearned)
{
    Rig rig;
    mapOf (rig).assign (40, BirdsEngine::attackRow);
    rig.engine.reset();
    EXPECT_EQ (mapOf (rig).learnedController (BirdsEngine::attackRow), 40);
}
