#pragma once

#include <juce_graphics/juce_graphics.h>

// The image families, each drawn at its stored pixel size.
namespace qarn::artwork
{
enum class GlassForm
{
    square, // 110 x 110
    round,  // 40 x 40
    pill,   // 110 x 62
    large   // 300 x 56
};

enum class GlassMaterial
{
    bright, // light smoked glass (creme skin)
    brown   // dark smoked glass (blue, woody, neon skins)
};

// A transparent lamp colour means an unlit (off) glass.
juce::Image drawGlass (GlassForm form, GlassMaterial material, juce::Colour lamp);

// LED set 0 (bezelled lamp for the image skins) or 1 (bare glow for the vector skins);
// colour 0 off, 1 yellow, 2 orange, 3 red.
juce::Image drawLed (int set, int colour);

juce::Image drawButtonReflection();

// The glass over a meter face: variant 0-3 full glass, 4-7 soft glass, each tinted for a skin.
juce::Image drawMeterGlass (int variant);

// 0 shadow, 1 pointed shadow, 2 glow. Pivot at row 0, tip at the last row.
juce::Image drawNeedleImage (int kind);

juce::Image drawKnobShadow();

// Knob artwork. Frame i shows the knob turned to (i / 143) * 4.28 - 2.14 radians clockwise
// from twelve o'clock, the sweep of the vector knobs.
juce::Image drawKnobFilmstrip (int design); // 0 creme cap on dark body, 1 black grip body
juce::Image drawKnobInnerStrip (int skin);  // rotating pointer cap for skins 1-3
juce::Image drawKnobIndicator (int design); // static marks: 0 creme dots, 1 gold lines, 2 silver lines

// Panel plates of the image skins 0-3, with transparent meter windows.
juce::Image drawPanel (int skin, bool dual);
juce::Image drawTopStrip (int skin);
juce::Image drawBrushedMetal();

float knobAngleForFrame (int frame) noexcept;
} // namespace qarn::artwork
