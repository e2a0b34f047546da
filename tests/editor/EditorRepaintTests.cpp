#include "EditorHarness.h"

using editortest::EditorTest;

namespace
{
// Sounds a note through the processor, as the pad or a host would, and hands over one block.
void playNote (BirdsProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    processor.getKeyboardState().noteOn (1, 60, 0.9f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}
} // namespace

TEST_F (EditorTest, aTickWithNothingPlayingAsksForNoRepaint)
{
    auto& e = open ("en");
    auto& peer = show();
    BirdsEditorProbe::tick (e);
    peer.repaints.clear();

    for (int i = 0; i < 10; ++i)
        BirdsEditorProbe::tick (e);

    EXPECT_TRUE (peer.repaints.empty()) << peer.repaints.size() << " repaints, the first "
                                        << peer.repaints.front().toString();
}

TEST_F (EditorTest, aTickWhileANotePlaysRepaintsTheSceneAndNothingElse)
{
    auto& e = open ("en");
    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    auto& peer = show();
    BirdsEditorProbe::tick (e);
    peer.repaints.clear();

    playNote (*processor, buffer);
    ASSERT_GT (processor->activity.load(), 0.0f);
    for (int i = 0; i < 5; ++i)
    {
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        BirdsEditorProbe::tick (e);
    }

    ASSERT_FALSE (peer.repaints.empty()) << "the bird moves";
    for (auto& area : peer.repaints)
        EXPECT_TRUE (scene().getBounds().contains (area)) << area.toString() << " is outside the scene";
    processor->getKeyboardState().allNotesOff (0);
    processor->releaseResources();
}

TEST_F (EditorTest, atContentScaleTwoTheBirdAndBackgroundAreDrawnAtTheScreensPixels)
{
    auto& e = open ("en");
    juce::Component hostView;
    hostView.addAndMakeVisible (e);
    e.setScaleFactor (2.0f);
    hostView.setSize (2 * e.getWidth(), 2 * e.getHeight());
    EXPECT_EQ (hostView.getLocalArea (&e, e.getLocalBounds()), juce::Rectangle<int> (0, 0, 1872, 1240));

    juce::Image image (juce::Image::RGB, hostView.getWidth(), hostView.getHeight(), true);
    {
        juce::Graphics g (image);
        hostView.paintEntireComponent (g, true);
    }

    auto& bird = scene();
    EXPECT_FLOAT_EQ (bird.getPixelScale(), 2.0f);
    EXPECT_EQ (bird.getFrame().getWidth(), 2 * bird.getWidth());
    EXPECT_EQ (bird.getFrame().getHeight(), 2 * bird.getHeight());
    EXPECT_EQ (bird.getBirdImage().getWidth(), 2 * bird.getWidth()) << "rasterised at the screen's size, not stretched";
    EXPECT_EQ (bird.getBackdrop().getWidth(), 2 * bird.getWidth());

    // The logos are picked for the pixels they cover: at least 2 × 56 across.
    auto& logo = part<juce::ImageComponent> ("brand-studio");
    EXPECT_GE (logo.getImage().getWidth(), 112);
    EXPECT_LT (logo.getImage().getWidth(), 224);
    hostView.removeChildComponent (&e);
}

namespace
{
juce::Image paintWindow (BirdsEditor& e)
{
    juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
    juce::Graphics g (image);
    e.paintEntireComponent (g, true);
    return image;
}
} // namespace

TEST_F (EditorTest, theWindowPaintsEveryPixelAtEverySize)
{
    auto& e = open ("en");
    for (auto size : { juce::Point<int> (936, 620), juce::Point<int> (620, 520), juce::Point<int> (333, 90) })
    {
        e.setSize (size.x, size.y);
        const auto image = paintWindow (e);
        int holes = 0;
        for (int y = 0; y < image.getHeight(); y += 3)
            for (int x = 0; x < image.getWidth(); x += 3)
                holes += image.getPixelAt (x, y).getAlpha() < 255 ? 1 : 0;
        EXPECT_EQ (holes, 0) << size.toString();
    }
}

TEST_F (EditorTest, sectionMarksSitBeforeTheirCaptionsInTheReadingDirection)
{
    auto& e = open ("en");
    auto markAt = [&] (const juce::Image& image, int x, int y) {
        return image.getPixelAt (x, y).getPixelARGB().getNativeARGB() == palette::accent.getARGB();
    };
    const auto voice = BirdsEditorProbe::sectionAreas (e)[0];
    auto image = paintWindow (e);
    EXPECT_TRUE (markAt (image, voice.getX() + 2, voice.getY() + 10)) << "left end of Voice";
    EXPECT_FALSE (markAt (image, voice.getRight() - 4, voice.getY() + 10));

    e.applyLanguage (editortest::languageIndex ("ar"));
    const auto mirrored = BirdsEditorProbe::sectionAreas (e)[0];
    image = paintWindow (e);
    EXPECT_TRUE (markAt (image, mirrored.getRight() - 4, mirrored.getY() + 10)) << "right end of Voice";
    EXPECT_FALSE (markAt (image, mirrored.getX() + 2, mirrored.getY() + 10));
}
