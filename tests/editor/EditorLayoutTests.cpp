#include "EditorHarness.h"
#include "editor/EditorLayout.h"

using editortest::EditorTest;
using Box = juce::Rectangle<int>;

namespace
{
EditorLayout layoutAt (int w, int h, bool rightToLeft = false)
{
    return layoutEditor (w, h, rightToLeft, BirdsEditor::sectionEnds);
}
} // namespace

TEST (EditorLayout, theDefaultSizeGivesThirteenColumnsOf67Pixels)
{
    const auto l = layoutAt (936, 620);
    EXPECT_FALSE (l.compact);
    EXPECT_EQ (l.faderPanel, Box (16, 381, 904, 155));
    // Inset 6 and three section gaps of 7 leave U = 904 - 12 - 21 = 871 = 13 × 67.
    for (int i = 0; i < EditorLayout::faderCount; ++i)
    {
        EXPECT_EQ (l.faders[(size_t) i].getWidth(), 65) << "fader " << i;
        EXPECT_EQ (l.faders[(size_t) i].getY(), 381 + 22);
        EXPECT_EQ (l.faders[(size_t) i].getHeight(), 155 - 24);
    }
    EXPECT_EQ (l.faders[0].getX(), 16 + 6 + 1);
    EXPECT_EQ (l.faders[5].getX(), 16 + 6 + 7 + 5 * 67 + 1) << "the Envelope section starts one gap further";
    EXPECT_EQ (l.faders[12].getRight(), 16 + 6 + 21 + 871 - 1);

    const std::array<int, 4> widths { 335, 134, 335, 67 };
    for (size_t s = 0; s < 4; ++s)
    {
        EXPECT_EQ (l.sectionAreas[s].getWidth(), widths[s]) << "section " << s;
        EXPECT_EQ (l.sectionAreas[s].getY(), 383);
        EXPECT_EQ (l.sectionAreas[s].getHeight(), 151);
    }

    EXPECT_EQ (l.scene, Box (16, 94, 904 - 226 - 10, 277));
    EXPECT_EQ (l.pad.getWidth(), 226);
    EXPECT_EQ (l.pad.getX(), 16 + 904 - 226);
    EXPECT_EQ (l.previewButton, Box (16 + 904 - 226, 94 + 277 - 32, 226, 32));
    EXPECT_EQ (l.pad, Box (16 + 904 - 226, 94, 226, 277 - 32 - 6));
    EXPECT_EQ (l.keyboard, Box (16, 546, 904, 62));
    EXPECT_NEAR (l.keyWidth, 25.11f, 0.01f);

    // Header: selector block of 452 at the right, language column 198 flush right, species 244.
    EXPECT_EQ (l.speciesLabel, Box (468, 12, 244, 16));
    EXPECT_EQ (l.speciesBox, Box (468, 28, 244, 32));
    EXPECT_EQ (l.scientificLabel, Box (468, 60, 244, 24));
    EXPECT_EQ (l.languageLabel, Box (722, 12, 198, 16));
    EXPECT_EQ (l.languageBox, Box (722, 28, 198, 32));
    // A brand area of 452: logos of 452 / 8 = 56, centred in the 72-pixel header, 6 apart.
    EXPECT_EQ (l.logos[0], Box (16, 20, 56, 56));
    EXPECT_EQ (l.logos[1], Box (78, 20, 56, 56));
    EXPECT_EQ (l.title, Box (140, 12, 452 - 2 * 62 - 10, 72));
}

struct SizeCase
{
    int w, h;
    bool compact;
    int margin, headerH, logo, logoGap, selectorH, buttonH; // the density's metrics
    int block, languageW, speciesW, keyboardH, panelH, padW;
};

class EditorLayoutSizes : public testing::TestWithParam<SizeCase>
{};

TEST_P (EditorLayoutSizes, eachSizeGetsItsDensityAndItsCappedBlocks)
{
    const auto& c = GetParam();
    const auto l = layoutAt (c.w, c.h);
    EXPECT_EQ (l.compact, c.compact);
    EXPECT_EQ (l.logos[0].getX(), c.margin) << "horizontal margin";
    EXPECT_EQ (l.languageLabel.getRight(), c.w - c.margin);
    EXPECT_EQ (l.scientificLabel.getBottom() - l.speciesLabel.getY(), c.headerH) << "header height";
    EXPECT_EQ (l.logos[0].getWidth(), c.logo);
    EXPECT_EQ (l.logos[1].getX() - l.logos[0].getRight(), c.logoGap);
    EXPECT_EQ (l.speciesBox.getHeight(), c.selectorH);
    EXPECT_EQ (l.previewButton.getHeight(), c.buttonH);
    EXPECT_EQ (l.languageBox.getRight() - l.speciesBox.getX(), c.block) << "selector block";
    EXPECT_EQ (l.languageBox.getWidth(), c.languageW);
    EXPECT_EQ (l.speciesBox.getWidth(), c.speciesW);
    EXPECT_EQ (l.keyboard.getHeight(), c.keyboardH);
    EXPECT_EQ (l.faderPanel.getHeight(), c.panelH);
    EXPECT_EQ (l.pad.getWidth(), c.padW);
}

INSTANTIATE_TEST_SUITE_P (
    Sizes, EditorLayoutSizes,
    testing::Values (
        // Compact below 760: margins 10/8, header 64, logos 36 with gap 3, selectors 29, button 28.
        SizeCase { 759, 620, true, 10, 64, 36, 3, 29, 28, 406, 178, 221, 62, 155, 184 },
        SizeCase { 760, 620, false, 16, 72, 45, 6, 32, 32, 364, 160, 194, 62, 155, 182 },
        // The smallest window: a block of 330 split 145 / 178, keyboard 52, panel 137, pad column 176.
        SizeCase { 620, 520, true, 10, 64, 36, 3, 29, 28, 330, 145, 178, 52, 137, 176 },
        // The largest: block and language column at their caps, logos 58, keyboard 83, panel 209, pad 300.
        SizeCase { 1500, 1050, false, 16, 72, 58, 6, 32, 32, 565, 203, 352, 83, 209, 300 }));

TEST (EditorLayout, rightToLeftSwapsTheHeaderColumnsAndMirrorsStageAndPanel)
{
    const auto ltr = layoutAt (936, 620, false);
    const auto rtl = layoutAt (936, 620, true);

    // The block stays at the right; inside it the language column comes first.
    EXPECT_EQ (rtl.languageBox.getX(), 468);
    EXPECT_EQ (rtl.speciesBox.getX(), 468 + 198 + 10);
    EXPECT_EQ (rtl.speciesBox.getRight(), 920);
    EXPECT_EQ (rtl.logos, ltr.logos);
    EXPECT_EQ (rtl.title, ltr.title);

    EXPECT_EQ (rtl.pad, ltr.pad.withX (16));
    EXPECT_EQ (rtl.previewButton, ltr.previewButton.withX (16));
    EXPECT_EQ (rtl.scene, Box (16 + 226 + 10, 94, 668, 277));

    // The panel is mirrored about its centre: Voice on the right, Output on the left.
    const int mirror = 2 * (16 + 6) + 892;
    for (size_t s = 0; s < 4; ++s)
    {
        EXPECT_EQ (rtl.sectionAreas[s].getX(), mirror - ltr.sectionAreas[s].getRight()) << "section " << s;
        EXPECT_EQ (rtl.sectionAreas[s].getWidth(), ltr.sectionAreas[s].getWidth());
    }
    EXPECT_EQ (rtl.sectionAreas[0].getRight(), 920 - 6);
    EXPECT_EQ (rtl.sectionAreas[3].getX(), 16 + 6);
    EXPECT_GT (rtl.faders[0].getX(), rtl.faders[1].getX()) << "the first fader is the right-most";
    EXPECT_EQ (rtl.faderPanel, ltr.faderPanel);
    EXPECT_EQ (rtl.keyboard, ltr.keyboard);
}

// Any size a host imposes, limits or not: nothing negative, nothing outside the window, no two
// parts on top of each other.
class EditorLayoutForcedSizes : public testing::TestWithParam<std::tuple<int, int, bool>>
{};

TEST_P (EditorLayoutForcedSizes, noPartIsNegativeOutsideTheWindowOrOverlapping)
{
    const auto [w, h, rightToLeft] = GetParam();
    const auto l = layoutAt (w, h, rightToLeft);
    std::vector<std::pair<const char*, Box>> parts { { "logo 0", l.logos[0] },
                                                     { "logo 1", l.logos[1] },
                                                     { "title", l.title },
                                                     { "species label", l.speciesLabel },
                                                     { "species box", l.speciesBox },
                                                     { "scientific", l.scientificLabel },
                                                     { "language label", l.languageLabel },
                                                     { "language box", l.languageBox },
                                                     { "scene", l.scene },
                                                     { "pad", l.pad },
                                                     { "listen", l.previewButton },
                                                     { "keyboard", l.keyboard } };
    for (size_t i = 0; i < l.faders.size(); ++i)
        parts.push_back ({ "fader", l.faders[i] });

    const Box window (0, 0, w, h);
    for (auto& [name, box] : parts)
    {
        EXPECT_GE (box.getWidth(), 0) << name;
        EXPECT_GE (box.getHeight(), 0) << name;
        if (! box.isEmpty())
        {
            EXPECT_TRUE (window.contains (box)) << name << " " << box.toString() << " at " << w << "x" << h;
        }
    }
    for (size_t a = 0; a < parts.size(); ++a)
        for (size_t b = a + 1; b < parts.size(); ++b)
            EXPECT_FALSE (parts[a].second.intersects (parts[b].second))
                << parts[a].first << " " << parts[a].second.toString() << " overlaps " << parts[b].first << " "
                << parts[b].second.toString() << " at " << w << "x" << h;
    EXPECT_FALSE (l.faderPanel.intersects (l.keyboard));
    EXPECT_FALSE (l.faderPanel.intersects (l.scene));
    EXPECT_FALSE (l.faderPanel.intersects (l.pad));
}

INSTANTIATE_TEST_SUITE_P (ForcedSizes, EditorLayoutForcedSizes,
                          testing::Combine (testing::Values (0, 1, 30, 200, 333, 619, 703, 704, 761, 1213, 2400),
                                            testing::Values (0, 3, 90, 300, 499, 547, 548, 1051, 1600),
                                            testing::Bool()));

TEST_F (EditorTest, theWindowOpensAt936By620ResizableBetweenItsLimits)
{
    auto& e = open();
    EXPECT_EQ (e.getWidth(), 936);
    EXPECT_EQ (e.getHeight(), 620);
    EXPECT_TRUE (e.isResizable());
    auto* limits = e.getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 620);
    EXPECT_EQ (limits->getMinimumHeight(), 520);
    EXPECT_EQ (limits->getMaximumWidth(), 1500);
    EXPECT_EQ (limits->getMaximumHeight(), 1050);
    EXPECT_TRUE (e.isOpaque());
}

TEST_F (EditorTest, thePartsSitWhereTheLayoutPutsThemAtEverySize)
{
    auto& e = open ("ar");
    for (auto size : { Box (0, 0, 936, 620), Box (0, 0, 620, 520), Box (0, 0, 1500, 1050), Box (0, 0, 300, 200) })
    {
        e.setSize (size.getWidth(), size.getHeight());
        const auto l = layoutAt (size.getWidth(), size.getHeight(), true);
        EXPECT_EQ (part ("brand-studio").getBounds(), l.logos[0]);
        EXPECT_EQ (part ("brand-virtanello").getBounds(), l.logos[1]);
        EXPECT_EQ (part ("product-title").getBounds(), l.title);
        EXPECT_EQ (label ("species-label").getBounds(), l.speciesLabel);
        EXPECT_EQ (speciesBox().getBounds(), l.speciesBox);
        EXPECT_EQ (label ("scientific").getBounds(), l.scientificLabel);
        EXPECT_EQ (label ("language-label").getBounds(), l.languageLabel);
        EXPECT_EQ (languageBox().getBounds(), l.languageBox);
        EXPECT_EQ (scene().getBounds(), l.scene);
        EXPECT_EQ (part ("xy").getBounds(), l.pad);
        EXPECT_EQ (previewButton().getBounds(), l.previewButton);
        EXPECT_EQ (part ("midi-keyboard").getBounds(), l.keyboard);
        EXPECT_FLOAT_EQ (part<juce::MidiKeyboardComponent> ("midi-keyboard").getKeyWidth(), l.keyWidth);
        for (size_t i = 0; i < BirdsEditor::controls.size(); ++i)
            EXPECT_EQ (fader (BirdsEditor::controls[i].id).getBounds(), l.faders[i]);
        EXPECT_EQ (BirdsEditorProbe::faderPanel (e), l.faderPanel);
        EXPECT_EQ (BirdsEditorProbe::sectionAreas (e), l.sectionAreas);
    }
}
