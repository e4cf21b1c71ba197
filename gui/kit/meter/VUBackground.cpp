/*
 * Fills the meter face with one flat colour when the two look-and-feel face colours match;
 * otherwise it paints a radial gradient centred at the middle of the bottom edge.
 */
#include "gui/kit/meter/VUBackground.h"

void VUBackground::paint (juce::Graphics& g)
{
    const auto centre = getLookAndFeel().findColour (juce::ProgressBar::backgroundColourId);
    const auto edge = getLookAndFeel().findColour (juce::ProgressBar::foregroundColourId);

    if (centre == edge)
    {
        g.fillAll (centre);
        return;
    }

    const auto w = getWidth(), h = getHeight();
    const auto midX = (float) (w / 2);
    // The radius is one height, so the edge colour is fully reached at the top middle and beyond.
    g.setGradientFill (juce::ColourGradient (centre, midX, (float) h, edge, midX, (float) (2 * h), true));
    g.fillAll();
}
