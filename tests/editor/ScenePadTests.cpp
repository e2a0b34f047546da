#include "PadHarness.h"

using namespace padtests;

namespace
{
using Kinds = std::vector<ToneWatcher::Kind>;
constexpr auto begin = ToneWatcher::begin;
constexpr auto end = ToneWatcher::end;
constexpr auto value = ToneWatcher::value;

const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
const juce::ModifierKeys middle { juce::ModifierKeys::middleButtonModifier };

struct ScenePadTest : PadTest
{
    void freshPad (int width = defaultWidth, int height = defaultHeight)
    {
        pad.reset();
        pad = std::make_unique<BirdsScenePad> (processor, querySpace);
        pad->setSize (width, height);
        pad->setVisible (true);
        pad->setCopy (languageIndex ("en"));
        forgetEvents();
    }

    float lastToneSent() const
    {
        for (auto e = host.events.rbegin(); e != host.events.rend(); ++e)
            if (e->kind == value)
                return e->value;
        return -1.0f;
    }
};
} // namespace

TEST_F (ScenePadTest, aPressPlaysTheNoteAcrossAndSetsTheToneUpTheFieldClampedToIt)
{
    struct Case
    {
        const char* where;
        int width;
        juce::Point<float> at;
        int note;
        float tone;
    };
    // At 226 x 239 the field is (9, 27, 208, 191); at 114 wide it is 96 wide, one note per two pixels.
    const Case cases[] {
        { "top-left corner", defaultWidth, { 9.0f, 27.0f }, 36, 1.0f },
        { "bottom-right corner", defaultWidth, { 217.0f, 218.0f }, 84, 0.0f },
        { "header above the middle", defaultWidth, { 113.0f, 4.0f }, 60, 1.0f },
        { "outside on the left, halfway down", defaultWidth, { 0.0f, 122.5f }, 36, 0.5f },
        { "below the field on the right", defaultWidth, { 300.0f, 238.0f }, 84, 0.0f },
        { "half a note in: ties go to the even note", 114, { 10.0f, 218.0f }, 36, 0.0f },
        { "one and a half notes in", 114, { 12.0f, 218.0f }, 38, 0.0f },
        { "two and a half notes in", 114, { 14.0f, 218.0f }, 38, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        freshPad (c.width);
        press (c.at);
        EXPECT_EQ (notes.events, (std::vector<NoteEvent> { on (c.note) }));
        EXPECT_EQ (pad->getNote(), c.note);
        EXPECT_EQ (pad->getPlayingNote(), c.note);
        EXPECT_FLOAT_EQ (tone().getValue(), c.tone);
        EXPECT_EQ (host.kinds(), (Kinds { begin, value }));

        lift (c.at);
        EXPECT_EQ (notes.events, (std::vector<NoteEvent> { on (c.note), off (c.note) }));
        EXPECT_EQ (host.kinds(), (Kinds { begin, value, end }));
        EXPECT_FALSE (pad->isActive());
    }
}

TEST_F (ScenePadTest, aDragWithinOneNotesColumnChangesOnlyTheTone)
{
    press ({ 113.0f, 122.5f });
    drag ({ 114.0f, 40.0f });
    drag ({ 112.5f, 180.0f });
    EXPECT_EQ (notes.events, (std::vector<NoteEvent> { on (60) }));
    ASSERT_EQ (host.kinds(), (Kinds { begin, value, value, value }));
    EXPECT_NEAR (host.events[1].value, 0.5f, 1e-6f);
    EXPECT_NEAR (host.events[2].value, 0.931937f, 1e-5f);
    EXPECT_NEAR (host.events[3].value, 0.198953f, 1e-5f);

    drag ({ 130.0f, 122.5f }); // into the column of note 64
    EXPECT_EQ (notes.events, (std::vector<NoteEvent> { on (60), off (60), on (64) }));
}

TEST_F (ScenePadTest, mouseButtonsOtherThanTheLeftOneAreIgnored)
{
    for (auto buttons : { right, middle })
    {
        press ({ 113.0f, 109.0f }, buttons);
        drag ({ 150.0f, 60.0f }, buttons);
        EXPECT_FALSE (pad->isActive());
        lift ({ 150.0f, 60.0f }, buttons);
    }
    EXPECT_TRUE (notes.events.empty());
    EXPECT_TRUE (host.events.empty());

    spaceDown();
    press ({ 20.0f, 60.0f }, right);
    lift ({ 20.0f, 60.0f }, right);
    EXPECT_TRUE (pad->isSpaceHeld());
    EXPECT_EQ (notes.events, (std::vector<NoteEvent> { on (60) }));
}

TEST_F (ScenePadTest, aMousePressWhileSpaceHoldsANoteEndsTheKeysNoteAndGestureFirst)
{
    spaceDown();
    press ({ 9.0f, 27.0f });
    EXPECT_EQ (notes.events, (std::vector<NoteEvent> { on (60), off (60), on (36) }));
    EXPECT_EQ (host.kinds(), (Kinds { begin, end, begin, value }));
    EXPECT_TRUE (pad->isActive());
    EXPECT_FALSE (pad->isSpaceHeld());

    EXPECT_FALSE (spaceUp()); // the mouse owns the note now
    EXPECT_EQ (pad->getPlayingNote(), 36);
    lift ({ 9.0f, 27.0f });
    EXPECT_EQ (notes.events.back(), off (36));
    EXPECT_EQ (host.kinds(), (Kinds { begin, end, begin, value, end }));
}

TEST_F (ScenePadTest, spaceOnAnUntouchedPadPlaysMiddleCUntilTheKeyGoesUp)
{
    spaceDown();
    EXPECT_TRUE (type (juce::KeyPress::spaceKey)); // auto-repeat changes nothing
    EXPECT_EQ (notes.events, (std::vector<NoteEvent> { on (60) }));
    EXPECT_EQ (host.kinds(), (Kinds { begin }));
    EXPECT_FLOAT_EQ (pad->getTone(), 1.0f); // the parameter's default, untouched
    EXPECT_FLOAT_EQ (tone().getValue(), 1.0f);

    lift ({ 50.0f, 50.0f }); // a mouse up does not end a key's note
    EXPECT_TRUE (pad->isActive());

    EXPECT_TRUE (spaceUp());
    EXPECT_EQ (notes.events, (std::vector<NoteEvent> { on (60), off (60) }));
    EXPECT_EQ (host.kinds(), (Kinds { begin, end }));
    EXPECT_FALSE (pad->isActive());
}

TEST_F (ScenePadTest, holdingSpaceAndSteppingRightPlaysEachNoteAfterThePreviousOnesOff)
{
    spaceDown();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (type (juce::KeyPress::rightKey));
    EXPECT_EQ (notes.events, (std::vector<NoteEvent> { on (60), off (60), on (61), off (61), on (62), off (62), on (63),
                                                       off (63), on (64), off (64), on (65) }));

    EXPECT_FALSE (pad->keyStateChanged (false)); // another key goes up; Space is still down
    EXPECT_EQ (pad->getPlayingNote(), 65);

    EXPECT_TRUE (spaceUp());
    EXPECT_EQ (notes.events.back(), off (65));
    EXPECT_EQ (notes.soundingCount(), 0);
    EXPECT_EQ (host.kinds(), (Kinds { begin, end }));
}

TEST_F (ScenePadTest, theArrowsStopAtTheEndsOfTheFieldAndPlayNothingWhileIdle)
{
    struct Case
    {
        int key;
        int endNote;
    };
    for (auto c : { Case { juce::KeyPress::leftKey, 36 }, Case { juce::KeyPress::rightKey, 84 } })
    {
        SCOPED_TRACE (c.endNote);
        freshPad();
        for (int i = 0; i < 30; ++i)
            EXPECT_TRUE (type (c.key));
        EXPECT_EQ (pad->getNote(), c.endNote);
        EXPECT_TRUE (notes.events.empty());

        spaceDown();
        EXPECT_TRUE (type (c.key, juce::ModifierKeys::shiftModifier));
        EXPECT_EQ (notes.events, (std::vector<NoteEvent> { on (c.endNote) }));
        spaceUp();
    }

    type (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier); // modifiers do not matter
    EXPECT_EQ (pad->getNote(), 83);
}

TEST_F (ScenePadTest, upAndDownArrowsStepTheToneAsOneGestureWhenIdle)
{
    struct Case
    {
        float start;
        int key;
        float result;
    };
    const Case cases[] {
        { 0.98f, juce::KeyPress::upKey, 1.0f },
        { 0.02f, juce::KeyPress::downKey, 0.0f },
        { 0.5f, juce::KeyPress::upKey, 0.55f },
        { 0.5f, juce::KeyPress::downKey, 0.45f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.start);
        hostSetsTone (c.start);
        forgetEvents();
        EXPECT_TRUE (type (c.key));
        EXPECT_EQ (host.kinds(), (Kinds { begin, value, end }));
        EXPECT_NEAR (lastToneSent(), c.result, 1e-6f);
        EXPECT_NEAR (pad->getTone(), c.result, 1e-6f);
    }
    EXPECT_TRUE (notes.events.empty());
}

TEST_F (ScenePadTest, aToneStepWhilePlayedJoinsTheRunningGesture)
{
    hostSetsTone (0.5f);
    forgetEvents();
    spaceDown();
    type (juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (host.kinds(), (Kinds { begin, value }));
    EXPECT_NEAR (lastToneSent(), 0.45f, 1e-6f);
    spaceUp();
    EXPECT_EQ (host.kinds(), (Kinds { begin, value, end }));
}

TEST_F (ScenePadTest, keysOtherThanSpaceAndTheArrowsAndSpaceWithModifiersAreLeftToOthers)
{
    const juce::KeyPress keys[] {
        { juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0 },
        { juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, 0 },
        { juce::KeyPress::spaceKey, juce::ModifierKeys::altModifier, 0 },
        { 'a', {}, 'a' },
        { juce::KeyPress::returnKey, {}, 0 },
        { juce::KeyPress::escapeKey, {}, 0 },
        { juce::KeyPress::tabKey, {}, 0 },
        { juce::KeyPress::homeKey, {}, 0 },
    };
    for (const auto& key : keys)
    {
        SCOPED_TRACE (key.getTextDescription());
        EXPECT_FALSE (pad->keyPressed (key));
    }
    EXPECT_FALSE (pad->isActive());
    EXPECT_TRUE (notes.events.empty());
    EXPECT_TRUE (host.events.empty());
}

TEST_F (ScenePadTest, losingFocusBeingHiddenOrDestroyedEndsTheNoteAndTheGesture)
{
    enum How
    {
        focusLost,
        hidden,
        destroyed
    };
    for (auto how : { focusLost, hidden, destroyed })
        for (bool bySpace : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "way " << how << (bySpace ? ", Space" : ", mouse"));
            freshPad();
            if (bySpace)
                spaceDown();
            else
                press ({ 217.0f, 100.0f });
            const int note = bySpace ? 60 : 84;

            if (how == focusLost)
                pad->focusLost (juce::Component::focusChangedByMouseClick);
            else if (how == hidden)
                pad->setVisible (false);
            else
                pad.reset();

            EXPECT_EQ (notes.events, (std::vector<NoteEvent> { on (note), off (note) }));
            EXPECT_EQ (host.openGestures, 0);
            EXPECT_EQ (host.count (begin), 1);
            if (pad != nullptr)
            {
                EXPECT_FALSE (pad->isActive());
                EXPECT_EQ (pad->getPlayingNote(), -1);
            }
            spaceIsDown = false;
        }
}

TEST_F (ScenePadTest, syncToneFollowsTheHostWhileIdleButNotWhilePlayed)
{
    tone().setValueNotifyingHost (0.25f);
    freshPad();
    EXPECT_FLOAT_EQ (pad->getTone(), 0.25f); // a new pad starts from the parameter

    hostSetsTone (0.3f);
    EXPECT_FLOAT_EQ (pad->getTone(), 0.3f);

    press ({ 113.0f, 27.0f });
    hostSetsTone (0.2f);
    EXPECT_FLOAT_EQ (pad->getTone(), 1.0f); // while played the pad's own value wins

    lift ({ 113.0f, 27.0f });
    pad->syncTone();
    EXPECT_FLOAT_EQ (pad->getTone(), 0.2f);
}

TEST_F (ScenePadTest, withoutAKeyQueryAnyKeyGoingUpEndsASpaceNote)
{
    pad.reset();
    pad = std::make_unique<BirdsScenePad> (processor, nullptr);
    pad->setSize (defaultWidth, defaultHeight);
    type (juce::KeyPress::spaceKey);
    EXPECT_TRUE (pad->keyStateChanged (false));
    EXPECT_EQ (notes.events, (std::vector<NoteEvent> { on (60), off (60) }));
    EXPECT_EQ (host.openGestures, 0);
}
