#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qarn::artwork
{
// Reduces an image to at most 256 colours (alpha included) by median cut, without dithering,
// and returns the result as an image again, so callers can see exactly what will be stored.
juce::Image quantise (const juce::Image& image);

// Writes an image of at most 256 distinct colours as an 8-bit palette PNG with transparency,
// at the strongest compression. Returns false if the image has more colours.
bool writePalettePng (const juce::Image& image, juce::OutputStream& out);
} // namespace qarn::artwork
