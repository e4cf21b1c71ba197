#include "gui/editor/Background.h"
#include "engine/Processor.h"
#include "gui/GuiTestSupport.h"
#include "gui/kit/LookAndFeelSkins.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

namespace
{
// Label::textColourId of each skin: the colour of the dots and names.
constexpr juce::uint32 nameColours[] = { 0xff000000, 0xffdcdcd6, 0xffc6b569, 0xff7bb9e0,
                                         0xffe8e3cf, 0xff000000, 0xfffcf6d3, 0xffe2e7e8 };
// ProgressBar colours of the vector skins: the frame and the plates.
constexpr juce::uint32 frameColour7 = 0xff34434d;

// A background inside a stand-in for the panel, which carries the skin's look-and-feel.
struct BackgroundFixture : public ::testing::Test
{
    Processor processor;
    SkinLookAndFeels skins;
    float scale = 0.44f;
    juce::Component panel;
    Background background { processor, &scale };

    BackgroundFixture() { panel.addAndMakeVisible (background); }
    ~BackgroundFixture() override { panel.setLookAndFeel (nullptr); }

    void setSetting (int index, bool on) { processor.settingParams[(size_t) index]->setPlainValue (on ? 1.0f : 0.0f); }

    juce::Image render (int skin, float s, int width, int height)
    {
        processor.skin = skin;
        scale = s;
        panel.setLookAndFeel (&skins[skin]);
        panel.setSize (width, height);
        background.setBounds (panel.getLocalBounds());
        return qarn::test::renderComponent (background);
    }

    // Pixels within a small distance of a colour: anti-aliased script text has few exact ones.
    static int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 argb)
    {
        const juce::Colour target (argb);
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                const int d = std::abs (p.getRed() - target.getRed()) + std::abs (p.getGreen() - target.getGreen())
                              + std::abs (p.getBlue() - target.getBlue());
                count += (p.getAlpha() == 255 && d < 60) ? 1 : 0;
            }
        return count;
    }

    static juce::uint32 at (const juce::Image& image, float x, float y)
    {
        return image.getPixelAt ((int) x, (int) y).getARGB();
    }
};
} // namespace

// Three dots beside each visible trim knob in the name colour, none for skin 6; none at all in
// the meters-only view.
TEST_F (BackgroundFixture, MarkerDotsInTheNameColourExceptGreen)
{
    setSetting (Setting::ShowDualMeters, true);
    const float s = 0.7f;
    // Centres of the dots: top-left corner plus the radius, in reference units.
    const juce::Point<float> dots[] = { { 342, 485 }, { 393, 574 },  { 290, 574 },
                                        { 966, 485 }, { 1017, 574 }, { 915, 574 } };

    for (int skin = 0; skin < 8; ++skin)
    {
        const auto image = render (skin, s, 918, 458);
        for (const auto& d : dots)
        {
            const auto pixel = at (image, d.x * s, d.y * s);
            if (skin == 6)
                EXPECT_NE (pixel, nameColours[skin]) << "skin 6 has no dots";
            else
                EXPECT_EQ (pixel, nameColours[skin]) << "skin " << skin << " dot " << d.x << "," << d.y;
        }
    }

    setSetting (Setting::ShowMetersOnly, true);
    const auto metersOnly = render (5, s, 874, 286);
    for (const auto& d : dots)
        EXPECT_NE (at (metersOnly, (d.x - 32) * s, (d.y - 53) * s), nameColours[5]);
}

// At "200%" the dual panel artwork is drawn at its own size from the top-left corner: every
// pixel equals the source, and nothing is drawn below its 653 rows.
TEST_F (BackgroundFixture, ImageSkinDrawsItsDualPlateAtItsOwnSizeAt200Percent)
{
    setSetting (Setting::ShowDualMeters, true);
    const auto image = render (0, 0.7f, 918, 700);
    const auto source =
        juce::ImageCache::getFromMemory (BinaryData::VUreflection12_png, BinaryData::VUreflection12_pngSize);
    ASSERT_EQ (source.getWidth(), 918);
    ASSERT_EQ (source.getHeight(), 653);

    // Compare above the marker dots (which start at y 481 x 0.7 = 336).
    int differing = 0;
    for (int y = 0; y < 330; ++y)
        for (int x = 0; x < 918; ++x)
            if (image.getPixelAt (x, y) != source.getPixelAt (x, y))
                ++differing;
    EXPECT_EQ (differing, 0);

    for (int x = 0; x < 918; x += 17)
    {
        EXPECT_EQ (image.getPixelAt (x, 652), source.getPixelAt (x, 652)) << x;
        EXPECT_EQ (image.getPixelAt (x, 653).getAlpha(), 0) << x;
    }
}

// Meters-only with HideAll: no names, no top strip, and the frames moved up by 106 and left by 32.
TEST_F (BackgroundFixture, MetersOnlyWithHideAllHasNoNamesAndShiftedFrames)
{
    setSetting (Setting::ShowDualMeters, false);
    setSetting (Setting::ShowMetersOnly, true);
    const float s = 1.0f;

    auto namePixels = [] (const juce::Image& image, juce::uint32 colour) {
        return pixelsNear (image, { 10, 5, 140, 24 }, colour);
    };

    const auto withNames = render (7, s, 619, 408);
    EXPECT_GT (namePixels (withNames, nameColours[7]), 40) << "the names show without HideAll";

    setSetting (Setting::HideAll, true);
    const auto hidden = render (7, s, 619, 325);
    EXPECT_EQ (namePixels (hidden, nameColours[7]), 0);

    // Frame edges in reference units, then moved by (-32, -106).
    EXPECT_EQ (at (hidden, 45 - 32, 200 - 106), frameColour7) << "left column of the frame";
    EXPECT_EQ (at (hidden, 60 - 32, 200 - 106) >> 24, 0u) << "inside the window";
    EXPECT_EQ (at (hidden, 60 - 32, 420 - 106), frameColour7) << "lower edge of the frame";

    // The image skins' top strip is gone too: the top rows are the shifted panel artwork.
    const auto stripShown = [&]
    {
        setSetting (Setting::HideAll, false);
        return render (1, 0.7f, 433, 286);
    }();
    setSetting (Setting::HideAll, true);
    const auto stripHidden = render (1, 0.7f, 433, 228);
    int sameTopRow = 0;
    for (int x = 0; x < 433; ++x)
        sameTopRow += stripShown.getPixelAt (x, 5) == stripHidden.getPixelAt (x, 5) ? 1 : 0;
    EXPECT_LT (sameTopRow, 433 / 2);
}

// In single view the second, shifted copy of the frame starts at x 651: only its first 31 units
// lie on the 682-unit panel. With the plates made transparent the copy shows whole.
TEST_F (BackgroundFixture, SingleViewFrameCopyStartsAt651)
{
    setSetting (Setting::ShowDualMeters, false);
    background.setColour (juce::ProgressBar::backgroundColourId, juce::Colours::transparentBlack);
    const auto image = render (7, 1.0f, 682, 654);

    EXPECT_EQ (at (image, 640, 300), frameColour7) << "first frame's right column";
    EXPECT_EQ (at (image, 660, 300), frameColour7) << "copy's left column, 651-672";
    EXPECT_EQ (at (image, 670, 300), frameColour7);
    EXPECT_EQ (at (image, 674, 300) >> 24, 0u) << "copy's window from 672";
    EXPECT_EQ (at (image, 660, 90), frameColour7) << "copy's top bar";
}

// The vector skins' names in the normal view, and a sheet of every skin in each view to look at.
TEST_F (BackgroundFixture, SheetOfEverySkinInEveryView)
{
    qarn::test::ContactSheet sheet (4);
    const float s = 0.44f;
    struct View
    {
        const char* name;
        bool dual, metersOnly, hideAll;
        int width, height;
    } views[] = {
        { "single", false, false, false, 300, 288 },
        { "dual", true, false, false, 577, 288 },
        { "meters-only", false, true, false, 272, 180 },
        { "meters-only HideAll", true, true, true, 549, 143 },
    };

    for (int skin = 0; skin < 8; ++skin)
        for (const auto& v : views)
        {
            setSetting (Setting::ShowDualMeters, v.dual);
            setSetting (Setting::ShowMetersOnly, v.metersOnly);
            setSetting (Setting::HideAll, v.hideAll);
            const auto image = render (skin, s, v.width, v.height);
            sheet.add (image, juce::String (skin) + " " + v.name);

            if (skin >= 4 && ! v.metersOnly)
            {
                const juce::Rectangle<int> names ((int) (10 * s), (int) (9 * s), (int) (200 * s), (int) (50 * s));
                EXPECT_GT (pixelsNear (image, names, nameColours[skin]), 10)
                    << "names of skin " << skin << " in " << v.name;
            }
        }

    EXPECT_TRUE (sheet.write ("background-skins").existsAsFile());
}
