#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// Small drawing helpers shared by the artwork families.
namespace qarn::artwork
{
// A fixed-sequence random source (SplitMix64): the same numbers on every platform.
class Rng
{
public:
    explicit Rng (uint64_t seed) noexcept
        : state (seed)
    {
    }
    uint64_t nextBits() noexcept;
    float next01() noexcept;  // [0, 1)
    float bipolar() noexcept; // [-1, 1)

private:
    uint64_t state;
};

juce::Image makeArgb (int width, int height);
juce::Image makeRgb (int width, int height, juce::Colour fill);

// Separable Gaussian blur of all four (premultiplied) channels, edges clamped.
void blur (juce::Image& image, float sigma);

// Multiplies every pixel's alpha (and premultiplied colour) so no alpha exceeds the limit.
void limitAlpha (juce::Image& image, uint8_t maxAlpha);

// Adds a tiny amount of fixed noise to the colour channels so large gradients never band.
void dither (juce::Image& image, uint64_t seed, float amount);

// Draws a soft shadow of a path: the path filled in the colour, blurred, composited under.
void drawSoftShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float sigma,
                     juce::Point<float> offset, juce::Rectangle<int> area);

// A font of one of the embedded typefaces at a height.
juce::Font embeddedFont (int typefaceIndex, float height);

// Linear mix of two colours (alpha too).
juce::Colour mix (juce::Colour a, juce::Colour b, float t);

float smoothStep (float e0, float e1, float x) noexcept;
} // namespace qarn::artwork
