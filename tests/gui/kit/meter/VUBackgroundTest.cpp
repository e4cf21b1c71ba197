/*
 * Tests that VUBackground paints a glow spreading from the middle of its bottom edge for skin 2
 * and a flat fill in the face colour for every other skin, by rendering it into an image and
 * sampling pixels. Each fixture gives the background its own look-and-feel holding the centre and
 * edge colours, and detaches it before the look-and-feel is destroyed.
 */
#include "MeterTestSupport.h"

#include "engine/SharedStaticData.h"
#include "gui/GuiTestSupport.h"
#include "gui/kit/meter/VUBackground.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
struct BackgroundFixture
{
    juce::LookAndFeel_V4 lookAndFeel;
    VUBackground background;

    BackgroundFixture (juce::Colour centre, juce::Colour edge, int w = 600, int h = 400)
    {
        // Only the third and fourth meter colours are set, as centre and edge; the first two stay
        // default-constructed.
        applyMeterColours (lookAndFeel, { {}, {}, centre, edge });
        background.setLookAndFeel (&lookAndFeel);
        background.setSize (w, h);
    }
    ~BackgroundFixture() { background.setLookAndFeel (nullptr); }
};
} // namespace

// The woody face is brightest at the middle of the bottom edge and darkens to the top corners.
TEST (VUBackground, WoodyFaceGlowsFromTheBottomCentre)
{
    BackgroundFixture f (skinPalette[2], skinPaletteDark[2]);
    const auto image = renderComponent (f.background);
    EXPECT_LE (colourDistance (image.getPixelAt (300, 399), juce::Colour (0xffc17017)), 2);
    EXPECT_EQ (image.getPixelAt (300, 399).getAlpha(), 255);
    const auto centre = image.getPixelAt (300, 399).getBrightness();
    // Both top corners must fall below half the brightness of the bottom centre.
    EXPECT_LT (image.getPixelAt (0, 0).getBrightness(), centre * 0.5f);
    EXPECT_LT (image.getPixelAt (599, 0).getBrightness(), centre * 0.5f);
    // Within the centre column, a higher row is darker than a lower one.
    EXPECT_LT (image.getPixelAt (300, 100).getBrightness(), image.getPixelAt (300, 300).getBrightness());
}

// Every other skin has one face colour: a flat fill.
TEST (VUBackground, OtherSkinsAreFlat)
{
    // Skin 2 is skipped because its centre and edge colours differ; a small 60 by 40 face is
    // enough to show a flat fill.
    for (int skin = 0; skin < 8; ++skin)
    {
        if (skin == 2)
            continue;
        BackgroundFixture f (skinPalette[(size_t) skin], skinPaletteDark[(size_t) skin], 60, 40);
        const auto image = renderComponent (f.background);
        // Corners, bottom centre and middle must all equal the palette colour exactly, so any
        // gradient fails.
        for (const auto& p : { juce::Point<int> (0, 0), { 59, 0 }, { 30, 39 }, { 30, 20 } })
            EXPECT_EQ (image.getPixelAt (p.x, p.y), skinPalette[(size_t) skin]) << "skin " << skin;
    }
}

// An odd width puts the gradient's centre at the truncated half width: 595 gives 297.
TEST (VUBackground, OddWidthCentresOnTheTruncatedHalf)
{
    const juce::Colour centre (0xffffffff), edge (0xff000000);
    BackgroundFixture f (centre, edge, 595, 6);
    const auto image = renderComponent (f.background);

    juce::Image expected (juce::Image::ARGB, 595, 6, true);
    {
        juce::Graphics g (expected);
        // The reference gradient is centred at (297, 6), on the bottom edge, with a radius of 6,
        // the height; 595 / 2 truncates to 297.
        g.setGradientFill (juce::ColourGradient (centre, 297.0f, 6.0f, edge, 297.0f, 12.0f, true));
        g.fillAll();
    }
    // Only columns 285 to 309 around the centre are compared, where a shifted centre shows most.
    for (int y = 0; y < 6; ++y)
        for (int x = 285; x < 310; ++x)
            EXPECT_EQ (image.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;
}
