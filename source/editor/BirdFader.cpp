/*
 * Draws and drives a vertical slider shaped as a bird on a track. Presses, drags, wheel and keys
 * either go to the juce::Slider base or are worked out here as a proportion of the travel, and
 * then set inside a drag notification so that each counts as a gesture. Value changes and gestures
 * stamp a touch time; advance, called repeatedly with the current time, turns that stamp into a
 * wing lift and repaints only when it visibly changes. Captions are laid out ahead by fitCaption
 * whenever text, size or look changes, and paint reuses that layout.
 */
#include "editor/BirdFader.h"

#include "editor/Palette.h"

namespace
{
// Caption
constexpr int narrowestCaption = 12;   // below this width no caption is drawn
constexpr int narrowCaptionWidth = 55; // below this the caption font is smaller
constexpr float captionHeight = 13.5f;
constexpr float narrowCaptionHeight = 11.8f;
constexpr float fallbackCaptionHeight = 11.5f;
constexpr int captionMargin = 7;            // width the caption leaves free
// With 53 pixels free, a layout up to about 75.7 wide (53 / 0.7) is still squeezed onto the fader;
// a wider one goes to the fallback.
constexpr float leastCaptionSqueeze = 0.7f; // below this the two-line fallback takes over
constexpr float fallbackSqueeze = 0.8f;
constexpr float captionRowHeight = 27.0f;

// Value text
constexpr int narrowValueWidth = 50;
constexpr float valueHeight = 13.0f;
constexpr float narrowValueHeight = 11.0f;
constexpr float valueRowHeight = 17.0f;

// Panel and track
constexpr float panelInset = 0.8f;
constexpr float panelCorner = 4.0f;
constexpr int innerInset = 2;
constexpr float wideTrackOffset = 9.0f;
constexpr float narrowTrackOffset = 6.0f;
constexpr float widestNarrowPanel = 48.0f;
constexpr int tickDivisions = 8;
constexpr float longTickInward = 4.0f, longTickOutward = 2.0f, shortTickReach = 2.0f;
constexpr float dotDiameter = 4.4f;

// Bird: it perches between the panel's inner edge and the track, 40 units wide at scale 1.
constexpr float birdTrackGap = 5.0f;
constexpr float birdEdgeGap = 1.0f;
constexpr float birdUnits = 40.0f;
constexpr float smallestBird = 0.58f, largestBird = 1.2f;

// Flutter
constexpr double fadeMs = 480.0;
// 0.031 radians per millisecond is close to five beats a second, so a 480 ms fade holds a little
// over two beats.
constexpr double beatRadiansPerMs = 0.031;
// The two add up to 1, so the lift at full strength swings between -0.76 and 1.
constexpr float restingLift = 0.12f, beatLift = 0.88f;
constexpr float visibleChange = 0.002f;
constexpr double untouchedMs = -1000.0; // further back than the fade reaches

// Keyboard
constexpr double smallStep = 0.01, largeStep = 0.1;
// The menu key, as the framework codes X11's Menu keysym (like its own arrow and function keys).
constexpr int menuKey = 0x67 | 0x10000000;

// Mouse
constexpr float thumbReach = 8.0f;          // a click this close to the value's height grabs the bird
constexpr double wheelTravelPerUnit = 0.15; // the framework's wheel step along the travel

double now()
{
    // This is the clock that touch times are stamped with, so the time handed to advance must come
    // from the same one.
    return juce::Time::getMillisecondCounterHiRes();
}

// The parts of the perched bird that do not move, in its own frame (facing right, origin at the
// value's height).
struct BirdShapes
{
    juce::Path body, crown, mask, eye, bill;

    BirdShapes()
    {
        body.startNewSubPath (-12.0f, 0.4f);
        body.lineTo (-19.0f, -4.8f);
        body.lineTo (-17.0f, 1.1f);
        body.lineTo (-20.0f, 2.5f);
        body.lineTo (-9.0f, 4.2f);
        body.cubicTo (-3.0f, 8.1f, 6.7f, 6.9f, 9.1f, 1.0f);
        body.cubicTo (15.0f, 0.4f, 14.7f, -6.6f, 9.3f, -7.8f);
        body.cubicTo (4.7f, -8.6f, 4.0f, -4.7f, 2.5f, -3.0f);
        body.quadraticTo (-4.0f, -4.8f, -12.0f, 0.4f);
        body.closeSubPath();

        crown.addEllipse (4.7f, -7.4f, 8.0f, 5.0f);
        mask.addTriangle (4.8f, -4.6f, 13.0f, -5.0f, 12.0f, -1.5f);
        eye.addEllipse (9.4f, -4.6f, 1.55f, 1.55f);
        bill.addTriangle (12.8f, -4.1f, 18.0f, -2.7f, 12.3f, -0.8f);
    }
};

const BirdShapes& birdShapes()
{
    // Built on the first paint that needs it and then shared by every fader, since the shapes
    // depend on neither size nor colour.
    static const BirdShapes shapes;
    return shapes;
}

// The wing at lift f: 12 units of tip travel per unit of f, upwards for positive f.
juce::Path wing (float f)
{
    juce::Path p;
    p.startNewSubPath (4.1f, -2.0f);
    // Upwards is negative y: the tip sits at -0.6 for f = 0, at -12.6 for f = 1 and at about 8.5
    // for f = -0.76.
    p.quadraticTo (-2.0f, -6.0f - 3.0f * f, -14.5f, -0.6f - 12.0f * f);
    p.lineTo (-10.4f, 2.5f - 12.0f * f);
    p.lineTo (-12.2f, 3.0f - 12.0f * f);
    p.quadraticTo (-1.0f, 7.0f + 3.0f * (1.0f - f), 4.1f, -2.0f);
    p.closeSubPath();
    return p;
}

// The caption with one line break at the whitespace that makes the wider of the two lines
// narrowest (the first such break on ties); the text unchanged when no break narrows it.
juce::String brokenOnce (const juce::String& text, const birdsText::Style& style)
{
    auto best = birdsText::textWidth (text, style);
    juce::String chosen;
    // The bounds leave at least one character on either side of a break.
    for (int i = 1; i + 1 < text.length(); ++i)
    {
        if (! juce::CharacterFunctions::isWhitespace (text[i]))
            continue;
        auto left = text.substring (0, i).trimEnd();
        auto right = text.substring (i + 1).trimStart();
        auto wider = juce::jmax (birdsText::textWidth (left, style), birdsText::textWidth (right, style));
        // Starting from the unbroken width and asking for strictly less keeps the text whole when
        // a break gains nothing, and keeps the earlier break on a tie.
        if (best > wider)
        {
            best = wider;
            chosen = left + "\n" + right;
        }
    }
    return chosen.isNotEmpty() ? chosen : text;
}
} // namespace

BirdFader::BirdFader() = default;
BirdFader::~BirdFader() = default;

void BirdFader::configure (const char* id, juce::Colour colour)
{
    setComponentID (id);
    accentColour = colour;
    setSliderStyle (LinearVertical);
    // The base gets no text box because paint writes the value itself.
    setTextBoxStyle (NoTextBox, false, 0, 0);
    setSliderSnapsToMousePosition (true);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
}

void BirdFader::setCopy (const juce::String& newCaption, const juce::String& help, bool newRightToLeft,
                         const juce::String& newShortCaption)
{
    caption = newCaption;
    shortCaption = newShortCaption;
    rightToLeft = newRightToLeft;
    // Must follow the assignments above: the fit reads both captions, and textStyle reads the
    // direction.
    fitCaption();
    setTitle (caption);
    setDescription (help);
    setTooltip (caption + "\n" + help);
    repaint();
}

birdsText::Style BirdFader::textStyle (float height, bool bold, bool followDirection) const
{
    auto style = birdsText::sans (height, bold);
    // Under any other look the style simply keeps its default language.
    if (auto* look = dynamic_cast<birdsText::TextLook*> (&getLookAndFeel()))
        style.language = look->language;
    if (followDirection && rightToLeft)
        style.direction = birdsText::Direction::rightToLeft;
    return style;
}

// Tries the full caption, then the short one if the full is too wide, then one line break in
// whichever was chosen. The result is kept even when still too wide, and captionFits records
// whether squeezing can make up the rest.
void BirdFader::fitCaption()
{
    // Cleared first, so an early return sends paintCaption to its fallback. The layout and text of
    // the previous fit stay in place then and must not be taken as current.
    captionFits = false;
    if (getWidth() < narrowestCaption || caption.isEmpty())
        return;

    auto style = textStyle (getWidth() < narrowCaptionWidth ? narrowCaptionHeight : captionHeight, true, true);
    auto avail = (float) (getWidth() - captionMargin);
    auto text = caption;
    if (birdsText::textWidth (text, style) > avail && shortCaption.isNotEmpty())
        text = shortCaption;
    if (birdsText::textWidth (text, style) > avail)
        text = brokenOnce (text, style);

    captionText = text;
    captionLayout = birdsText::layoutLines (text, style, juce::Justification::centred);
    captionFits = avail >= leastCaptionSqueeze * captionLayout.width;
}

void BirdFader::resized()
{
    Slider::resized();
    fitCaption();
}

void BirdFader::lookAndFeelChanged()
{
    Slider::lookAndFeelChanged();
    fitCaption(); // the look carries the language route, which picks regional faces
}

// Setup calls this last, because attaching the parameter can change the value and so count as a
// touch. It asks for no repaint itself.
void BirdFader::settle()
{
    dragging = false;
    lastTouchMs = untouchedMs;
    flutterAmount = 0.0f;
}

// Only stamps the time; the wing moves when advance next runs.
void BirdFader::flutter()
{
    lastTouchMs = now();
}

void BirdFader::advance (double nowMs)
{
    // Full strength while dragging, otherwise a straight fade from the last touch: 240 ms after it
    // the level is 1 - 240 / 480 = 0.5.
    auto level = dragging ? 1.0 : juce::jlimit (0.0, 1.0, 1.0 - (nowMs - lastTouchMs) / fadeMs);
    if (level <= 0.0)
    {
        // The first call after the fade folds the wing and repaints once; later calls cost nothing
        // until the next touch.
        if (flutterAmount != 0.0f)
        {
            flutterAmount = 0.0f;
            repaint();
        }
        return;
    }

    // Compared with what was drawn last, so that slow drifts still show once they add up.
    auto amount = (float) ((restingLift + beatLift * std::sin (beatRadiansPerMs * nowMs)) * level);
    if (std::abs (amount - flutterAmount) > visibleChange)
    {
        flutterAmount = amount;
        repaint();
    }
}

void BirdFader::valueChanged()
{
    // Runs for changes that arrive through the parameter attachment as well as for the user's own,
    // so automation also makes the wing beat.
    lastTouchMs = now();
}

// Reached both from the base's own drags and from each ScopedDragNotification made in this class,
// so every kind of gesture keeps the wing beating.
void BirdFader::startedDragging()
{
    dragging = true;
    lastTouchMs = now();
}

void BirdFader::stoppedDragging()
{
    dragging = false;
    // Stamped again so that the fade starts at the release, not at the last movement.
    lastTouchMs = now();
}

void BirdFader::mouseEnter (const juce::MouseEvent& e)
{
    Slider::mouseEnter (e);
    hovered = true;
    repaint();
}

void BirdFader::mouseExit (const juce::MouseEvent& e)
{
    Slider::mouseExit (e);
    hovered = false;
    repaint();
}

bool BirdFader::isOnThumb (float y) const
{
    return std::abs (y - (float) getPositionOfValue (getValue())) <= thumbReach;
}

void BirdFader::mouseDown (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    // The base never hears of a right-click, as it would move the value to the pointer. mouseDrag
    // and mouseUp hold back the rest of that click in the same way.
    if (e.mods.isPopupMenu())
    {
        if (onMenuRequest)
            onMenuRequest();
        return;
    }
    if (! isEnabled() || ! (e.mods.isShiftDown() || isOnThumb (e.position.y)))
    {
        Slider::mouseDown (e);
        return;
    }
    // The anchor pairs the pointer's height with the value's place on the travel, so grabbing the
    // bird off-centre causes no jump.
    relative = { e.position.y, valueToProportionOfLength (getValue()), e.mods.isShiftDown() };
    // Opens the gesture until mouseUp resets it. Its being non-null is also how mouseDrag and
    // mouseUp know that this press is handled here and not by the base.
    relativeGesture = std::make_unique<ScopedDragNotification> (*this);
}

void BirdFader::mouseDrag (const juce::MouseEvent& e)
{
    if (relativeGesture == nullptr)
    {
        if (! e.mods.isPopupMenu())
            Slider::mouseDrag (e);
        return;
    }
    // Shift pressed or let go mid-drag: carry on from where the value is, at the new speed.
    if (e.mods.isShiftDown() != relative.fine)
        relative = { e.position.y, valueToProportionOfLength (getValue()), e.mods.isShiftDown() };
    // The minimum lies at the bottom, where y is larger, so this is positive. The floor of 1
    // avoids dividing by zero when the fader has no height.
    const double travel = juce::jmax (1.0,
                                      (double) (getPositionOfValue (getMinimum()) - getPositionOfValue (getMaximum())));
    const double speed = relative.fine ? fineRatio : 1.0;
    // Measured from the anchor each time, so rounding never adds up. On a travel of 200 pixels,
    // dragging up 50 adds 0.25, or 0.025 with Shift.
    const double proportion = relative.anchorProportion + (relative.anchorY - e.position.y) / travel * speed;
    setValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, proportion)), juce::sendNotificationSync);
}

void BirdFader::mouseUp (const juce::MouseEvent& e)
{
    // Letting go of the notification ends the gesture, which calls stoppedDragging.
    if (relativeGesture != nullptr)
        relativeGesture.reset();
    else if (! e.mods.isPopupMenu())
        Slider::mouseUp (e);
}

void BirdFader::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! e.mods.isShiftDown() || ! isEnabled())
    {
        Slider::mouseWheelMove (e, wheel);
        return;
    }
    // Some systems turn a wheel held with Shift into a sideways one.
    const float amount = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    // A wheel movement of 1.0 gives 0.15 * 0.1 = 0.015 of the travel.
    const double step = amount * (wheel.isReversed ? -1.0 : 1.0) * wheelTravelPerUnit * fineRatio;
    // Leaving here keeps an event without movement from opening an empty gesture.
    if (step == 0.0)
        return;
    ScopedDragNotification gesture (*this);
    const double proportion = valueToProportionOfLength (getValue()) + step;
    setValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, proportion)), juce::sendNotificationSync);
}

bool BirdFader::keyPressed (const juce::KeyPress& key)
{
    auto code = key.getKeyCode();
    // The key counts as used even when no menu handler is set.
    if (code == menuKey || (code == juce::KeyPress::F10Key && key.getModifiers().isShiftDown()))
    {
        if (onMenuRequest)
            onMenuRequest();
        return true;
    }
    // Without a handler Enter falls through to the base at the end of the chain below.
    if (code == juce::KeyPress::returnKey && onValueEntryRequest)
    {
        onValueEntryRequest();
        return true;
    }
    // Steps are shares of the travel, not of the value, so on a tapered fader each press moves the
    // bird equally far while the value changes by differing amounts.
    auto step = key.getModifiers().isShiftDown() ? largeStep : smallStep;
    auto position = valueToProportionOfLength (getValue());
    double target;
    if (code == juce::KeyPress::endKey)
        target = 1.0;
    else if (code == juce::KeyPress::homeKey)
        target = 0.0;
    else if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        target = position + step;
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        target = position - step;
    else
        return Slider::keyPressed (key);

    // One complete gesture per press, so the host records a single undoable change.
    ScopedDragNotification gesture (*this);
    // The limit lets a step past either end stop there: 0.95 with a large step becomes 1.0.
    setValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, target)), juce::sendNotificationSync);
    return true;
}

void BirdFader::paint (juce::Graphics& g)
{
    auto w = getWidth();
    auto panelArea = getLocalBounds().toFloat().reduced (panelInset);
    g.setGradientFill (juce::ColourGradient (palette::panel, panelArea.getX(), panelArea.getY(), palette::deep,
                                             panelArea.getX(), panelArea.getBottom(), false));
    g.fillRoundedRectangle (panelArea, panelCorner);

    if (hasKeyboardFocus (true))
    {
        g.setColour (palette::ink);
        g.drawRoundedRectangle (panelArea, panelCorner, 2.0f);
    }
    else
    {
        g.setColour (palette::rule.withAlpha (hovered || dragging ? 0.95f : 0.63f));
        g.drawRoundedRectangle (panelArea, panelCorner, 1.0f);
    }

    auto inner = getLocalBounds().reduced (innerInset).toFloat();
    // The caption takes its row first and the value gets what is left, so a very low fader loses
    // the value text before the caption.
    auto captionRow = inner.withHeight (juce::jmin (captionRowHeight, inner.getHeight()));
    paintCaption (g, inner, captionRow);

    g.setColour (accentColour);
    auto valueRow = inner.withTrimmedTop (captionRow.getHeight());
    valueRow = valueRow.removeFromBottom (juce::jmin (valueRowHeight, valueRow.getHeight()));
    // Direction is not followed here, so the value text is laid out the same way in every
    // language.
    birdsText::drawFittedText (g, getTextFromValue (getValue()),
                               textStyle (w < narrowValueWidth ? narrowValueHeight : valueHeight, false, false),
                               valueRow, juce::Justification::centred, 1);

    paintTrackAndBird (g, panelArea);
}

void BirdFader::paintCaption (juce::Graphics& g, juce::Rectangle<float> inner, juce::Rectangle<float> row)
{
    g.setColour (palette::ink);
    // The fallback measures afresh on each paint and may use two lines; the usual path below only
    // scales the stored layout.
    if (! captionFits)
    {
        // Too narrow for any caption: nothing rather than a stray letter or ellipsis.
        if (getWidth() < narrowestCaption)
            return;
        birdsText::drawFittedText (g, caption, textStyle (fallbackCaptionHeight, true, true), row,
                                   juce::Justification::centred, 2, fallbackSqueeze);
        return;
    }

    // Shrunk uniformly to the row's height, then squeezed across while still too wide.
    auto layoutWidth = captionLayout.width, layoutHeight = captionLayout.height;
    auto sy = juce::jmin (row.getHeight() / juce::jmax (1.0f, layoutHeight), 1.0f);
    // Never above sy, so letters can become narrower but not wider. A 70 by 30 layout with 53
    // pixels free in a 27 pixel row gives sy = 0.9 and sx = 0.757.
    auto sx = juce::jmin ((float) (getWidth() - captionMargin) / juce::jmax (1.0f, layoutWidth), sy);
    auto tx = inner.getX() + (inner.getWidth() - sx * layoutWidth) * 0.5f;
    auto ty = inner.getY() + (row.getHeight() - sy * layoutHeight) * 0.5f;

    juce::Graphics::ScopedSaveState state (g);
    // Scaling comes first, so tx and ty are in the fader's own pixels and the scaled block is
    // centred in the row.
    g.addTransform (juce::AffineTransform::scale (sx, sy).translated (tx, ty));
    birdsText::drawBlock (g, captionLayout, {});
}

void BirdFader::paintTrackAndBird (juce::Graphics& g, juce::Rectangle<float> panelArea)
{
    // These come from the base, as does the height isOnThumb tests, so the bird is drawn where a
    // click grabs it.
    auto top = getPositionOfValue (getMaximum());
    auto bottom = getPositionOfValue (getMinimum());
    auto pos = getPositionOfValue (getValue());
    auto offset = panelArea.getWidth() > widestNarrowPanel ? wideTrackOffset : narrowTrackOffset;
    auto trackX = rightToLeft ? panelArea.getX() + offset : panelArea.getRight() - offset;

    g.setColour (palette::rule);
    g.drawLine (trackX, top, trackX, bottom, 1.0f);
    for (int k = 0; k <= tickDivisions; ++k)
    {
        auto y = bottom + (top - bottom) * (float) k / (float) tickDivisions;
        // Even divisions get the long ticks, which makes five long and four short. Inward means
        // towards the bird, so the sides swap with the direction.
        auto inward = k % 2 == 0 ? longTickInward : shortTickReach;
        auto outward = k % 2 == 0 ? longTickOutward : shortTickReach;
        if (rightToLeft)
            g.drawLine (trackX - outward, y, trackX + inward, y, 1.0f);
        else
            g.drawLine (trackX - inward, y, trackX + outward, y, 1.0f);
    }

    g.setColour (accentColour);
    g.drawLine (trackX, pos, trackX, bottom, 2.0f);
    g.fillEllipse (trackX - dotDiameter * 0.5f, pos - dotDiameter * 0.5f, dotDiameter, dotDiameter);

    // The bird faces right in both directions; only its perch moves to the other side.
    auto a = rightToLeft ? trackX + birdTrackGap : panelArea.getX() + birdEdgeGap;
    auto b = rightToLeft ? panelArea.getRight() - birdEdgeGap : trackX - birdTrackGap;
    // A 60 pixel fader has its track at 50.2 and leaves 1.8 to 45.2 for the bird, a scale of 43.4
    // / 40 = 1.085. Below 23.2 pixels the lower limit holds, and the bird is then wider than its
    // space.
    auto scale = juce::jlimit (smallestBird, largestBird, (b - a) / birdUnits);

    juce::Graphics::ScopedSaveState state (g);
    // Puts the bird's origin midway across its space and at the value's height, the frame that
    // paintBird and wing draw in.
    g.addTransform (juce::AffineTransform::scale (scale).translated ((a + b) * 0.5f, pos));
    paintBird (g);
}

void BirdFader::paintBird (juce::Graphics& g) const
{
    auto& shapes = birdShapes();
    auto f = flutterAmount;

    g.setColour (palette::deep);
    // The outline goes down before the fill, which covers its inner half and leaves a dark rim
    // against the panel.
    g.strokePath (shapes.body, juce::PathStrokeType (2.7f, juce::PathStrokeType::curved));
    g.setColour (palette::ink);
    g.fillPath (shapes.body);
    g.setColour (accentColour);
    g.fillPath (shapes.crown);
    g.setColour (palette::deep);
    g.fillPath (shapes.mask);
    g.setColour (palette::ink);
    g.fillPath (shapes.eye);
    g.setColour (palette::gold);
    g.fillPath (shapes.bill);

    // The wing is the one part rebuilt on each paint. It is drawn after the body so that it lies
    // on top.
    auto lifted = wing (f);
    g.setColour (palette::deep);
    g.strokePath (lifted, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved));
    g.setColour (accentColour);
    g.fillPath (lifted);
    g.setColour (palette::deep.withAlpha (0.64f));
    // The feather line's outer end follows the same 12 units of lift as the wing tip, while its
    // inner end stays fixed near the root.
    g.drawLine (-8.0f, 2.2f - 12.0f * f, -0.5f, 0.4f, 1.0f);
}
