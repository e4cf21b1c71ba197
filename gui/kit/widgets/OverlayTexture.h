#pragma once

#include <juce_graphics/juce_graphics.h>

// The common reflection stretched to one widget's size. Resampling is the costly part of the
// glass and knob drawing, so the stretched copy is kept until the size changes.
class OverlayTexture
{
public:
    // The overlay at w x h, or a null image when there is no overlay artwork.
    const juce::Image& at (int w, int h);

    // Fills the path with the stretched overlay, tiled from (anchorX, anchorY), at that opacity.
    void fill (juce::Graphics& g, const juce::Path& path, int w, int h, float anchorX, float anchorY, float opacity);

private:
    juce::Image scaled;
};
