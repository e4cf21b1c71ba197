#pragma once

#include "gui/kit/GlassEnums.h"
#include "gui/kit/widgets/OverlayTexture.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The toggle button with a glass look. The image skins show glass artwork (off or lit); the
// vector skins get a flat (skins 5-7) or an embossed pad (skin 4) that glows when on. Over the
// pad: a main text with an optional sub text, or one of the symbols.
//
// Colours: pad TextButton::buttonColourId, glow TextButton::buttonOnColourId, text and symbols
// TextButton::textColourOnId / textColourOffId.
class GlassButton : public juce::TextButton
{
public:
    explicit GlassButton (const juce::String& buttonName = {});

    // The skin index 0-7: picks the artwork row and, for 0-7, the shape (4 embossed, 5-7 flat,
    // else image). Fetches the images again for the current imageForm.
    void setType (int type);
    int getType() const noexcept { return glassType; }

    void setTexts (const juce::String& mainText, const juce::String& subText);

    // Corner size of the vector pads relative to the pad, by image form.
    static float cornerFactorFor (int form) noexcept { return form == glassFormSquare ? 0.1f : 1.0f; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Owners write these after construction (call setType after changing imageForm).
    juce::Image onImage, offImage;
    juce::String mainText, subText;
    int shape = glassShapeImage;     // GlassShape
    int imageForm = glassFormSquare; // GlassImageForm
    int symbol = glassSymbolText;    // GlassSymbol
    int glassType = 0;
    float cornerFactor = 0.1f; // derived from imageForm on every paint
    float fontFactor = 0.2f;   // text height relative to the button height
    juce::Font font;

private:
    void paintPad (juce::Graphics&, bool on);
    void paintSymbol (juce::Graphics&, bool on);
    void paintText (juce::Graphics&, bool on);

    OverlayTexture overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlassButton)
};
