#include "editor/EditorLayout.h"

#include "editor/BirdsEditor.h"
#include "processor/BirdsProcessor.h"

namespace
{
using Box = juce::Rectangle<int>;

constexpr int compactBelowWidth = 760;

// Per density: the regular window, and the compact one.
struct Metrics
{
    int marginX, marginY, gap;
    int headerHeight;
    int selectorPercent; // share of the content width the selector block asks for
    int selectorHeight;
    int buttonHeight, buttonGap;
    int panelInset, sectionGap;
};
constexpr Metrics regular { 16, 12, 10, 72, 50, 32, 32, 6, 6, 7 };
constexpr Metrics compactMetrics { 10, 8, 7, 64, 55, 29, 28, 4, 3, 3 };

constexpr int selectorBlockMin = 304, selectorBlockMax = 565;
constexpr int languagePercent = 44, languageColumnMin = 133, languageColumnMax = 203;
constexpr int captionHeight = 16;

constexpr int compactLogo = 36, narrowBrandLogo = 45, largestLogo = 58;
constexpr int narrowBrandBelow = 360, logoShareDivisor = 8;
constexpr int compactLogoGap = 3, logoGap = 6;

constexpr int keyCount = 36; // white keys of the range 36 … 96
constexpr float smallestKeyWidth = 19.0f;
constexpr int shortWindowBelow = 500, shortKeyboard = 50, keyboardDivisor = 10, tallestKeyboard = 83;
constexpr int lowPanelBelow = 548, lowPanel = 137, panelDivisor = 4, tallestPanel = 209;

constexpr int narrowStageBelow = 704, narrowPadColumn = 176, padDivisor = 4, widestPadColumn = 300;

constexpr int captionRow = 22; // the section caption's row above each fader
constexpr int sectionTop = 2;

// The square logo of side `side` centred in its slot, never wider or taller than the slot.
Box logoIn (Box slot, int side)
{
    const int s = juce::jmax (0, juce::jmin (side, slot.getWidth(), slot.getHeight()));
    return { slot.getX() + (slot.getWidth() - s) / 2, slot.getY() + (slot.getHeight() - s) / 2, s, s };
}

// A horizontal range [start, end) of the panel, mirrored about the panel's centre when right to left.
struct Range
{
    int start, end;
};

void layoutFaders (EditorLayout& out, const Metrics& m, bool rightToLeft,
                   const std::array<int, EditorLayout::sectionCount>& sectionEnds)
{
    const auto panel = out.faderPanel;
    const int x0 = panel.getX() + m.panelInset;
    const int innerWidth = juce::jmax (0, panel.getWidth() - 2 * m.panelInset);
    const int columnSpace = juce::jmax (0, innerWidth - (EditorLayout::sectionCount - 1) * m.sectionGap);
    const int mirror = 2 * x0 + innerWidth;
    const int h4 = juce::jmax (panel.getHeight(), 4);

    auto placed = [&] (Range r) { return rightToLeft ? Range { mirror - r.end, mirror - r.start } : r; };

    std::array<Range, EditorLayout::faderCount> columns {};
    int section = 0;
    for (int i = 0; i < EditorLayout::faderCount; ++i)
    {
        while (section < EditorLayout::sectionCount - 1 && i >= sectionEnds[(size_t) section])
            ++section;
        const int offset = x0 + section * m.sectionGap;
        columns[(size_t) i] = { offset + i * columnSpace / EditorLayout::faderCount,
                                offset + (i + 1) * columnSpace / EditorLayout::faderCount };
        const auto p = placed (columns[(size_t) i]);
        out.faders[(size_t) i] = { p.start + 1, panel.getY() + captionRow, juce::jmax (0, p.end - p.start - 2),
                                   juce::jmax (0, h4 - captionRow - 2) };
    }

    // A section runs from its first fader's left edge to its last fader's right edge.
    int first = 0;
    for (size_t s = 0; s < out.sectionAreas.size(); ++s)
    {
        const int last = juce::jlimit (first, EditorLayout::faderCount - 1, sectionEnds[s] - 1);
        const auto p = placed ({ columns[(size_t) first].start, columns[(size_t) last].end });
        out.sectionAreas[s] = { p.start, panel.getY() + sectionTop, p.end - p.start, h4 - 2 * sectionTop };
        first = juce::jmin (last + 1, EditorLayout::faderCount - 1);
    }
}
} // namespace

EditorLayout layoutEditor (int width, int height, bool rightToLeft,
                           const std::array<int, EditorLayout::sectionCount>& sectionEnds)
{
    EditorLayout out;
    out.compact = width < compactBelowWidth;
    const Metrics& m = out.compact ? compactMetrics : regular;

    const int contentWidth = juce::jmax (0, width - 2 * m.marginX);
    Box area (m.marginX, m.marginY, contentWidth, juce::jmax (0, height - 2 * m.marginY));
    const int top = area.getY();

    // Header: the selector block at the right whatever the direction, its two columns swapped
    // right to left; the logos and the title in what is left.
    const int headerHeight = juce::jmin (area.getHeight(), m.headerHeight);
    area.removeFromTop (headerHeight);

    const int block = juce::jmin (
        contentWidth, juce::jlimit (selectorBlockMin, selectorBlockMax, contentWidth * m.selectorPercent / 100));
    const int languageWidth = juce::jmin (
        block, juce::jlimit (languageColumnMin, languageColumnMax, block * languagePercent / 100));
    const int speciesWidth = juce::jmax (0, block - languageWidth - m.gap);
    const int blockX = m.marginX + contentWidth - block;
    const int speciesX = rightToLeft ? blockX + juce::jmin (languageWidth + m.gap, block) : blockX;
    const int languageX = rightToLeft ? blockX : m.marginX + contentWidth - languageWidth;

    const int captionH = juce::jmin (headerHeight, captionHeight);
    const int selectorH = juce::jmin (headerHeight - captionH, m.selectorHeight);
    out.languageLabel = { languageX, top, languageWidth, captionH };
    out.languageBox = { languageX, top + captionH, languageWidth, selectorH };
    out.speciesLabel = { speciesX, top, speciesWidth, captionH };
    out.speciesBox = { speciesX, top + captionH, speciesWidth, selectorH };
    out.scientificLabel = { speciesX, top + captionH + selectorH, speciesWidth, headerHeight - captionH - selectorH };

    Box brand (m.marginX, top, contentWidth - block, headerHeight);
    const int logo = out.compact ? compactLogo
                     : brand.getWidth() < narrowBrandBelow
                         ? narrowBrandLogo
                         : juce::jmin (brand.getWidth() / logoShareDivisor, largestLogo);
    const int gapAfterLogo = out.compact ? compactLogoGap : logoGap;
    for (auto& bounds : out.logos)
    {
        bounds = logoIn (brand.removeFromLeft (logo), logo);
        brand.removeFromLeft (gapAfterLogo);
    }
    out.title = { brand.getX(), top, juce::jmax (0, brand.getWidth() - m.gap), headerHeight };

    // Body, from the bottom up: keyboard, fader panel; the stage is what is left.
    area.removeFromTop (m.gap);
    const int keyboardHeight = height < shortWindowBelow ? shortKeyboard
                                                         : juce::jmin (height / keyboardDivisor, tallestKeyboard);
    out.keyWidth = juce::jmax ((float) contentWidth / (float) keyCount, smallestKeyWidth);
    out.keyboard = area.removeFromBottom (keyboardHeight);
    area.removeFromBottom (m.gap);
    const int panelHeight = height < lowPanelBelow ? lowPanel : juce::jmin (height / panelDivisor, tallestPanel);
    out.faderPanel = area.removeFromBottom (panelHeight);
    layoutFaders (out, m, rightToLeft, sectionEnds);
    area.removeFromBottom (m.gap);

    const Box stage = area;
    const int padWidth = juce::jmin (contentWidth, contentWidth < narrowStageBelow
                                                       ? narrowPadColumn
                                                       : juce::jmin (contentWidth / padDivisor, widestPadColumn));
    Box column = rightToLeft ? Box (stage.getX(), stage.getY(), padWidth, stage.getHeight())
                             : Box (stage.getRight() - padWidth, stage.getY(), padWidth, stage.getHeight());
    out.previewButton = column.removeFromBottom (m.buttonHeight);
    column.removeFromBottom (m.buttonGap);
    out.pad = column;

    const int towardsPad = juce::jmin (m.gap, contentWidth - padWidth);
    out.scene = rightToLeft ? Box (stage.getX() + padWidth + towardsPad, stage.getY(),
                                   contentWidth - padWidth - towardsPad, stage.getHeight())
                            : Box (stage.getX(), stage.getY(), juce::jmax (0, contentWidth - padWidth - m.gap),
                                   stage.getHeight());
    return out;
}

void BirdsEditor::resized()
{
    if (! getLocalBounds().isEmpty())                      // laid out before it has a size while it is being built
        processor.setEditorSize (getWidth(), getHeight()); // remembered in the saved state
    const auto layout = layoutEditor (getWidth(), getHeight(), look.rightToLeft, sectionEnds);
    for (size_t i = 0; i < logos.size(); ++i)
        logos[i].setBounds (layout.logos[i]);
    updateLogoImages();
    title.setBounds (layout.title);
    speciesLabel.setBounds (layout.speciesLabel);
    speciesBox.setBounds (layout.speciesBox);
    scientificLabel.setBounds (layout.scientificLabel);
    languageLabel.setBounds (layout.languageLabel);
    languageBox.setBounds (layout.languageBox);

    // The key width first, so the keyboard lays its keys out once at its new size.
    keyboard.setKeyWidth (layout.keyWidth);
    keyboard.setBounds (layout.keyboard);

    compact = layout.compact;
    faderPanel = layout.faderPanel;
    sectionAreas = layout.sectionAreas;
    for (size_t i = 0; i < faders.size(); ++i)
        faders[i].setBounds (layout.faders[i]);

    previewButton.setBounds (layout.previewButton);
    pad.setBounds (layout.pad);
    scene.setBounds (layout.scene);
}
