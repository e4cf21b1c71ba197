/*
 * Shared helpers for the artwork drawers: a seeded random generator, image factories on JUCE's
 * software renderer, a separable Gaussian blur, alpha capping, triangular-noise dither, soft
 * shadows, embedded-font lookup and interpolation helpers. Each result depends only on its
 * arguments and seeds, which lets the same build draw the same pixels on every run. drawSoftShadow
 * ties several together: it fills a path into a layer sized to its area, blurs that layer and
 * composites it onto the target.
 */
#include "tools/artwork/ArtworkTools.h"

#include "engine/SharedStaticData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qarn::artwork
{
// Advances the state by a fixed step, then scrambles a copy with xor-shifts and multiplies, so the
// state walk stays simple while the returned 64 bits are well mixed.
uint64_t Rng::nextBits() noexcept
{
    state += 0x9e3779b97f4a7c15ull;
    auto z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

float Rng::next01() noexcept
{
    // Keeps the top 24 bits and divides by 2^24, giving [0, 1) with every value exact in a float;
    // all ones gives 16777215/16777216, just under 1.
    return static_cast<float> (nextBits() >> 40) / static_cast<float> (1ull << 24);
}

float Rng::bipolar() noexcept
{
    // Maps next01 onto [-1, 1).
    return next01() * 2.0f - 1.0f;
}

juce::Image makeArgb (int width, int height)
{
    // Software images, so drawing never depends on a graphics driver.
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

// The image is created uncleared and then filled, so every pixel starts at the fill colour, with
// no alpha channel.
juce::Image makeRgb (int width, int height, juce::Colour fill)
{
    juce::Image image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    image.clear (image.getBounds(), fill);
    return image;
}

namespace
{
// The radius is ceil(3 sigma), at least 1, and the weights are normalised to sum to 1, so a blur
// keeps overall coverage. For example, sigma 2 gives radius 6 and 13 taps, and sigma 0.2 still
// gives 3 taps.
std::vector<float> gaussianKernel (float sigma)
{
    const auto radius = std::max (1, static_cast<int> (std::ceil (sigma * 3.0f)));
    std::vector<float> kernel (static_cast<size_t> (radius * 2 + 1));
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i)
    {
        // Double precision, then rounded: the same weights whichever libm variant runs.
        const auto v = static_cast<float> (std::exp (-0.5 * i * i / (static_cast<double> (sigma) * sigma)));
        kernel[static_cast<size_t> (i + radius)] = v;
        sum += v;
    }
    for (auto& v : kernel)
        v /= sum;
    return kernel;
}
} // namespace

// A sigma of zero or below leaves the image as it is. Pixels are premultiplied before blurring, so
// fully transparent pixels add no colour to their neighbours. A horizontal pass goes from a into
// b, then a vertical pass goes back into a.
void blur (juce::Image& image, float sigma)
{
    if (sigma <= 0.0f)
        return;

    const auto w = image.getWidth();
    const auto h = image.getHeight();
    const auto kernel = gaussianKernel (sigma);
    const auto radius = static_cast<int> (kernel.size() / 2);
    std::vector<float> a (static_cast<size_t> (w * h * 4)), b (a.size());

    const auto at = [w] (int x, int y, int c) { return static_cast<size_t> (((y * w) + x) * 4 + c); };

    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto p = data.getPixelColour (x, y); // unpremultiplied
                const auto alpha = p.getFloatAlpha();
                a[at (x, y, 0)] = p.getFloatRed() * alpha;
                a[at (x, y, 1)] = p.getFloatGreen() * alpha;
                a[at (x, y, 2)] = p.getFloatBlue() * alpha;
                a[at (x, y, 3)] = alpha;
            }
    }

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
            {
                float sum = 0.0f;
                for (int k = -radius; k <= radius; ++k)
                    sum += kernel[static_cast<size_t> (k + radius)] * a[at (std::clamp (x + k, 0, w - 1), y, c)];
                b[at (x, y, c)] = sum;
            }

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
            {
                float sum = 0.0f;
                for (int k = -radius; k <= radius; ++k)
                    sum += kernel[static_cast<size_t> (k + radius)] * b[at (x, std::clamp (y + k, 0, h - 1), c)];
                a[at (x, y, c)] = sum;
            }

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto alpha = std::clamp (a[at (x, y, 3)], 0.0f, 1.0f);
            // Zero alpha is written as transparent black, which avoids dividing by zero when
            // unpremultiplying.
            if (alpha <= 0.0f)
            {
                data.setPixelColour (x, y, juce::Colours::transparentBlack);
                continue;
            }
            const auto un = [&] (int c) { return std::clamp (a[at (x, y, c)] / alpha, 0.0f, 1.0f); };
            data.setPixelColour (x, y, juce::Colour::fromFloatRGBA (un (0), un (1), un (2), alpha));
        }
}

// Only alpha above maxAlpha is lowered; the colour channels, and any pixel already at or below the
// cap, are left as they are.
void limitAlpha (juce::Image& image, uint8_t maxAlpha)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const auto p = data.getPixelColour (x, y);
            if (p.getAlpha() > maxAlpha)
                data.setPixelColour (x, y, p.withAlpha (maxAlpha));
        }
}

void dither (juce::Image& image, uint64_t seed, float amount)
{
    Rng rng (seed);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const auto p = data.getPixelColour (x, y);
            // The noise is drawn before the transparency check, so the generator advances once per
            // pixel, and each position gets the same noise whichever pixels are transparent. The
            // sum of two uniforms gives triangular noise in (-amount, amount); amount 2 moves a
            // channel of 100 to somewhere in 98..102 after rounding.
            const auto n = (rng.next01() + rng.next01() - 1.0f) * amount; // triangular
            if (p.getAlpha() == 0)
                continue;
            const auto shift = [n] (uint8_t c)
            { return static_cast<uint8_t> (std::clamp (juce::roundToInt (static_cast<float> (c) + n), 0, 255)); };
            data.setPixelColour (
                x, y, juce::Colour (shift (p.getRed()), shift (p.getGreen()), shift (p.getBlue()), p.getAlpha()));
        }
}

// The path is in target coordinates and is shifted by the offset minus the area's origin so it
// lands inside the layer. Blur spread that falls outside the area is lost.
void drawSoftShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float sigma,
                     juce::Point<float> offset, juce::Rectangle<int> area)
{
    auto layer = makeArgb (area.getWidth(), area.getHeight());
    {
        juce::Graphics lg (layer);
        lg.setColour (colour);
        lg.fillPath (path, juce::AffineTransform::translation (offset.x - static_cast<float> (area.getX()),
                                                               offset.y - static_cast<float> (area.getY())));
    }
    blur (layer, sigma);
    g.drawImageAt (layer, area.getX(), area.getY());
}

// Text uses only the embedded typefaces, so glyphs do not depend on the fonts installed on the
// machine.
juce::Font embeddedFont (int typefaceIndex, float height)
{
    juce::Font font (embeddedTypefaces()[static_cast<size_t> (typefaceIndex)]);
    font.setHeight (height);
    return font;
}

juce::Colour mix (juce::Colour a, juce::Colour b, float t)
{
    // Clamping t means values outside 0..1 return the nearer endpoint colour.
    return a.interpolatedWith (b, std::clamp (t, 0.0f, 1.0f));
}

float smoothStep (float e0, float e1, float x) noexcept
{
    const auto t = std::clamp ((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
} // namespace qarn::artwork
