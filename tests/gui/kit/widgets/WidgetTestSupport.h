#pragma once

#include "gui/GuiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Pixel probes for the widget tests.
namespace qarn::test
{
// Highest alpha inside an area: how strongly anything was drawn there.
inline int maxAlpha (const juce::Image& image, juce::Rectangle<int> area)
{
    int most = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            most = juce::jmax (most, (int) image.getPixelAt (x, y).getAlpha());
    return most;
}

// Bounding box of the pixels that satisfy the test (empty when none does).
inline juce::Rectangle<int> inkBounds (const juce::Image& image, const std::function<bool (juce::Colour)>& isInk)
{
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (isInk (image.getPixelAt (x, y)))
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
    if (right < 0)
        return {};
    return { left, top, right - left + 1, bottom - top + 1 };
}

// Mostly of one hue: a channel clearly above the other two.
inline bool isGreenish (juce::Colour c)
{
    return c.getAlpha() > 60 && c.getGreen() > 100 && c.getRed() < 90 && c.getBlue() < 90;
}
inline bool isReddish (juce::Colour c)
{
    return c.getAlpha() > 60 && c.getRed() > 100 && c.getGreen() < 90 && c.getBlue() < 90;
}

// Places a widget in a visible parent, so that its repaints reach a counter and renders see it.
struct Stage
{
    explicit Stage (juce::Component& widget, int w, int h)
    {
        parent.setBounds (0, 0, w, h);
        widget.setBounds (0, 0, w, h);
        parent.addAndMakeVisible (widget);
    }
    juce::Component parent;
};
} // namespace qarn::test
