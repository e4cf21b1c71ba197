#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Meter colours by skin index: the ink of a meter's scale text, marks and name label, and the
// accent colour of the scale's red marks. The needles and peak rings use them too.
extern const std::array<juce::Colour, 8> skinInkColours;
extern const std::array<juce::Colour, 8> skinRedColours;
