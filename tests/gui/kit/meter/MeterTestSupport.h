#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace qarn::test
{
// Colours the meter painters look up, as a meter look-and-feel carries them.
struct MeterColours
{
    juce::Colour ink { 0xff000000 }, red { 0xffff0000 }, faceCentre { 0xffffffff }, faceEdge { 0xffffffff };
};

inline void applyMeterColours (juce::LookAndFeel& lf, const MeterColours& c)
{
    lf.setColour (juce::Label::textColourId, c.ink);
    lf.setColour (juce::Label::textWhenEditingColourId, c.red);
    lf.setColour (juce::ProgressBar::backgroundColourId, c.faceCentre);
    lf.setColour (juce::ProgressBar::foregroundColourId, c.faceEdge);
}

// Largest difference of the three colour channels, ignoring alpha.
inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()));
}

// True when a pixel within `radius` of (x, y) is opaque enough and close to the colour.
inline bool hasColourNear (const juce::Image& image, float x, float y, juce::Colour colour, int radius = 1,
                           int minAlpha = 128, int tolerance = 40)
{
    const auto cx = (int) std::floor (x), cy = (int) std::floor (y);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
        {
            const auto px = cx + dx, py = cy + dy;
            if (px < 0 || py < 0 || px >= image.getWidth() || py >= image.getHeight())
                continue;
            const auto p = image.getPixelAt (px, py);
            if (p.getAlpha() >= minAlpha && colourDistance (p, colour) <= tolerance)
                return true;
        }
    return false;
}

// True when any pixel within `radius` of (x, y) is more than faintly covered.
inline bool hasInkNear (const juce::Image& image, float x, float y, int radius = 1, int minAlpha = 60)
{
    const auto cx = (int) std::floor (x), cy = (int) std::floor (y);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
        {
            const auto px = cx + dx, py = cy + dy;
            if (px >= 0 && py >= 0 && px < image.getWidth() && py < image.getHeight()
                && image.getPixelAt (px, py).getAlpha() >= minAlpha)
                return true;
        }
    return false;
}

// Pixels in a rectangle with any coverage at all.
inline int countInk (const juce::Image& image, juce::Rectangle<int> area, int minAlpha = 30)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() >= minAlpha)
                ++n;
    return n;
}

// A point on the meter face's shared ellipse (reference canvas: box x 13, y 111, 774 × 688.86),
// at an angle in the addPieSegment convention and a fraction of the radius, in pixels.
inline juce::Point<float> pointOnFaceEllipse (float angle, float radiusFraction, float pixelsPerUnit)
{
    const float cx = 13.0f + 774.0f / 2.0f, cy = 111.0f + 688.86f / 2.0f;
    const float rx = 774.0f / 2.0f * radiusFraction, ry = 688.86f / 2.0f * radiusFraction;
    return { (cx + rx * std::sin (angle)) * pixelsPerUnit, (cy - ry * std::cos (angle)) * pixelsPerUnit };
}
} // namespace qarn::test
