#include "editor/ScenePad.h"

#include "editor/Palette.h"
#include "language/BirdsLanguages.h"
#include "processor/BirdsProcessor.h"

#include <cmath>

namespace
{
constexpr int channel = BirdsProcessor::editorChannel;
constexpr float velocity = 0.86f;
constexpr float noteSpan = (float) (BirdsScenePad::highestNote - BirdsScenePad::lowestNote);
constexpr int middleCOctave = 3;
constexpr float toneStep = 0.05f;

// Room around the field: the margins, then the header row (title, Y label) and the footer row
// (X label, readout).
constexpr float fieldMarginX = 9.0f, fieldMarginY = 3.0f, headerRow = 24.0f, footerRow = 18.0f;
constexpr int textMarginX = 10, textMarginY = 2, textHeader = 24, textFooter = 17, readoutWidth = 68;

const juce::Colour backgroundTop { 0xff363a43 };
constexpr float cornerSize = 5.0f;
constexpr float minimumTextScale = 0.8f;
constexpr float titleKerning = 0.08f;
constexpr float titleHeight = 13.0f, labelHeight = 12.0f;
constexpr float markerRing = 12.0f, markerRingThickness = 1.8f, markerDot = 4.0f;
constexpr int gridColumns = 8, gridRows = 4;

// Round to the nearest integer, halves to the even neighbour: one rule for the note the mouse
// points at and for the percentage the readout shows.
int roundHalfToEven (double value)
{
    const auto below = std::floor (value);
    const auto fraction = value - below;
    auto result = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod (below, 2.0) != 0.0))
        result += 1.0;
    return (int) result;
}

// The faint contour lines behind the grid: one curve, repeated down the field.
juce::Path contours (juce::Rectangle<float> f)
{
    const auto fx = f.getX(), fy = f.getY(), fw = f.getWidth(), fh = f.getHeight();
    juce::Path path;
    for (int i = -4; i <= 10; ++i)
    {
        const auto base = fy + (float) i * 0.14f * fh;
        path.startNewSubPath (fx, base + 0.32f * fh);
        path.cubicTo (fx + 0.44f * fw, base + 0.52f * fh, fx + fw - 0.38f * fw, base - 0.46f * fh, fx + fw + 4.0f,
                      base - 0.08f * fh);
    }
    return path;
}
} // namespace

BirdsScenePad::BirdsScenePad (BirdsProcessor& owner, bool (*keyQuery) (int))
    : processor (owner),
      isKeyDown (keyQuery),
      toneParameter (
          *owner.getValueTreeState().getParameter (BirdsProcessor::definitions[(size_t) BirdsProcessor::toneRow].id))
{
    setComponentID ("xy");
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    syncTone();
}

BirdsScenePad::~BirdsScenePad()
{
    release();
}

void BirdsScenePad::syncTone()
{
    if (active)
        return; // while the pad is played its own value wins
    const auto value = toneParameter.getValue();
    if (value != tone)
    {
        tone = value;
        repaint();
    }
}

void BirdsScenePad::setCopy (int language)
{
    const auto& languages = BirdsLanguages::get();
    const auto& entry = languages.at (language);
    rightToLeft = entry.rightToLeft;
    languageRoute = entry.route;
    titleText = languages.text (language, "pad");
    const auto help = languages.text (language, "padHelp");
    setTitle (titleText);
    setDescription (help);
    setTooltip (help);
    xAxisLabel = "X" + dot + languages.text (language, "note");
    yAxisLabel = "Y" + dot + languages.text (language, "tone");
    backdrop = {};
    repaint();
}

juce::Rectangle<float> BirdsScenePad::field() const
{
    return getLocalBounds()
        .toFloat()
        .reduced (fieldMarginX, fieldMarginY)
        .withTrimmedTop (headerRow)
        .withTrimmedBottom (footerRow);
}

void BirdsScenePad::begin()
{
    if (active)
        return; // one gesture per stretch of playing
    active = true;
    toneParameter.beginChangeGesture();
}

void BirdsScenePad::release()
{
    if (! active)
        return;
    if (playingNote >= 0)
        processor.getKeyboardState().noteOff (channel, playingNote, 0.0f);
    playingNote = -1;
    active = false;
    spaceHeld = false;
    toneParameter.endChangeGesture();
    repaint();
}

void BirdsScenePad::playAt (juce::Point<float> p)
{
    const auto f = field();
    const auto x = juce::jlimit (f.getX(), f.getRight(), p.x);
    const auto y = juce::jlimit (f.getY(), f.getBottom(), p.y);
    note = lowestNote + roundHalfToEven (noteSpan * (x - f.getX()) / std::max (f.getWidth(), 1.0f));
    tone = 1.0f - (y - f.getY()) / std::max (f.getHeight(), 1.0f);
    toneParameter.setValueNotifyingHost (tone);
    updatePitch(); // a drag within one note's column does not retrigger it
    repaint();
}

void BirdsScenePad::updatePitch()
{
    if (! active || note == playingNote)
        return;
    auto& keys = processor.getKeyboardState();
    if (playingNote >= 0)
        keys.noteOff (channel, playingNote, 0.0f);
    playingNote = note;
    keys.noteOn (channel, note, velocity);
}

void BirdsScenePad::sendTone()
{
    if (active)
    {
        toneParameter.setValueNotifyingHost (tone);
        return;
    }
    toneParameter.beginChangeGesture();
    toneParameter.setValueNotifyingHost (tone);
    toneParameter.endChangeGesture();
}

void BirdsScenePad::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        grabKeyboardFocus();
        if (onMenuRequest)
            onMenuRequest();
        return;
    }
    if (! e.mods.isLeftButtonDown())
        return;
    release(); // a note held by Space ends before the mouse takes over
    grabKeyboardFocus();
    begin();
    playAt (e.position);
}

void BirdsScenePad::mouseDrag (const juce::MouseEvent& e)
{
    if (active && ! spaceHeld)
        playAt (e.position);
}

void BirdsScenePad::mouseUp (const juce::MouseEvent&)
{
    if (! spaceHeld) // the Space key owns its note
        release();
}

void BirdsScenePad::visibilityChanged()
{
    if (! isShowing())
        release();
}

bool BirdsScenePad::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto mods = key.getModifiers();
    if (code == juce::KeyPress::F10Key && mods.isShiftDown() && onMenuRequest)
    {
        onMenuRequest();
        return true;
    }
    if (code == juce::KeyPress::spaceKey && ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown()))
    {
        if (! active)
        {
            begin();
            spaceHeld = true;
            updatePitch();
            repaint();
        }
        return true;
    }
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        note = juce::jlimit (lowestNote, highestNote, note + (code == juce::KeyPress::rightKey ? 1 : -1));
        updatePitch();
        repaint();
        return true;
    }
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
    {
        tone = juce::jlimit (0.0f, 1.0f, tone + (code == juce::KeyPress::upKey ? toneStep : -toneStep));
        sendTone();
        repaint();
        return true;
    }
    return false;
}

bool BirdsScenePad::keyStateChanged (bool keyWentDown)
{
    // Another key going up while Space stays down leaves the note sounding. Without a key query
    // any key going up counts as Space's, so that the note cannot hang.
    if (spaceHeld && ! keyWentDown && (isKeyDown == nullptr || ! isKeyDown (juce::KeyPress::spaceKey)))
    {
        release();
        return true;
    }
    return false;
}

void BirdsScenePad::focusGained (FocusChangeType)
{
    repaint();
}

void BirdsScenePad::focusLost (FocusChangeType)
{
    release();
    repaint();
}

juce::String BirdsScenePad::getReadout() const
{
    return juce::MidiMessage::getMidiNoteName (note, true, true, middleCOctave) + "  /  "
           + juce::String (roundHalfToEven ((double) tone * 100.0)) + "%";
}

birdsText::Style BirdsScenePad::textStyle (float height, bool bold) const
{
    auto style = birdsText::sans (height, bold).withLanguage (languageRoute);
    if (rightToLeft)
        style.direction = birdsText::Direction::rightToLeft;
    return style;
}

BirdsScenePad::TextAreas BirdsScenePad::textAreas() const
{
    // Title and X label sit on the reading side, the Y label and readout on the other.
    auto area = getLocalBounds().reduced (textMarginX, textMarginY);
    const auto headerHeight = std::min (textHeader, area.getHeight());
    auto header = area.withHeight (headerHeight);
    const auto half = area.getWidth() / 2;
    TextAreas areas;
    areas.title = rightToLeft ? header.removeFromRight (half) : header.removeFromLeft (half);
    areas.yLabel = header;
    auto footer = area.removeFromBottom (std::min (textFooter, area.getHeight() - headerHeight));
    const auto readoutPart = std::min (area.getWidth(), readoutWidth);
    areas.readout = rightToLeft ? footer.removeFromLeft (readoutPart) : footer.removeFromRight (readoutPart);
    areas.xLabel = footer;
    areas.outer = rightToLeft ? juce::Justification::centredRight : juce::Justification::centredLeft;
    areas.inner = rightToLeft ? juce::Justification::centredLeft : juce::Justification::centredRight;
    return areas;
}

void BirdsScenePad::paintBackdrop (juce::Graphics& g) const
{
    const auto surface = getLocalBounds().toFloat().reduced (0.7f);
    g.setGradientFill (
        juce::ColourGradient (backgroundTop, surface.getTopLeft(), palette::deep, surface.getBottomRight(), false));
    g.fillRoundedRectangle (surface, cornerSize);
    const auto focused = hasKeyboardFocus (false);
    g.setColour (focused ? palette::accent : palette::rule);
    g.drawRoundedRectangle (surface, cornerSize, focused ? 2.0f : 1.0f);

    const auto areas = textAreas();
    g.setColour (palette::ink);
    birdsText::drawFittedText (g, titleText, textStyle (titleHeight, true).withExtraKerning (titleKerning),
                               areas.title.toFloat(), areas.outer, 1, minimumTextScale);
    g.setColour (palette::muted);
    birdsText::drawFittedText (g, yAxisLabel, textStyle (labelHeight, false), areas.yLabel.toFloat(), areas.inner, 1,
                               minimumTextScale);

    const auto f = field();
    g.setColour (palette::deep.withAlpha (0.5f));
    g.fillRect (f);

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (f.toNearestInt());
    g.setColour (palette::silverBlue.withAlpha (0.12f));
    g.strokePath (contours (f), juce::PathStrokeType (1.0f));
    g.setColour (palette::muted.withAlpha (0.2f));
    for (int k = 0; k <= gridColumns; ++k)
    {
        const auto x = f.getX() + (float) k * f.getWidth() / (float) gridColumns;
        g.drawLine (x, f.getY(), x, f.getBottom(), 1.0f);
    }
    for (int k = 0; k <= gridRows; ++k)
    {
        const auto y = f.getY() + (float) k * f.getHeight() / (float) gridRows;
        g.drawLine (f.getX(), y, f.getRight(), y, 1.0f);
    }
}

void BirdsScenePad::drawBackdrop (juce::Graphics& g)
{
    // Drawn at the display's pixel scale, so that the copy lands pixel for pixel.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto width = juce::roundToInt ((float) getWidth() * scale);
    const auto height = juce::roundToInt ((float) getHeight() * scale);
    if (width <= 0 || height <= 0)
        return;
    const auto focused = hasKeyboardFocus (false);
    if (backdrop.isNull() || backdrop.getWidth() != width || backdrop.getHeight() != height || backdropScale != scale
        || backdropFocused != focused)
    {
        backdrop = juce::Image (juce::Image::ARGB, width, height, true);
        juce::Graphics layer (backdrop);
        layer.addTransform (juce::AffineTransform::scale (scale));
        paintBackdrop (layer);
        backdropScale = scale;
        backdropFocused = focused;
    }
    g.drawImageTransformed (backdrop, juce::AffineTransform::scale (1.0f / scale));
}

void BirdsScenePad::paint (juce::Graphics& g)
{
    drawBackdrop (g);

    const auto f = field();
    const auto cx = f.getX() + f.getWidth() * (float) (note - lowestNote) / noteSpan;
    const auto cy = f.getY() + f.getHeight() * (1.0f - tone);
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (f.toNearestInt());
        g.setColour (palette::accent.withAlpha (active ? 0.7f : 0.34f));
        g.drawLine (cx, f.getY(), cx, f.getBottom(), 1.0f);
        g.drawLine (f.getX(), cy, f.getRight(), cy, 1.0f);
    }

    g.setColour (palette::accent);
    g.drawEllipse (juce::Rectangle<float> (markerRing, markerRing).withCentre ({ cx, cy }), markerRingThickness);
    g.fillEllipse (juce::Rectangle<float> (markerDot, markerDot).withCentre ({ cx, cy }));

    const auto areas = textAreas();
    const auto labelStyle = textStyle (labelHeight, false);
    g.setColour (palette::muted);
    birdsText::drawFittedText (g, xAxisLabel, labelStyle, areas.xLabel.toFloat(), areas.outer, 1, minimumTextScale);
    g.setColour (palette::accent);
    // A note name and a number, read left to right in every language.
    birdsText::drawText (g, getReadout(), labelStyle.withDirection (birdsText::Direction::leftToRight),
                         areas.readout.toFloat(), areas.inner, true);
}
