/*
 * A rotary slider with two ways to paint. If setImages supplied a filmstrip of at least two
 * frames, it draws the frame for the current value plus the optional overlays. Otherwise it draws
 * the vector style chosen by vectorStyle, reading pointerKind and showGrip at each paint. Both
 * paths map the value to a 0–1 proportion of the slider's range, then to a frame index or a
 * pointer angle. Shift scales mouse-wheel steps down before the base slider applies them.
 */
#include "gui/kit/widgets/FilmstripSliderComposed.h"

namespace
{
// Shift multiplies both wheel deltas by this, so a wheel step moves 1% as far.
constexpr float fineWheelFactor = 0.01f;
// Applies only to the filmstrip path; the vector styles dim themselves through their colours.
constexpr float disabledFilmstripOpacity = 0.333f;
constexpr juce::uint8 halfAlpha = 128;

// Sweep of the pointer in radians, clockwise from 12 o'clock: start + proportion * range.
constexpr float discStart = -2.14f, discRange = 4.28f;
// Both sweeps are symmetric about 12 o'clock: the disc covers about 245 degrees and the gauge
// about 275 degrees.
constexpr float gaugeStart = -2.4f, gaugeRange = 4.8f;
} // namespace

FilmstripSliderComposed::FilmstripSliderComposed (const juce::String& newName)
    : juce::Slider (newName)
{
    setBufferedToImage (true);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    // No text box is shown, so the size arguments have no effect.
    setTextBoxStyle (juce::Slider::NoTextBox, false, 40, 20);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // A drag moves the value relative to where it was, instead of jumping to the mouse position.
    setSliderSnapsToMousePosition (false);
}

void FilmstripSliderComposed::setImages (const juce::Image& newFilmstrip, const juce::Image& newStaticOverlay,
                                         const juce::Image& newFrameOverlay)
{
    filmstrip = newFilmstrip;
    staticOverlay = newStaticOverlay;
    frameOverlay = newFrameOverlay;
    // The frame count is fixed and the frame size comes from the strip. For example, a 64x9216
    // strip gives 64x64 frames; any leftover rows from an uneven height are never shown.
    numFrames = filmstrip.isValid() ? framesPerStrip : 0;
    frameWidth = filmstrip.isValid() ? filmstrip.getWidth() : 0;
    frameHeight = filmstrip.isValid() ? filmstrip.getHeight() / framesPerStrip : 0;
    repaint();
}

int FilmstripSliderComposed::currentFrame()
{
    const auto p = valueToProportionOfLength (getValue());
    // For example, at proportion 0.5 with 144 frames, 71.5 rounds to 72. Paint calls this only
    // when there are at least two frames.
    return juce::roundToInt (p * (double) (numFrames - 1));
}

void FilmstripSliderComposed::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto scaled = wheel;
    if (e.mods.isShiftDown())
    {
        scaled.deltaX *= fineWheelFactor;
        scaled.deltaY *= fineWheelFactor;
    }
    // The base slider turns the scaled deltas into the value change.
    juce::Slider::mouseWheelMove (e, scaled);
}

void FilmstripSliderComposed::paint (juce::Graphics& g)
{
    // A missing or single-frame strip falls through to the vector styles below.
    if (filmstrip.isValid() && numFrames > 1)
    {
        if (! isEnabled())
            g.setOpacity (disabledFilmstripOpacity);

        const auto w = getWidth(), h = getHeight();
        const auto sourceY = currentFrame() * frameHeight;
        // The frame is stretched to the component's size; its aspect ratio is not kept.
        g.drawImage (filmstrip, 0, 0, w, h, 0, sourceY, frameWidth, frameHeight);
        if (staticOverlay.isValid())
            g.drawImage (staticOverlay, 0, 0, w, h, 0, 0, frameWidth, frameHeight);
        if (frameOverlay.isValid())
            g.drawImage (frameOverlay, 0, 0, w, h, 0, sourceY, frameWidth, frameHeight);
        return;
    }

    const auto p = (float) valueToProportionOfLength (getValue());
    switch (vectorStyle)
    {
        case vectorDisc: paintDisc (g, p); break;
        case vectorRingGauge: paintRingGauge (g, p); break;
        case vectorChickenhead: paintChickenhead (g, p); break;
        // Values with no case, such as 2, paint nothing.
        default: break;
    }
}

void FilmstripSliderComposed::paintDisc (juce::Graphics& g, float p)
{
    // The look-and-feel's colours: a skin change recolours every disc knob at once.
    auto& lf = getLookAndFeel();
    auto outline = lf.findColour (juce::Slider::rotarySliderOutlineColourId);
    auto fill = lf.findColour (juce::Slider::rotarySliderFillColourId);
    auto track = lf.findColour (juce::Slider::trackColourId);
    const auto enabled = isEnabled();
    // When disabled, all three colours darken by the same amount.
    if (! enabled)
    {
        outline = outline.darker (0.4f);
        fill = fill.darker (0.4f);
        track = track.darker (0.4f);
    }

    const auto W = (float) getWidth(), H = (float) getHeight();
    // For example, p 0 gives -2.14 rad (lower left), p 0.5 gives 0 (straight up), and p 1 gives
    // 2.14 (lower right).
    const auto angle = p * discRange + discStart;
    // S is half the smaller side minus 2, using integer division: a 51x60 knob gives 23.
    const auto S = (float) (juce::jmin (getHeight() / 2, getWidth() / 2) - 2);
    // The grip and pointer are built around the origin, then turned and moved to the component's
    // centre by this one transform.
    const auto turn = juce::AffineTransform::rotation (angle).translated (W / 2.0f, H / 2.0f);

    g.setColour (outline);
    // The outline is 10% of the height thick. Its box spans 0.7W wide and H - 0.3W high, which
    // matches the fill disc only in a square.
    g.drawEllipse (0.15f * W, 0.15f * W, 0.7f * W, H - 0.3f * W, 0.1f * H);
    g.setColour (fill);
    g.fillEllipse (0.16f * W, 0.16f * W, 0.68f * W, 0.68f * W);

    if (showGrip)
    {
        juce::Path grip;
        // The grip is a rounded bar centred on the origin, so it turns about the knob's centre
        // along with the pointer.
        grip.addRoundedRectangle (-0.125f * W, -0.34f * H, 0.25f * W, 0.68f * H, 0.1f * W);
        g.setColour (enabled ? fill.brighter (0.4f) : fill);
        g.fillPath (grip, turn);
    }

    juce::Path pointer;
    if (pointerKind == 0)
        pointer.addLineSegment ({ 0.0f, 0.0f, 0.0f, -0.84f * S }, 0.06f * 1.68f * S);
    else
        pointer.addEllipse (-0.05f * W, -0.31f * H, 0.1f * W, 0.1f * W);
    g.setColour (track);
    g.fillPath (pointer, turn);
}

void FilmstripSliderComposed::paintRingGauge (juce::Graphics& g, float p)
{
    const auto enabled = isEnabled();
    // Disabled colours keep their hue at half alpha.
    auto dim = [enabled] (juce::Colour c) { return enabled ? c : c.withAlpha (halfAlpha); };
    const auto fill = dim (findColour (juce::Slider::rotarySliderFillColourId));
    const auto outline = dim (findColour (juce::Slider::rotarySliderOutlineColourId));

    const auto W = (float) getWidth(), H = (float) getHeight();
    // The ring radius is 85% of the disc style's radius. The centre is lowered to 55% of the
    // height.
    const auto r = (float) (juce::jmin (getHeight() / 2, getWidth() / 2) - 2) * 0.85f;
    const juce::Point<float> c (W / 2.0f, 0.55f * H);
    // For example, p 0 gives -2.4 and p 1 gives 2.4, both measured from 12 o'clock.
    const auto angle = p * gaugeRange + gaugeStart;
    const auto disc = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c);
    const auto hub = juce::Rectangle<float> (0.6f * r, 0.6f * r).withCentre (c);

    juce::Path level;
    // This pie runs from the start angle to the current value and has a hole of 40% of the radius.
    // At p 0 it is empty.
    level.addPieSegment (disc, gaugeStart, angle, 0.4f);
    g.setColour (fill);
    g.fillPath (level);
    g.fillEllipse (hub);

    g.setColour (outline);
    g.drawEllipse (hub, 0.02f * H);
    juce::Path frame;
    // The frame covers the whole sweep, from -2.4 to 2.4.
    frame.addPieSegment (disc, gaugeStart, -gaugeStart, 0.4f);
    // Closing the path joins the frame's two ends, so the stroke outlines the full segment.
    frame.closeSubPath();
    g.strokePath (frame, juce::PathStrokeType (0.02f * H));
}

void FilmstripSliderComposed::paintChickenhead (juce::Graphics& g, float p)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    // V is 0.9% of the width; the body spans from 50V above the centre to 50V below it.
    const auto V = 0.009f * W;
    const auto e = W / 2.0f, f = H / 2.0f;
    // Every gradient below shares this x, so they vary only vertically.
    const auto x0 = e - 50.0f * V;
    const auto angle = p * discRange + discStart;
    const auto enabled = isEnabled();

    auto m = findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto dk1 = m.darker (1.0f), lt1 = m.brighter (1.0f);
    if (! enabled)
        m = m.withAlpha (halfAlpha);
    // These shades come from the possibly half-transparent base colour, while dk1 and lt1 keep it
    // fully opaque.
    const auto lt004 = m.brighter (0.04f), lt08 = m.brighter (0.8f), lt05 = m.brighter (0.5f), dk04 = m.darker (0.4f);

    juce::Path body;
    // A teardrop outline: a narrow top near f - 46V widening to 15V on each side at f + 45V. The
    // final curve returns to the starting point.
    body.startNewSubPath (e + 2 * V, f - 46 * V);
    body.quadraticTo (e + 15 * V, f - 25 * V, e + 15 * V, f + 45 * V);
    body.quadraticTo (e, f + 50 * V, e - 15 * V, f + 45 * V);
    body.quadraticTo (e - 15 * V, f - 25 * V, e - 2 * V, f - 46 * V);
    body.quadraticTo (e, f - 50 * V, e + 2 * V, f - 46 * V);
    body.closeSubPath();

    // Rotation is about the centre, so the pointing end sweeps from lower left to lower right.
    const auto turn = juce::AffineTransform::rotation (angle, e, f);
    auto inlay = body;
    // The copy is fitted into a fixed box before rotating, so the inlay turns together with the
    // body.
    inlay.scaleToFit (0.395f * W, 0.1f * H, 0.21f * W, 0.82f * H, false);
    inlay.applyTransform (turn);
    body.applyTransform (turn);

    // Integer division: the shadow's blur and downward offset vanish below 10 pixels of width.
    juce::DropShadow (juce::Colours::black, getWidth() / 10, { 0, getWidth() / 10 }).drawForPath (g, body);

    // Two fills are layered here: first a highlight fading from near f - 30V to near the base
    // colour by f - 5V, then a darkening that is clear at f + 5V and full at f + 15V.
    g.setGradientFill (juce::ColourGradient (lt08, x0, f - 30 * V, lt004, x0, f - 5 * V, false));
    g.fillPath (body);
    g.setGradientFill (
        juce::ColourGradient (dk1.withAlpha ((juce::uint8) 0), x0, f + 5 * V, dk1, x0, f + 15 * V, false));
    g.fillPath (body);
    // The edge stroke runs from light at the top to dark at the centre line.
    g.setGradientFill (juce::ColourGradient (lt05, x0, x0, dk1, x0, f, false));
    g.strokePath (body, juce::PathStrokeType (1.2f * V, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    // A reflection near the bottom: light at f + 45V, fading out by f + 35V.
    g.setGradientFill (juce::ColourGradient (lt1.withAlpha ((juce::uint8) 102), x0, f + 45 * V,
                                             m.withAlpha ((juce::uint8) 0), x0, f + 35 * V, false));
    g.fillPath (body);

    overlay.fill (g, inlay, getWidth(), getHeight(), 0.0f, (float) (int) (H * 0.09f), 0.5f);

    // The pointer bar uses the look-and-feel fill colour, halved in alpha when disabled like the
    // body.
    auto barColour = getLookAndFeel().findColour (juce::Slider::rotarySliderFillColourId);
    if (! enabled)
        barColour = barColour.withAlpha (halfAlpha);
    juce::Path bar;
    // The bar is 2V wide and runs from f - 47V to f - 7V, along the body's narrow end before
    // rotation.
    bar.addRoundedRectangle (e - V, f - 47 * V, 2 * V, 40 * V, 0.2f * V);
    bar.applyTransform (turn);
    g.setColour (barColour);
    g.fillPath (bar);
    // The bar's outline darkens from f - 5V up to f - 25V.
    g.setGradientFill (juce::ColourGradient (dk04, e + 50 * V, f - 25 * V, m, e + 50 * V, f - 5 * V, false));
    g.strokePath (bar, juce::PathStrokeType (0.6f * V));
}
