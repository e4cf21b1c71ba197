/*
 * Builds the three embedded typefaces from the font data compiled into the program, and defines
 * the skin palettes. The dark palette is a copy of the normal one in which only entry 2 is darker.
 */
#include "engine/SharedStaticData.h"

#include "BinaryData.h"

// The order of the array must match EmbeddedTypeface, since callers index it by role.
const std::array<juce::Typeface::Ptr, 3>& embeddedTypefaces()
{
    // A function-local static: created once, thread-safe, and only after JUCE exists.
    static const std::array<juce::Typeface::Ptr, 3> typefaces {
        juce::Typeface::createSystemTypefaceFor (BinaryData::RobotoCondensedBold_ttf,
                                                 BinaryData::RobotoCondensedBold_ttfSize),
        juce::Typeface::createSystemTypefaceFor (BinaryData::ComicNeueRegular_otf,
                                                 BinaryData::ComicNeueRegular_otfSize),
        juce::Typeface::createSystemTypefaceFor (BinaryData::DancingScriptRegular_otf,
                                                 BinaryData::DancingScriptRegular_otfSize),
    };
    return typefaces;
}

const std::array<juce::Colour, 8> skinPalette {
    juce::Colour (0xffe3e0d1), juce::Colour (0xffcfd9a9), juce::Colour (0xffc17017), juce::Colour (0xff000000),
    juce::Colour (0xff0c0c06), juce::Colour (0xffeee2c1), juce::Colour (0xffd4c89d), juce::Colour (0xffe2e7e8),
};

// Initialised after skinPalette, which is defined earlier in this same file, so the copy sees its
// values.
const std::array<juce::Colour, 8> skinPaletteDark = []
{
    auto dark = skinPalette;
    dark[2] = skinPalette[2].darker (8.0f);
    return dark;
}();
