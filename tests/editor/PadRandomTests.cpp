// Long random sequences of everything a user, the window and the host can do to the pad, with its
// promises checked after every step.
#include "PadHarness.h"

using namespace padtests;

namespace
{
constexpr juce::int64 seed = 0x5ce7e9ad;
constexpr int steps = 4000;

struct PadRandomTest : PadTest
{
    juce::Random random { seed };

    juce::Point<float> anywhere()
    {
        // Mostly inside, sometimes well outside the pad.
        return { random.nextFloat() * (defaultWidth + 60.0f) - 30.0f,
                 random.nextFloat() * (defaultHeight + 60.0f) - 30.0f };
    }

    juce::ModifierKeys anyButtons()
    {
        const int buttonSets[] { juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::rightButtonModifier,
                                 juce::ModifierKeys::middleButtonModifier,
                                 juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::rightButtonModifier, 0 };
        return juce::ModifierKeys (buttonSets[random.nextInt (5)] | anyKeyModifiers().getRawFlags());
    }

    juce::ModifierKeys anyKeyModifiers()
    {
        if (random.nextInt (3) != 0)
            return {};
        const int modifierSets[] { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                                   juce::ModifierKeys::altModifier };
        return juce::ModifierKeys (modifierSets[random.nextInt (3)]);
    }

    int anyKey()
    {
        const int codes[] { juce::KeyPress::spaceKey,
                            juce::KeyPress::spaceKey,
                            juce::KeyPress::leftKey,
                            juce::KeyPress::rightKey,
                            juce::KeyPress::upKey,
                            juce::KeyPress::downKey,
                            'a',
                            juce::KeyPress::returnKey };
        return codes[random.nextInt ((int) std::size (codes))];
    }

    juce::String step()
    {
        switch (random.nextInt (11))
        {
        case 0:
        case 1:
        {
            const auto buttons = anyButtons();
            press (anywhere(), buttons);
            return "mouse down " + juce::String::toHexString (buttons.getRawFlags());
        }
        case 2:
        case 3:
            drag (anywhere(), anyButtons());
            return "mouse drag";
        case 4:
            lift (anywhere(), anyButtons());
            return "mouse up";
        case 5:
        case 6:
        {
            const auto code = anyKey();
            const auto mods = anyKeyModifiers();
            if (code == juce::KeyPress::spaceKey)
                spaceIsDown = true;
            pad->keyPressed (juce::KeyPress (code, mods, 0));
            return "key " + juce::String (code) + " mods " + juce::String::toHexString (mods.getRawFlags());
        }
        case 7:
        {
            // Space or some other key goes up.
            if (random.nextBool())
                spaceIsDown = false;
            pad->keyStateChanged (false);
            return juce::String ("key up, Space ") + (spaceIsDown ? "down" : "up");
        }
        case 8:
            pad->focusLost (juce::Component::focusChangedByMouseClick);
            return "focus lost";
        case 9:
        {
            const bool visible = random.nextBool();
            pad->setVisible (visible);
            return visible ? "shown" : "hidden";
        }
        default:
            hostSetsTone (random.nextFloat());
            return "host tone";
        }
    }
};
} // namespace

TEST_F (PadRandomTest, randomEventSequencesKeepNotesAndGesturesBalanced)
{
    int played = 0;
    for (int i = 0; i < steps; ++i)
    {
        const auto what = step();
        const auto where = testing::Message() << "step " << i << ": " << what;
        played += pad->isActive() ? 1 : 0;

        ASSERT_GE (host.openGestures, 0) << where;
        ASSERT_LE (host.openGestures, 1) << where;
        ASSERT_LE (notes.soundingCount(), 1) << where;
        ASSERT_TRUE (! pad->isSpaceHeld() || pad->isActive()) << where;
        if (pad->isActive())
        {
            ASSERT_EQ (host.openGestures, 1) << where;
            ASSERT_TRUE (pad->getPlayingNote() < 0 || notes.sounding[pad->getPlayingNote()] == 1) << where;
        }
        else
        {
            ASSERT_EQ (host.openGestures, 0) << where;
            ASSERT_EQ (notes.soundingCount(), 0) << where;
            ASSERT_EQ (pad->getPlayingNote(), -1) << where;
        }
        for (auto& [note, count] : notes.sounding)
            ASSERT_TRUE (count == 0 || note == pad->getPlayingNote()) << where << ", note " << note;
    }

    // The sequence really played: many steps spent playing, many notes and gestures.
    EXPECT_GT (played, steps / 5);
    EXPECT_GT (host.count (ToneWatcher::begin), 100);
    EXPECT_GT (notes.events.size(), (size_t) 200);

    pad.reset();
    EXPECT_EQ (host.openGestures, 0);
    EXPECT_EQ (notes.soundingCount(), 0);
}
