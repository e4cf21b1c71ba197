#include "WidgetTestSupport.h"

#include "gui/kit/widgets/GlassButton.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
// Blue pad, red glow, green text in both states: each part of the drawing has its own colour.
void paintColours (GlassButton& button, juce::Colour text = juce::Colours::lime)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff0000ff));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffff0000));
    button.setColour (juce::TextButton::textColourOnId, text);
    button.setColour (juce::TextButton::textColourOffId, text);
}

juce::Image paintButton (GlassButton& button, bool on, int w, int h)
{
    Stage stage (button, w, h);
    button.setToggleState (on, juce::dontSendNotification);
    return renderComponent (stage.parent);
}

// First row, going down the centre column from `from`, whose pixel is mostly the blue pad.
int firstPadRow (const juce::Image& image, int from)
{
    const auto x = image.getWidth() / 2;
    for (int y = from; y < image.getHeight(); ++y)
    {
        const auto c = image.getPixelAt (x, y);
        if (c.getAlpha() > 200 && c.getBlue() > 150 && c.getRed() < 110)
            return y;
    }
    return -1;
}
} // namespace

TEST (GlassButton, SetTypePicksTheShapeAndTheArtwork)
{
    const struct
    {
        int type, shape;
        bool hasArtwork;
    } cases[] = { { 0, glassShapeImage, true }, { 1, glassShapeImage, true },     { 2, glassShapeImage, true },
                  { 3, glassShapeImage, true }, { 4, glassShapeEmbossed, false }, { 5, glassShapeFlat, false },
                  { 6, glassShapeFlat, false }, { 7, glassShapeFlat, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        GlassButton button ("b");
        button.setType (c.type);
        EXPECT_EQ (button.shape, c.shape);
        EXPECT_EQ (button.glassType, c.type);
        EXPECT_EQ (button.onImage.isValid(), c.hasArtwork);
        EXPECT_EQ (button.offImage.isValid(), c.hasArtwork);
    }

    // Types without a row leave the shape as it was.
    GlassButton button ("b");
    button.setType (5);
    button.setType (8);
    EXPECT_EQ (button.shape, glassShapeFlat);
    button.setType (-1);
    EXPECT_EQ (button.shape, glassShapeFlat);
    EXPECT_FALSE (button.onImage.isValid());
}

TEST (GlassButton, StartsAsATogglingImageButtonWithoutFocus)
{
    GlassButton button ("LINK");
    EXPECT_EQ (button.mainText, "LINK");
    EXPECT_TRUE (button.subText.isEmpty());
    EXPECT_EQ (button.shape, glassShapeImage);
    EXPECT_FLOAT_EQ (button.fontFactor, 0.2f);
    EXPECT_TRUE (button.getClickingTogglesState());
    EXPECT_FALSE (button.getWantsKeyboardFocus());
    EXPECT_NE (button.getCachedComponentImage(), nullptr);
    EXPECT_TRUE (button.onImage.isValid());
}

// The vector pads glow around the pad only when on; the glass artwork never glows.
TEST (GlassButton, VectorShapesGlowOnlyWhenOn)
{
    const struct
    {
        int type;
        bool glowsWhenOn;
    } cases[] = { { 5, true }, { 4, true }, { 0, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        GlassButton button;
        button.setType (c.type);
        paintColours (button, juce::Colours::transparentBlack);
        // Above the pad's outline, within the glow's reach of 0.1 W.
        const juce::Rectangle<int> margin (100, 0, 100, 8);

        const auto off = paintButton (button, false, 300, 100);
        const auto on = paintButton (button, true, 300, 100);
        writeTestImage (on, "glass-glow-type" + juce::String (c.type));
        EXPECT_EQ (maxAlpha (off, margin), 0);
        if (c.glowsWhenOn)
        {
            // The glow spreads past the pad and lights the pad itself.
            EXPECT_GT (maxAlpha (on, margin), 0);
            const auto centreOn = on.getPixelAt (150, 50), centreOff = off.getPixelAt (150, 50);
            EXPECT_GT (centreOn.getRed(), 200);
            EXPECT_LT (centreOff.getRed(), 60);
        }
        else
        {
            EXPECT_EQ (maxAlpha (on, margin), 0);
        }
    }
}

// The embossed pad and its text sink by 0.018 H when off, over a drop shadow drawn only then.
TEST (GlassButton, EmbossedPadSinksWhenOffOverAShadow)
{
    GlassButton button ("H");
    button.setType (4);
    paintColours (button);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack); // no glow

    const auto on = paintButton (button, true, 500, 500);
    const auto off = paintButton (button, false, 500, 500);
    writeTestImage (off, "glass-embossed-off");

    const auto K = 9; // 0.018 * 500
    EXPECT_EQ (inkBounds (off, isGreenish).getY() - inkBounds (on, isGreenish).getY(), K);
    EXPECT_NEAR (firstPadRow (on, 60), 99, 1); // the inner pad starts at 11 K
    EXPECT_NEAR (firstPadRow (off, 60), 99 + K, 1);

    // Below the outer pad (48 K plus its outline): only the drop shadow of the off state.
    const juce::Rectangle<int> below (200, 445, 100, 25);
    EXPECT_GT (maxAlpha (off, below), 10);
    EXPECT_EQ (maxAlpha (on, below), 0);
}

// Text alpha is 255 or 128 whatever the colour's own alpha; a disabled parent counts too.
TEST (GlassButton, TextAlphaFollowsEnablementOnly)
{
    GlassButton button ("H");
    button.setType (5);
    paintColours (button, juce::Colours::lime.withAlpha ((juce::uint8) 0x40));
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.fontFactor = 0.5f;

    Stage stage (button, 200, 200);
    EXPECT_NEAR (maxAlpha (renderComponent (stage.parent), { 0, 0, 200, 200 }), 255, 1);
    button.setEnabled (false);
    EXPECT_NEAR (maxAlpha (renderComponent (stage.parent), { 0, 0, 200, 200 }), 128, 2);
    button.setEnabled (true);
    stage.parent.setEnabled (false);
    EXPECT_NEAR (maxAlpha (renderComponent (stage.parent), { 0, 0, 200, 200 }), 128, 2);
}

// The image shape draws the lit artwork when on and the dark one when off, stretched from
// (0.02 W, 0.1 H).
TEST (GlassButton, ImageShapeDrawsTheArtworkOfItsState)
{
    GlassButton button;
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    juce::Image lit (juce::Image::ARGB, 10, 10, false), dark (juce::Image::ARGB, 10, 10, false);
    lit.clear (lit.getBounds(), juce::Colours::red);
    dark.clear (dark.getBounds(), juce::Colours::lime);
    button.onImage = lit;
    button.offImage = dark;

    const auto on = paintButton (button, true, 100, 100);
    const auto off = paintButton (button, false, 100, 100);
    writeTestImage (on, "glass-image-on");
    EXPECT_TRUE (isReddish (on.getPixelAt (50, 50)));
    EXPECT_TRUE (isGreenish (off.getPixelAt (50, 50)));
    EXPECT_EQ (on.getPixelAt (1, 50).getAlpha(), 0);  // left of 0.02 W
    EXPECT_EQ (on.getPixelAt (50, 8).getAlpha(), 0);  // above 0.1 H
    EXPECT_GT (on.getPixelAt (50, 11).getAlpha(), 0); // inside from there on
}

// Each symbol draws in the text colour; an empty text draws nothing; the settings and
// half-ring symbols show a hover highlight, the others do not.
TEST (GlassButton, SymbolsDrawInTheTextColour)
{
    for (int symbol = 0; symbol <= 4; ++symbol)
    {
        SCOPED_TRACE (symbol);
        GlassButton button;
        button.setType (5);
        paintColours (button);
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button.symbol = symbol;
        const auto image = paintButton (button, false, 100, 100);
        const auto ink = inkBounds (image, isGreenish);
        if (symbol == glassSymbolText)
        {
            EXPECT_TRUE (ink.isEmpty());
            continue;
        }
        writeTestImage (image, "glass-symbol" + juce::String (symbol));
        EXPECT_GT (ink.getWidth(), 25);
        EXPECT_GT (ink.getHeight(), 25);
        EXPECT_TRUE (juce::Rectangle<int> (0, 0, 100, 100).contains (ink));
    }
}
