#include "ControlTestSupport.h"
#include "support/TestBanks.h"

#include "editor/BirdFader.h"
#include "editor/EditorLook.h"
#include "editor/Palette.h"
#include "language/BirdsLanguages.h"
#include "processor/BirdsProcessor.h"

#include <gtest/gtest.h>

using namespace controltests;

namespace
{
juce::String utf8 (const char* s)
{
    return juce::String::fromUTF8 (s);
}

juce::String catalogue (const char* route, const char* key)
{
    auto& languages = BirdsLanguages::get();
    return languages.text (languages.indexFor (route), key);
}

bool bright (juce::Colour c)
{
    return c.getAlpha() > 200 && c.getBrightness() > 0.6f;
}

struct FaderTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    BirdsEditorLook look;
    BirdFader fader;

    FaderTest()
    {
        fader.setLookAndFeel (&look);
        fader.configure ("tone", palette::lavender);
        fader.setRange (0.0, 1.0);
        fader.setSize (65, 133);
    }
    ~FaderTest() override { fader.setLookAndFeel (nullptr); }
};

// A fader on the processor's "time" parameter (0.02 to 1.5 s), attached as the window attaches
// it, with the host's view of the parameter recorded.
struct AttachedFaderTest : FaderTest, juce::AudioProcessorParameter::Listener
{
    juce::File folder = juce::File::createTempFile ("birds-fader");
    BirdsProcessor processor {
        folder.getChildFile ("language.txt"),
        testbanks::make ({ testbanks::entry ("turdus-migratorius", testbanks::sine (2400, 660.0, 48000.0)) })
    };
    juce::RangedAudioParameter& parameter = *processor.getValueTreeState().getParameter ("time");
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    std::vector<std::string> hostSaw;

    AttachedFaderTest()
    {
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            processor.getValueTreeState(), "time", fader);
        fader.settle();
        parameter.addListener (this);
    }
    ~AttachedFaderTest() override
    {
        parameter.removeListener (this);
        attachment.reset();
        folder.deleteRecursively();
    }

    void parameterValueChanged (int, float) override { hostSaw.push_back ("value"); }
    void parameterGestureChanged (int, bool starting) override { hostSaw.push_back (starting ? "begin" : "end"); }

    void moveTo (double proportion)
    {
        fader.setValue (fader.proportionOfLengthToValue (proportion), juce::sendNotificationSync);
        hostSaw.clear();
    }
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Caption fitting

struct CaptionCase
{
    const char* name;
    const char* route;
    const char* key;
    const char* shortCaption;
    int width;
    const char* shown; // UTF-8, with the line break
    bool drawnFromTheLayout;
};

class FaderCaption : public FaderTest, public ::testing::WithParamInterface<CaptionCase>
{};

TEST_P (FaderCaption, showsTheCaptionTheWidthAllows)
{
    auto c = GetParam();
    fader.setSize (c.width, 133);
    fader.setCopy (catalogue (c.route, c.key), "help", false, utf8 (c.shortCaption));
    EXPECT_EQ (fader.getCaptionText(), utf8 (c.shown));
    EXPECT_EQ (fader.captionIsFitted(), c.drawnFromTheLayout);
}

INSTANTIATE_TEST_SUITE_P (
    Captions, FaderCaption,
    ::testing::Values (
        CaptionCase { "fitsOnOneLine", "en", "vibrato", "", 65, "Vibrato", true },
        CaptionCase { "fullCaptionWhenItFits", "en", "feedback", "Feedbk.", 65, "Feedback", true },
        CaptionCase { "spanishShortCaptionFirst", "es", "glide", "Desliz.", 65, "Desliz.", true },
        CaptionCase { "englishShortCaptionFirst", "en", "feedback", "Feedbk.", 45, "Feedbk.", true },
        CaptionCase { "shortCaptionBeforeABreak", "es", "time", "Tiempo", 65, "Tiempo", true },
        CaptionCase { "breakThatMinimisesTheWiderLine", "pt", "time", "", 65, "Tempo\ndo eco", true },
        CaptionCase { "breakOfTheSpanishLongCaption", "es", "time", "", 65, "Tiempo\nde eco", true },
        CaptionCase { "breakInCyrillic", "ru", "feedback", "", 65,
                      u8"\u041e\u0431\u0440\u0430\u0442\u043d\u0430\u044f\n\u0441\u0432\u044f\u0437\u044c", true },
        CaptionCase { "noSpacesSqueezedWithinSeventyPercent", "de", "feedback", "", 65, u8"R\u00fcckkopplung", true },
        CaptionCase { "noSpacesBeyondSeventyPercentFallsBack", "fi", "feedback", "", 65, u8"Takaisinkytkent\u00e4",
                      false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (FaderTest, aCaptionWithoutSpacesIsDrawnFromTheLayoutDownToSeventyPercentOfItsWidth)
{
    auto text = catalogue ("de", "feedback");
    auto natural = birdsText::textWidth (text, birdsText::sans (13.5f, true));
    auto narrowest = (int) std::ceil (0.7f * natural) + 7; // the caption leaves 7 pixels free
    ASSERT_GE (narrowest - 1, 55);                         // the same font on both sides

    fader.setSize (narrowest, 133);
    fader.setCopy (text, {}, false, {});
    EXPECT_TRUE (fader.captionIsFitted());
    fader.setSize (narrowest - 1, 133);
    EXPECT_FALSE (fader.captionIsFitted());
    EXPECT_EQ (fader.getCaptionText(), text); // still one line: there is no space to break at
}

TEST_F (FaderTest, theCaptionFontIsSmallerOnFadersNarrowerThan55Pixels)
{
    fader.setCopy ("Eco", {}, false, {});
    fader.setSize (55, 133);
    EXPECT_FLOAT_EQ (fader.getCaptionLayout().height, 13.5f);
    fader.setSize (54, 133);
    EXPECT_FLOAT_EQ (fader.getCaptionLayout().height, 11.8f);
}

TEST_F (FaderTest, theValueTextIsSmallerOnFadersNarrowerThan50Pixels)
{
    fader.textFromValueFunction = [] (double) { return juce::String ("8888888"); };
    fader.setValue (1.0); // the bird perches at the top, clear of the value row
    auto valueInk = [this] (int width) {
        fader.setSize (width, 133);
        return boundsWhere (render (fader), { 3, 114, width - 6, 16 }, // inside the outline
                            [] (juce::Colour c) { return c.getBrightness() > 0.4f; });
    };
    auto wide = valueInk (50), narrow = valueInk (49);
    ASSERT_FALSE (narrow.isEmpty());
    EXPECT_NEAR ((float) wide.getWidth() / (float) narrow.getWidth(), 13.0f / 11.0f, 0.08f);
}

TEST_F (FaderTest, noCaptionIsDrawnBelowTwelvePixels)
{
    fader.setSize (11, 133);
    fader.setCopy ("I", {}, false, {});
    EXPECT_FALSE (fader.captionIsFitted());
    EXPECT_TRUE (boundsWhere (render (fader), { 0, 0, 11, 30 }, bright).isEmpty());

    fader.setSize (12, 133);
    EXPECT_TRUE (fader.captionIsFitted());
    EXPECT_FALSE (boundsWhere (render (fader), { 0, 0, 12, 30 }, bright).isEmpty());
}

TEST_F (FaderTest, theFallbackDrawsTheWholeCaptionAcrossTheRow)
{
    fader.setCopy (catalogue ("fi", "feedback"), {}, false, {});
    ASSERT_FALSE (fader.captionIsFitted());
    auto ink = boundsWhere (render (fader), { 0, 0, 65, 29 }, bright);
    EXPECT_GT (ink.getWidth(), 52); // squeezed into the row, not cut short
    EXPECT_GE (ink.getX(), 2);
    EXPECT_LE (ink.getRight(), 63);
}

TEST_F (FaderTest, theFallbackWrapsACaptionWithSpacesOntoTwoLines)
{
    fader.setSize (40, 133);
    fader.setCopy (catalogue ("ta", "time"), {}, false, {});
    ASSERT_FALSE (fader.captionIsFitted());
    auto ink = boundsWhere (render (fader), { 0, 0, 40, 29 }, bright);
    EXPECT_GT (ink.getHeight(), 16); // two lines of an 11.5 pixel font
}

TEST_F (FaderTest, arabicCaptionsReadFromTheRightAndAreCentred)
{
    fader.setCopy (catalogue ("ar", "time"), {}, true, {});
    auto& layout = fader.getCaptionLayout();
    ASSERT_EQ (layout.lines.size(), 1u);
    auto& glyphs = layout.lines[0].line->glyphs;
    ASSERT_FALSE (glyphs.empty());
    auto first = std::min_element (glyphs.begin(), glyphs.end(),
                                   [] (const auto& a, const auto& b) { return a.cluster < b.cluster; });
    auto rightmost = std::max_element (glyphs.begin(), glyphs.end(),
                                       [] (const auto& a, const auto& b) { return a.x < b.x; });
    EXPECT_EQ (first->cluster, rightmost->cluster);
    EXPECT_EQ (layout.lines[0].line->missingGlyphs, 0);

    auto ink = boundsWhere (render (fader), { 0, 0, 65, 29 }, bright);
    EXPECT_NEAR (ink.toFloat().getCentreX(), 32.5f, 2.5f);
}

TEST_F (FaderTest, arabicCaptionsAreDrawnJoined)
{
    // The same letters kept apart by zero-width non-joiners fall into more separate pieces.
    fader.setSize (140, 133);
    auto word = catalogue ("ar", "drive");
    fader.setCopy (word, {}, true, {});
    auto joined = columnRuns (render (fader), { 0, 0, 140, 29 }, bright);

    juce::String apart;
    for (int i = 0; i < word.length(); ++i)
        apart << (i > 0 ? juce::String::charToString (0x200c) : juce::String()) << juce::String::charToString (word[i]);
    fader.setCopy (apart, {}, true, {});
    auto separate = columnRuns (render (fader), { 0, 0, 140, 29 }, bright);

    EXPECT_GE (joined, 1);
    EXPECT_LT (joined + 2, separate);
}

TEST_F (FaderTest, setCopyGivesTheAccessibleTitleDescriptionAndTooltip)
{
    fader.setCopy ("Eco", "Arrastre o use las flechas", false, {});
    EXPECT_EQ (fader.getTitle(), "Eco");
    EXPECT_EQ (fader.getDescription(), "Arrastre o use las flechas");
    EXPECT_EQ (fader.getTooltip(), "Eco\nArrastre o use las flechas");
}

// ---------------------------------------------------------------------------------------------
// Painting

struct MirrorCase
{
    bool rightToLeft;
    float trackLeast, trackMost; // where the track's column may lie
};

class FaderMirror : public FaderTest, public ::testing::WithParamInterface<MirrorCase>
{};

TEST_P (FaderMirror, theTrackMovesToTheLanguagesSideAndTheBirdStillFacesRight)
{
    auto c = GetParam();
    fader.setValue (0.5); // the bird perches at y 71.5, the track runs 41 to 102
    fader.setCopy ("Eco", {}, c.rightToLeft, {});
    auto image = render (fader);

    auto track = meanXOfColour (image, { 0, 86, 65, 14 }, palette::lavender, 30); // below the bird
    EXPECT_GE (track, c.trackLeast);
    EXPECT_LE (track, c.trackMost);

    juce::Rectangle<int> birdRows (0, 58, 65, 28);
    auto body = meanXOfColour (image, birdRows, palette::ink);
    auto bill = meanXOfColour (image, birdRows, palette::gold, 20);
    ASSERT_GE (body, 0.0f);
    ASSERT_GE (bill, 0.0f);
    EXPECT_GT (bill, body + 8.0f);
    EXPECT_EQ (body < track, ! c.rightToLeft); // the bird sits on the panel's inner side of the track
}

INSTANTIATE_TEST_SUITE_P (Directions, FaderMirror,
                          ::testing::Values (MirrorCase { false, 53.0f, 57.0f }, MirrorCase { true, 8.0f, 12.0f }),
                          [] (const auto& info) {
                              return std::string (info.param.rightToLeft ? "rightToLeft" : "leftToRight");
                          });

// ---------------------------------------------------------------------------------------------
// Keys

struct KeyCase
{
    const char* name;
    double start;
    int key;
    int modifiers;
    double expected;
};

class FaderKeys : public AttachedFaderTest, public ::testing::WithParamInterface<KeyCase>
{};

TEST_P (FaderKeys, eachPressIsOneCompleteHostGesture)
{
    auto c = GetParam();
    moveTo (c.start);
    EXPECT_TRUE (fader.keyPressed (juce::KeyPress (c.key, juce::ModifierKeys (c.modifiers), 0)));
    EXPECT_NEAR (parameter.getValue(), c.expected, 1e-5);
    EXPECT_EQ (hostSaw, (std::vector<std::string> { "begin", "value", "end" }));
    EXPECT_FALSE (fader.isDragging());
}

INSTANTIATE_TEST_SUITE_P (
    Steps, FaderKeys,
    ::testing::Values (
        KeyCase { "upAtTheTopOfTheTravelGivesTheMaximum", 0.995, juce::KeyPress::upKey, 0, 1.0 },
        KeyCase { "shiftDownMovesTenPercent", 0.5, juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0.4 },
        KeyCase { "shiftUpMovesTenPercent", 0.5, juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0.6 },
        KeyCase { "rightMovesOnePercentUp", 0.5, juce::KeyPress::rightKey, 0, 0.51 },
        KeyCase { "leftAtTheBottomGivesTheMinimum", 0.005, juce::KeyPress::leftKey, 0, 0.0 },
        KeyCase { "otherModifiersAreIgnored", 0.5, juce::KeyPress::leftKey,
                  juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier, 0.49 },
        KeyCase { "homeGivesTheMinimum", 0.3, juce::KeyPress::homeKey, 0, 0.0 },
        KeyCase { "homeWithShiftGivesTheMinimum", 0.3, juce::KeyPress::homeKey, juce::ModifierKeys::shiftModifier,
                  0.0 },
        KeyCase { "endGivesTheMaximum", 0.3, juce::KeyPress::endKey, 0, 1.0 },
        KeyCase { "endWithShiftGivesTheMaximum", 0.3, juce::KeyPress::endKey, juce::ModifierKeys::shiftModifier, 1.0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (AttachedFaderTest, otherKeysGoToTheSliderAndChangeNothing)
{
    moveTo (0.5);
    for (auto key : { juce::KeyPress ('a'), juce::KeyPress (juce::KeyPress::pageUpKey),
                      juce::KeyPress (juce::KeyPress::spaceKey), juce::KeyPress (juce::KeyPress::returnKey) })
    {
        EXPECT_FALSE (fader.keyPressed (key)) << key.getTextDescription();
        EXPECT_NEAR (parameter.getValue(), 0.5, 1e-6);
    }
    EXPECT_TRUE (hostSaw.empty());
}

TEST_F (FaderTest, takesKeysOnlyWhenClickedIntoOrTabbedTo)
{
    EXPECT_TRUE (fader.getWantsKeyboardFocus());
    EXPECT_TRUE (fader.getMouseClickGrabsKeyboardFocus());
    EXPECT_EQ (fader.getTextBoxPosition(), juce::Slider::NoTextBox);
}

// ---------------------------------------------------------------------------------------------
// Flutter

TEST_F (AttachedFaderTest, aNewSettledFaderIsNeverRepaintedByAdvance)
{
    auto& repaints = watchRepaints (fader);
    auto start = juce::Time::getMillisecondCounterHiRes();
    for (double t = 0; t < 2000.0; t += 33.3)
        fader.advance (start + t);
    EXPECT_EQ (repaints.count, 0);
    EXPECT_EQ (fader.getFlutterAmount(), 0.0f);
}

TEST_F (FaderTest, whileDraggingTheWingSwingsFully)
{
    juce::Slider::ScopedDragNotification drag (fader);
    float least = 1.0f, most = -1.0f;
    for (double t = 5000.0; t < 5000.0 + 203.0; t += 0.5) // one wing beat, long after the touch
    {
        fader.advance (t);
        least = std::min (least, fader.getFlutterAmount());
        most = std::max (most, fader.getFlutterAmount());
    }
    EXPECT_NEAR (most, 1.0f, 0.01f);    // 0.12 + 0.88
    EXPECT_NEAR (least, -0.76f, 0.01f); // 0.12 - 0.88
}

TEST_F (FaderTest, theWingIsStill480MillisecondsAfterRelease)
{
    auto& repaints = watchRepaints (fader);
    {
        juce::Slider::ScopedDragNotification drag (fader);
    }
    auto released = juce::Time::getMillisecondCounterHiRes();
    float largest = 0.0f;
    for (double t = 0; t < 400.0; t += 10.0)
    {
        fader.advance (released + t);
        largest = std::max (largest, std::abs (fader.getFlutterAmount()));
    }
    EXPECT_GT (largest, 0.3f); // it was fluttering on the way down

    repaints.count = 0;
    fader.advance (released + 480.0);
    EXPECT_EQ (fader.getFlutterAmount(), 0.0f);
    EXPECT_EQ (repaints.count, 1); // the drop to stillness is drawn

    for (double t = 500.0; t < 1500.0; t += 33.3)
        fader.advance (released + t);
    EXPECT_EQ (repaints.count, 1);
}

TEST_F (FaderTest, advanceRepaintsOnlyWhenTheWingVisiblyMoves)
{
    juce::Slider::ScopedDragNotification drag (fader);
    auto& repaints = watchRepaints (fader);
    auto beat = juce::MathConstants<double>::twoPi / 0.031; // the wing moves fastest at whole beats
    fader.advance (100 * beat);
    ASSERT_EQ (repaints.count, 1);

    fader.advance (100 * beat + 0.02); // the wing moves 0.0005
    EXPECT_EQ (repaints.count, 1);
    fader.advance (100 * beat + 1.0); // it moves 0.027
    EXPECT_EQ (repaints.count, 2);
}
