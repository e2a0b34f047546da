#include "ControlTestSupport.h"
#include "EditorHarness.h"

using editortest::EditorTest;
using editortest::NoteLog;

namespace
{
// A click as the window system delivers it: press and release at one point of the window.
void click (juce::ComponentPeer& peer, juce::Point<int> at)
{
    static juce::int64 time = 1000;
    time += 500; // far enough apart not to count as double clicks
    const juce::ModifierKeys pressed (juce::ModifierKeys::leftButtonModifier);
    juce::ModifierKeys::currentModifiers = pressed;
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), pressed, 1.0f, 0.0f, time);
    juce::ModifierKeys::currentModifiers = {};
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), {}, 1.0f, 0.0f, time + 80);
}

juce::Point<int> centreOf (juce::Component& c)
{
    return c.getBounds().getCentre();
}

juce::String focusedId()
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused == nullptr ? juce::String ("(none)") : focused->getComponentID();
}
} // namespace

TEST_F (EditorTest, clicksOnPartsThatTakeNoKeysLeaveTheFocusWhereItWas)
{
    open ("en");
    auto& peer = show();
    auto& keys = part ("midi-keyboard");
    const std::vector<juce::Point<int>> places { centreOf (keys),
                                                 { 4, 4 },
                                                 centreOf (part ("brand-studio")),
                                                 centreOf (part ("product-title")),
                                                 centreOf (label ("scientific")),
                                                 centreOf (scene()) };
    for (auto at : places)
    {
        click (peer, at);
        EXPECT_EQ (focusedId(), "(none)") << "after a click at " << at.toString();
    }

    click (peer, centreOf (fader ("echo")));
    ASSERT_EQ (focusedId(), "echo");
    click (peer, centreOf (keys));
    EXPECT_EQ (focusedId(), "echo") << "playing the keyboard does not take the fader's keys away";
}

TEST_F (EditorTest, theFadersAndThePadTakeKeysWhenClickedInto)
{
    open ("en");
    auto& peer = show();
    click (peer, centreOf (fader ("vowel")));
    EXPECT_EQ (focusedId(), "vowel");
    click (peer, centreOf (part ("xy")));
    EXPECT_EQ (focusedId(), "xy");
}

TEST_F (EditorTest, tabbingWalksTheFocusOrderAndSkipsTheKeyboard)
{
    open ("en");
    show();
    languageBox().grabKeyboardFocus();
    juce::StringArray walk { focusedId() };
    for (int i = 0; i < 17; ++i)
    {
        juce::Component::getCurrentlyFocusedComponent()->moveKeyboardFocusToSibling (true);
        walk.add (focusedId());
    }
    juce::StringArray expected { "language", "species", "xy", "preview" };
    for (auto& control : BirdsEditor::controls)
        expected.add (control.id);
    expected.add ("language");
    EXPECT_EQ (walk.joinIntoString (" "), expected.joinIntoString (" "));
}

TEST_F (EditorTest, theListenButtonPlaysWithTheMouseAlone)
{
    open ("en");
    auto& peer = show();
    NoteLog notes;
    processor->getKeyboardState().addListener (&notes);
    click (peer, centreOf (previewButton()));
    EXPECT_EQ (notes.count (true, 16), 1);
    EXPECT_EQ (notes.count (false, 16), 1);
    processor->getKeyboardState().removeListener (&notes);
}

TEST_F (EditorTest, aSelectorsMenuOpensInsideTheWindowAndClosesWithIt)
{
    controltests::ensureAScreen();
    auto& e = open ("en");
    show();
    // What a click on the selector runs on the next message (this screenless peer never holds the X
    // input focus, so the framework would close the menu again on its first check).
    languageBox().showPopup();

    juce::Component* menu = nullptr;
    for (auto* child : e.getChildren())
        if (child->getName() == "menu" && child->isVisible())
            menu = child;
    ASSERT_NE (menu, nullptr) << "the menu is a child of the editor, not a window of its own";
    EXPECT_FALSE (menu->isOnDesktop());
    EXPECT_TRUE (e.getLocalBounds().contains (menu->getBounds()));

    editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "no menu outlives the editor";
}
