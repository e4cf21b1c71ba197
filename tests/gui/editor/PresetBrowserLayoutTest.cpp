/*
 * Checks where the preset browser places its box, button, label and arrow buttons in the dual,
 * single and meters-only views, and which colours it takes from the skin of the component that
 * holds it. For each layout case, the two view settings are switched on the processor before a new
 * browser is built, and the browser's metersOnly and dualMeters flags must match them. The browser
 * is then sized, and the bounds of each part are compared, with an empty rectangle standing for a
 * hidden part. The colour test changes the parent's look-and-feel and calls applySkinColours
 * before reading the browser's colours.
 */
#include "TestSupport.h"
#include "gui/GuiTestSupport.h"

#include "engine/Processor.h"
#include "gui/editor/PresetBrowserComponent.h"
#include "gui/kit/LookAndFeelSkins.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
void setSwitch (Processor& p, int index, bool on)
{
    p.settingParams[static_cast<size_t> (index)]->setPlainValue (on ? 1.0f : 0.0f);
}

struct LayoutCase
{
    const char* view;
    bool metersOnly, dual;
    int width, height;
    // Expected bounds are relative to the browser; an empty rectangle means the part must be
    // hidden, which shownBounds reports the same way.
    juce::Rectangle<int> box, button, label, previous, next; // empty: hidden
    // The expected menu font height is the case's height divided by 45, times a factor for each
    // view; for example, 43 / 45 × 21 ≈ 20.07 in the dual view.
    float menuFontHeight;
};

// The strip at "200%" (scale 0.70): R(612) x R(62) in the dual view, R(257) x R(62) in the single
// view, R(200) x R(45) in the meters-only view; rectangles worked out by hand from the layout rules.
const LayoutCase layoutCases[] {
    { "dual",
      false,
      true,
      428,
      43,
      { 129, 1, 209, 41 },
      { 141, -3, 185, 43 },
      { 0, 7, 129, 25 },
      { 338, 0, 21, 37 },
      { 359, 0, 21, 37 },
      43.0f / 45.0f * 21.0f },
    { "single", false, false, 180, 43, { 0, 1, 180, 41 }, { 14, -3, 152, 43 }, {}, {}, {}, 43.0f / 45.0f * 21.0f },
    { "meters-only", true, true, 140, 32, {}, { 0, 0, 140, 32 }, {}, {}, {}, 32.0f / 45.0f * 27.0f },
};

// Returns an empty rectangle for a hidden component, so a single comparison checks both where a
// shown part sits and that a hidden part is hidden.
juce::Rectangle<int> shownBounds (const juce::Component& c)
{
    return c.isVisible() ? c.getBounds() : juce::Rectangle<int>();
}
} // namespace

TEST (PresetBrowserLayout, PlacesItsPartsPerView)
{
    Processor processor;
    for (const auto& c : layoutCases)
    {
        SCOPED_TRACE (c.view);
        setSwitch (processor, Setting::ShowMetersOnly, c.metersOnly);
        setSwitch (processor, Setting::ShowDualMeters, c.dual);
        PresetBrowserComponent browser (processor);
        browser.setBounds (0, 0, c.width, c.height);

        EXPECT_EQ (shownBounds (browser.presetBox), c.box);
        EXPECT_EQ (shownBounds (browser.presetButton), c.button);
        EXPECT_TRUE (browser.presetButton.isVisible());
        EXPECT_EQ (shownBounds (browser.presetsLabel), c.label);
        EXPECT_EQ (shownBounds (browser.previousButton), c.previous);
        EXPECT_EQ (shownBounds (browser.nextButton), c.next);
        EXPECT_FLOAT_EQ (browser.browserLookAndFeel.getMenuFontHeight(), c.menuFontHeight);
        EXPECT_EQ (browser.metersOnly, c.metersOnly);
        EXPECT_EQ (browser.dualMeters, c.dual);
    }
}

// For three skins, after applySkinColours, the browser's own look-and-feel and its preset button
// take the inherited skin's colours; the highlighted menu row swaps the two colours, using the
// text colour as background and the background colour as text.
TEST (PresetBrowserLayout, MenuAndButtonColoursFollowTheInheritedSkin)
{
    struct Expected
    {
        int skin;
        juce::uint32 text, background;
    };
    // Text colour and button colour of each skin's table.
    const Expected cases[] { { 0, 0xff000000, 0xffb7a287 },
                             { 5, 0xff000000, 0xffd1bc8c },
                             { 1, 0xffdcdcd6, 0xff2c3b3d } };

    Processor processor;
    SkinLookAndFeels skins;
    juce::Component panel;
    PresetBrowserComponent browser (processor);
    panel.addAndMakeVisible (browser);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.skin);
        panel.setLookAndFeel (&skins[c.skin]);
        browser.applySkinColours();
        const auto& lf = browser.browserLookAndFeel;
        EXPECT_EQ (lf.findColour (juce::TextButton::textColourOffId).getARGB(), c.text);
        EXPECT_EQ (browser.presetButton.findColour (juce::TextButton::textColourOffId).getARGB(), c.text);
        EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId).getARGB(), c.background);
        EXPECT_EQ (lf.findColour (juce::PopupMenu::textColourId).getARGB(), c.text);
        EXPECT_EQ (lf.findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), c.text);
        EXPECT_EQ (lf.findColour (juce::PopupMenu::highlightedTextColourId).getARGB(), c.background);
        EXPECT_EQ (lf.findColour (juce::PopupMenu::headerTextColourId).getARGB(), c.text);
    }
    // Clearing the look-and-feel leaves the panel holding no pointer into skins once the test
    // ends.
    panel.setLookAndFeel (nullptr);
}
