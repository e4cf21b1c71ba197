/*
 * Draws the preset browser over the panel background for every skin in the dual, single and
 * meters-only views at scale 0.70, adds each top strip to a contact sheet image, and checks the
 * drawing by counting pixels. Each view gives the panel and browser sizes in reference units,
 * which R scales and rounds, so the browser sits where the panel would place it. The preset name
 * must appear in the skin's button text colour. In the dual view, both arrows must differ from the
 * plain background and carry the skin's label text colour.
 */
#include "TestSupport.h"
#include "gui/GuiTestSupport.h"

#include "engine/Processor.h"
#include "gui/editor/Background.h"
#include "gui/editor/PresetBrowserComponent.h"
#include "gui/kit/LookAndFeelSkins.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
// The top strip of the panel with the browser where the panel puts it, at "200%".
struct View
{
    const char* name;
    bool metersOnly, dual;
    int panelWidth, panelHeight; // reference units
    int x, y, width, height;     // the browser, reference units
};

const View views[] {
    { "dual", false, true, 1312, 654, 320, 8, 612, 62 },
    { "single", false, false, 682, 654, 189, 8, 257, 62 },
    { "meters-only", true, false, 620, 480, 217, -9, 200, 45 },
};

// Scales a reference length and rounds it to the nearest pixel; at 0.70, the dual browser's width
// of 612 becomes 428.4 and rounds to 428, and its height of 62 becomes 43.
int R (float scale, int k)
{
    return juce::roundToInt (static_cast<float> (k) * scale);
}

// Returns true at the first pixel in the area that is not exactly the given colour, and false when
// every pixel matches or the area is empty.
bool differsFrom (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) != colour)
                return true;
    return false;
}
} // namespace

// Each test of this suite has its own empty user folder, `home`.
using PresetBrowserPicture = qarn::test::WithOwnUserHome;

TEST_F (PresetBrowserPicture, DrawsNameBoxLabelAndArrowsInEachSkinAndView)
{
    Processor processor;
    processor.presetName = "K-14 Meter";
    SkinLookAndFeels skins;
    float scale = 0.70f;
    ContactSheet sheet (3);

    for (int skin = 0; skin < 8; ++skin)
    {
        for (const auto& view : views)
        {
            SCOPED_TRACE (juce::String (view.name) + " skin " + juce::String (skin));
            processor.skin = skin;
            processor.settingParams[Setting::ShowMetersOnly]->setPlainValue (view.metersOnly ? 1.0f : 0.0f);
            processor.settingParams[Setting::ShowDualMeters]->setPlainValue (view.dual ? 1.0f : 0.0f);

            // A fresh panel, background and browser are built in each iteration, so the browser is
            // always made after the skin and view settings above have been set.
            juce::Component panel;
            panel.setLookAndFeel (&skins[skin]);
            Background background (processor, &scale);
            PresetBrowserComponent browser (processor);
            panel.addAndMakeVisible (background);
            panel.addAndMakeVisible (browser);
            panel.setSize (R (scale, view.panelWidth), R (scale, view.panelHeight));
            background.setBounds (panel.getLocalBounds());
            browser.setBounds (R (scale, view.x), R (scale, view.y), R (scale, view.width), R (scale, view.height));
            browser.applySkinColours();

            // The strip runs from the top of the panel down to whichever is lower: 80 reference
            // units, or 4 pixels below the browser. In the dual view the browser's bottom is 6 +
            // 43 = 49, plus 4 gives 53, so R(80) = 56 is used.
            const auto strip = renderComponent (panel).getClippedImage (
                { 0, 0, panel.getWidth(), juce::jmax (R (scale, 80), browser.getBottom() + 4) });
            sheet.add (strip, juce::String (view.name) + ", skin " + juce::String (skin));

            // The name is drawn in the skin's button text colour: some pixels of the button carry it.
            const auto text = skins[skin].findColour (juce::TextButton::textColourOffId);
            // The button's bounds are in browser coordinates, so they are shifted by the browser's
            // position into the panel picture and clipped to the strip; alpha is forced to 1 on
            // both sides so only the colour channels are compared.
            const auto buttonArea = browser.presetButton.getBoundsInParent()
                                        .translated (browser.getX(), browser.getY())
                                        .getIntersection (strip.getBounds());
            int textPixels = 0;
            for (int y = buttonArea.getY(); y < buttonArea.getBottom(); ++y)
                for (int x = buttonArea.getX(); x < buttonArea.getRight(); ++x)
                    if (strip.getPixelAt (x, y).withAlpha (1.0f) == text.withAlpha (1.0f))
                        ++textPixels;
            EXPECT_GT (textPixels, 20);

            // The arrows show in the dual view only, filled in the skin's label text colour (dark
            // on the light skins, light on the dark ones).
            if (view.dual)
            {
                const auto ink = skins[skin].findColour (juce::Label::textColourId);
                for (const auto* button : { &browser.nextButton, &browser.previousButton })
                {
                    const auto arrow = button->getBoundsInParent().translated (browser.getX(), browser.getY());
                    // The reference colour comes from a render of the background alone, taken at
                    // the top centre of the arrow's area, so any difference shows the arrow drew
                    // over it.
                    const auto plain = renderComponent (background).getPixelAt (arrow.getCentreX(), arrow.getY());
                    EXPECT_TRUE (differsFrom (strip, arrow, plain));
                    int inkPixels = 0;
                    for (int y = arrow.getY(); y < arrow.getBottom(); ++y)
                        for (int x = arrow.getX(); x < arrow.getRight(); ++x)
                            if (strip.getPixelAt (x, y) == ink)
                                ++inkPixels;
                    EXPECT_GT (inkPixels, 10) << button->getName();
                }
            }
            // The panel stops referring to the skin before it is destroyed at the end of this
            // iteration.
            panel.setLookAndFeel (nullptr);
        }
    }
    sheet.write ("preset-browser");
}
