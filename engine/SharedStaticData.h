#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The three embedded typefaces, by role.
enum EmbeddedTypeface : int
{
    typefaceStandard = 0, // condensed engineering sans, bold: every ordinary text
    typefaceLabel = 1,    // casual hand face: the instance label
    typefaceScript = 2    // script face: meter names and panel names
};

// Made from the embedded font data on first use; safe to call from any thread.
const std::array<juce::Typeface::Ptr, 3>& embeddedTypefaces();

// First and second colour of the meter face's background gradient, by skin index.
extern const std::array<juce::Colour, 8> skinPalette;
extern const std::array<juce::Colour, 8> skinPaletteDark;
