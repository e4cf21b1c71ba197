/*
 * Paints a shaded dome that ignores the mouse. It draws a drop shadow, then a gradient rim, then
 * the overlay texture, then a translucent highlight fill. All geometry scales from the width, and
 * every colour derives from the look-and-feel's rotary outline colour.
 */
#include "gui/kit/widgets/ChickenheadDome.h"

ChickenheadDome::ChickenheadDome()
{
    setBufferedToImage (true);
    // Clicks fall through to the components beneath the dome.
    setInterceptsMouseClicks (false, false);
}

void ChickenheadDome::paint (juce::Graphics& g)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    // V is the unit for all geometry: at width 200, V is 1.8 and the dome is 127.8 pixels across.
    const auto V = 0.009f * W;
    const auto cx = W / 2.0f, cy = H / 2.0f;

    auto m = getLookAndFeel().findColour (juce::Slider::rotarySliderOutlineColourId);
    // These two are taken before the disabled alpha is applied. Since the final fill also
    // overrides their alpha, the highlight looks the same whether enabled or not; only the rim
    // fades.
    const auto dk1 = m.darker (1.0f), lt1 = m.brighter (1.0f);
    if (! isEnabled())
        m = m.withAlpha ((juce::uint8) 128);
    const auto dk02 = m.darker (0.2f), lt02 = m.brighter (0.2f);

    // Both corner coordinates come from the width: the dome is round in a square component.
    juce::Path dome;
    dome.addEllipse (cx - 35 * V, cx - 35 * V, 71 * V, 71 * V);

    // Integer division: below 20 pixels wide the shadow has no blur radius, and below 50 it has no
    // downward offset.
    juce::DropShadow (juce::Colours::black, getWidth() / 20, { 0, getWidth() / 50 }).drawForPath (g, dome);

    // The rim stroke runs from light above the dome to dark below it.
    g.setGradientFill (juce::ColourGradient (lt02, cx, cy - 40 * V, dk02, cx, cy + 45 * V, true));
    g.strokePath (dome, juce::PathStrokeType ((float) (getWidth() / 50)));

    overlay.fill (g, dome, getWidth(), getHeight(), (float) (getWidth() / 50), (float) (int) (H * 0.11f), 1.0f);

    // The last argument makes this gradient radial. It is centred just above the middle and fades
    // towards the darker tone 26V lower.
    g.setGradientFill (juce::ColourGradient (lt1.withAlpha ((juce::uint8) 178), cx, cy - V,
                                             dk1.withAlpha ((juce::uint8) 204), cx, cy + 25 * V, true));
    g.fillPath (dome);
}
