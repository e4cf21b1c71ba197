#include "gui/kit/widgets/RotaryIndicatorComponent.h"

RotaryIndicatorComponent::RotaryIndicatorComponent()
{
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, false);
}

void RotaryIndicatorComponent::paint (juce::Graphics& g)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    // Clockwise on screen from the positive x axis: -3.73 at 0, -1.67 (just left of up) at 0.5.
    const auto angle = value * 4.12f - 2.06f - 1.67f;

    juce::Path dot;
    dot.addEllipse (0.32f * W, 0.0f, 0.06f * W, 0.06f * W);
    g.addTransform (juce::AffineTransform::rotation (angle).translated (W / 2.0f, H / 2.0f));
    // Only the glow: the dot itself stays unfilled.
    juce::DropShadow (colour, 1, {}).drawForPath (g, dot);
}

std::unique_ptr<RotaryIndicatorComponent> makeRotaryIndicatorComponent()
{
    return std::make_unique<RotaryIndicatorComponent>();
}
