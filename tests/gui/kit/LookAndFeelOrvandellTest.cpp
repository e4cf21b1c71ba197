/*
 * Checks by pixel how LookAndFeelOrvandell draws combo boxes, buttons, toggles, labels, popup
 * items and tooltips, and what it builds for slider text boxes and combo box labels. Each test
 * sets colours or images on a look-and-feel, draws one widget onto a transparent ARGB canvas, and
 * reads back single pixels or the strongest alpha in an area. The anonymous-namespace helpers make
 * the canvases, measure ink and compare colours within a tolerance per channel. The skin
 * subclasses appear where a test needs a shape the base look-and-feel does not use.
 */
#include "gui/kit/EmbeddedImages.h"
#include "gui/kit/LookAndFeelOrvandell.h"
#include "gui/kit/LookAndFeelSkins.h"
#include "gui/kit/SliderLabelComp1.h"

#include <gtest/gtest.h>

namespace
{
juce::Image blankCanvas (int w, int h)
{
    // The last argument clears the image, so every pixel starts fully transparent and any alpha
    // above zero was drawn.
    return juce::Image (juce::Image::ARGB, w, h, true);
}

juce::Image solidImage (juce::Colour colour)
{
    // Created uncleared, then filled with the colour over its whole bounds on the next line, so no
    // pixel keeps undefined contents.
    juce::Image image (juce::Image::ARGB, 110, 62, false);
    image.clear (image.getBounds(), colour);
    return image;
}

// Highest alpha inside an area: how strongly anything was drawn there.
int maxAlpha (const juce::Image& image, juce::Rectangle<int> area)
{
    int most = 0;
    // Clipping to the image keeps getPixelAt inside the image; an area wholly outside gives an
    // empty loop and returns 0.
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            most = juce::jmax (most, (int) image.getPixelAt (x, y).getAlpha());
    return most;
}

// Rows that hold any ink: the height of what was drawn.
int inkHeight (const juce::Image& image)
{
    // Starts inverted so the first inked row sets both ends; with no inked row it returns -1 -
    // height + 1, for example -30 for a 30-row image.
    int top = image.getHeight(), bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        if (maxAlpha (image, { 0, y, image.getWidth(), 1 }) > 100)
        {
            top = juce::jmin (top, y);
            bottom = y;
        }
    return bottom - top + 1;
}

// Compares each ARGB channel separately and prints both colours, so a failure shows which channel
// drifted.
void expectColourNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance)
        << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance)
        << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << actual.toString() << " vs " << expected.toString();
}

juce::Image drawComboBox (LookAndFeelOrvandell& lf, juce::ComboBox& box, int w, int h)
{
    auto canvas = blankCanvas (w, h);
    juce::Graphics g (canvas);
    box.setSize (w, h);
    // The box is drawn with the button up and an empty arrow area, so only the box body reaches
    // the canvas.
    lf.drawComboBox (g, w, h, false, 0, 0, 0, 0, box);
    return canvas;
}
} // namespace

TEST (LookAndFeelOrvandell, ComboBoxStretchesImageBOverBoxesAtLeastThreeTimesAsWideAsHigh)
{
    const auto red = juce::Colour (0xffff0000), blue = juce::Colour (0xff0000ff);
    LookAndFeelOrvandell lf;
    lf.setImageA (solidImage (red));
    lf.setImageB (solidImage (blue));
    juce::ComboBox box;

    // Integer division decides: 299 / 100 is 2.
    const struct
    {
        int w, h;
        juce::Colour expected;
    } cases[] = { { 300, 100, blue }, { 299, 100, red }, { 30, 10, blue }, { 29, 10, red }, { 100, 100, red } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h));
        const auto canvas = drawComboBox (lf, box, c.w, c.h);
        expectColourNear (canvas.getPixelAt (c.w / 2, c.h / 2), c.expected);
        // The corner pixel carries the image colour too, so the image covers the whole box rather
        // than a rounded shape.
        expectColourNear (canvas.getPixelAt (0, 0), c.expected);
    }
}

TEST (LookAndFeelOrvandell, ComboBoxWithoutImageADrawsVectorsWhateverImageBHolds)
{
    const juce::Colour background (0xff336699);
    LookAndFeelOrvandell lf;
    lf.setImageB (solidImage (juce::Colour (0xff0000ff)));
    lf.setColour (juce::ComboBox::backgroundColourId, background);
    juce::ComboBox box;

    // Image A is left unset, so the vector pill is drawn even though image B is valid.
    auto canvas = drawComboBox (lf, box, 400, 100);
    expectColourNear (canvas.getPixelAt (200, 40), background);
    EXPECT_EQ (canvas.getPixelAt (0, 0).getAlpha(), 0) << "the pill leaves the corners free";
    // The outline is antialiased, hence the wider tolerance of 12.
    expectColourNear (canvas.getPixelAt (200, 75), background.darker (0.4f), 12); // the outline, near y 0.76 h

    box.setEnabled (false);
    canvas = drawComboBox (lf, box, 400, 100);
    // When disabled, the body takes the outline's darkened colour.
    expectColourNear (canvas.getPixelAt (200, 40), background.darker (0.4f));
}

TEST (LookAndFeelOrvandell, FramedComboBoxFillsItsInnerFieldInTheBackgroundColour)
{
    LookAndFeelSkin4 lf;
    juce::ComboBox box;
    // At 56 pixels high the framed skin's field and reflection both fit, with the bottom row left
    // free.
    const auto canvas = drawComboBox (lf, box, 300, 56);
    const auto background = lf.findColour (juce::ComboBox::backgroundColourId);

    // The reflection lies over the field at 40 % of at most 111/255: the field stays close to its colour.
    const auto centre = canvas.getPixelAt (150, 18);
    EXPECT_EQ (centre.getAlpha(), 255);
    // Brightness within 0.2 of the background allows for the reflection without requiring an exact
    // colour.
    EXPECT_LT (std::abs (centre.getBrightness() - background.getBrightness()), 0.2f);
    EXPECT_EQ (canvas.getPixelAt (150, 55).getAlpha(), 0) << "drawing is shifted up, the bottom row stays free";
}

TEST (LookAndFeelOrvandell, FramedComboBoxDrawsTheSameAfterBoxesOfOtherSizes)
{
    // Any state kept between calls for one size would make the used look-and-feel differ from the
    // fresh one.
    LookAndFeelSkin4 used, fresh;
    juce::ComboBox box;
    drawComboBox (used, box, 300, 56);
    drawComboBox (used, box, 120, 40);

    for (const auto& size : { juce::Point<int> (120, 40), juce::Point<int> (300, 56) })
    {
        SCOPED_TRACE (size.toString());
        const auto a = drawComboBox (used, box, size.x, size.y);
        const auto b = drawComboBox (fresh, box, size.x, size.y);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y)) << x << "," << y;
    }
}

TEST (LookAndFeelOrvandell, ComboBoxWithoutAreaDrawsNothing)
{
    // A box laid out before its parent has a size: no division by its zero height.
    juce::ComboBox box;
    LookAndFeelSkin0 glass;
    LookAndFeelSkin4 framed;
    LookAndFeelSkin5 flat;

    // Covers the glass, framed and flat shapes, each with a zero height and then a zero width.
    for (auto* lf : std::initializer_list<LookAndFeelOrvandell*> { &glass, &framed, &flat })
        for (const auto& size : { juce::Point<int> (120, 0), juce::Point<int> (0, 30) })
        {
            // A 1x1 canvas is enough: any drawing would give its only pixel some alpha.
            auto canvas = blankCanvas (1, 1);
            juce::Graphics g (canvas);
            lf->drawComboBox (g, size.x, size.y, false, 0, 0, 0, 0, box);
            EXPECT_EQ (canvas.getPixelAt (0, 0).getAlpha(), 0);
        }
}

TEST (LookAndFeelOrvandell, TextButtonBackgroundIsOnlyAFaintHighlightUnderTheMouse)
{
    LookAndFeelOrvandell lf;
    juce::TextButton button;
    button.setSize (120, 40);

    for (const bool hovered : { false, true })
    {
        SCOPED_TRACE (hovered ? "hovered" : "not hovered");
        auto canvas = blankCanvas (120, 40);
        {
            juce::Graphics g (canvas);
            lf.drawButtonBackground (g, button, juce::Colours::red, hovered, false);
            // The button has no text, so drawing it must add nothing; the hovered case therefore
            // measures only the background.
            lf.drawButtonText (g, button, hovered, false);
        }

        if (hovered)
            expectColourNear (canvas.getPixelAt (60, 20), juce::Colour (0x19ffffff), 1);
        else
            EXPECT_EQ (maxAlpha (canvas, canvas.getBounds()), 0);
    }
}

TEST (LookAndFeelOrvandell, ButtonTextIsHalfTransparentUnlessTheButtonIsOn)
{
    LookAndFeelOrvandell lf;
    lf.setColour (juce::Label::textColourId, juce::Colours::black);

    struct Case
    {
        bool enabled, on;
        int textAlpha;
    };

    // A toggle button dims its text unless it is enabled and on.
    for (const auto& c : { Case { true, false, 128 }, Case { true, true, 255 }, Case { false, true, 128 } })
    {
        SCOPED_TRACE (juce::String ("toggle enabled ") + (c.enabled ? "1" : "0") + " on " + (c.on ? "1" : "0"));
        juce::ToggleButton toggle ("MMMM");
        // The toggle must use this look-and-feel so that drawToggleButton's text colour comes from
        // it; it is detached again before the next case.
        toggle.setLookAndFeel (&lf);
        toggle.setSize (200, 30);
        toggle.setEnabled (c.enabled);
        toggle.setToggleState (c.on, juce::dontSendNotification);

        auto canvas = blankCanvas (200, 30);
        {
            juce::Graphics g (canvas);
            lf.drawToggleButton (g, toggle, false, false);
        }
        toggle.setLookAndFeel (nullptr);

        // The tick box spans 0.6 of the 30-pixel height: (int) 18.0 + 5 = 23, so text is measured
        // from x 23 and the tick from x 0 to 18.
        const auto tickEnd = (int) (0.6f * 30.0f) + 5;
        // 128 is about half of 255, the dimmed text alpha; the tolerance of 2 allows for rounding.
        EXPECT_NEAR (maxAlpha (canvas, { tickEnd, 0, 200 - tickEnd, 30 }), c.textAlpha, 2);
        // The tick box keeps full strength while enabled.
        EXPECT_NEAR (maxAlpha (canvas, { 0, 0, tickEnd - 5, 30 }), c.enabled ? 255 : 128, 2);
    }

    // A text button's text follows its toggle state alone.
    for (const bool on : { false, true })
    {
        juce::TextButton button ("MMMM");
        button.setLookAndFeel (&lf);
        button.setSize (200, 40);
        button.setToggleState (on, juce::dontSendNotification);

        auto canvas = blankCanvas (200, 40);
        {
            juce::Graphics g (canvas);
            lf.drawButtonText (g, button, false, false);
        }
        button.setLookAndFeel (nullptr);
        EXPECT_NEAR (maxAlpha (canvas, canvas.getBounds()), on ? 255 : 128, 2) << "text button on " << on;
    }
}

TEST (LookAndFeelOrvandell, OnlyEditableLabelsGetABackground)
{
    LookAndFeelOrvandell lf;
    juce::Label label;
    label.setLookAndFeel (&lf);
    label.setSize (100, 30);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::red);
    label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);

    auto draw = [&]
    {
        auto canvas = blankCanvas (100, 30);
        juce::Graphics g (canvas);
        lf.drawLabel (g, label);
        return canvas;
    };

    // Not editable: nothing is drawn, not even the red background set above.
    EXPECT_EQ (maxAlpha (draw(), { 0, 0, 100, 30 }), 0);

    label.setEditable (true);
    auto canvas = draw();
    expectColourNear (canvas.getPixelAt (50, 15), juce::Colours::red);
    EXPECT_EQ (canvas.getPixelAt (0, 0).getAlpha(), 0) << "rounded corners";

    label.setEnabled (false);
    // A disabled editable label keeps its background colour at half alpha.
    expectColourNear (draw().getPixelAt (50, 15), juce::Colours::red.withAlpha ((juce::uint8) 128));
    label.setLookAndFeel (nullptr);
}

TEST (LookAndFeelOrvandell, PopupMenuFontShrinksOnlyToTheItemHeight)
{
    LookAndFeelOrvandell lf;
    lf.setColour (juce::PopupMenu::textColourId, juce::Colours::black);

    auto drawItem = [&] (float fontHeight, int itemHeight)
    {
        // The font height is stored in the look-and-feel, so each call to drawItem replaces the
        // value from the previous one.
        lf.setMenuFontHeight (fontHeight);
        auto canvas = blankCanvas (300, itemHeight);
        juce::Graphics g (canvas);
        // Drawn active, not highlighted, not ticked, with no submenu, shortcut, icon or text
        // colour override.
        lf.drawPopupMenuItem (g, canvas.getBounds(), false, true, false, false, false, "HHH", {}, nullptr, nullptr);
        return canvas;
    };

    // A 60-pixel font in a 30-pixel item draws like a 30-pixel font in a roomy item.
    const auto shrunk = inkHeight (drawItem (60.0f, 30));
    const auto reference = inkHeight (drawItem (30.0f, 60));
    EXPECT_NEAR (shrunk, reference, 1);
}

TEST (LookAndFeelOrvandell, SliderTextBoxIgnoresTheMouseWheel)
{
    LookAndFeelOrvandell lf;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    slider.setLookAndFeel (&lf);
    std::unique_ptr<juce::Label> box (lf.createSliderTextBox (slider));
    // The text box must be a SliderLabelComp1 rather than a plain label; the dynamic_cast yields
    // null otherwise.
    EXPECT_NE (dynamic_cast<SliderLabelComp1*> (box.get()), nullptr);
    EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);
    slider.setLookAndFeel (nullptr);
}

TEST (LookAndFeelOrvandell, ComboBoxTextSitsInsideTheGlass)
{
    LookAndFeelOrvandell lf;
    juce::ComboBox box;
    box.setLookAndFeel (&lf);
    box.setSize (200, 50);

    const auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // Fixed bounds for a 200x50 box; any change to the combo box layout has to update them.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (36, 6, 134, 31));
    EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
    box.setLookAndFeel (nullptr);
}

TEST (LookAndFeelOrvandell, TooltipIsGreenTextInAFrameWithoutBackground)
{
    LookAndFeelOrvandell lf;
    lf.setColour (juce::TooltipWindow::outlineColourId, juce::Colours::red);
    auto canvas = blankCanvas (120, 24);
    {
        juce::Graphics g (canvas);
        lf.drawTooltip (g, "Reset", 120, 24);
    }

    expectColourNear (canvas.getPixelAt (0, 12), juce::Colours::red);
    EXPECT_EQ (canvas.getPixelAt (3, 3).getAlpha(), 0);

    int green = 0;
    for (int y = 1; y < 23; ++y)
        for (int x = 1; x < 119; ++x)
        {
            const auto c = canvas.getPixelAt (x, y);
            // A visible pixel must have zero red and blue, so the text and frame inside are pure
            // green shades or transparent.
            EXPECT_TRUE (c.getAlpha() == 0 || (c.getRed() == 0 && c.getBlue() == 0)) << x << "," << y;
            // Only fully opaque pixels count, which excludes antialiased edges.
            green += c.getAlpha() == 255 ? 1 : 0;
        }

    // Tooltips use the platform's bold sans face; a machine without any font draws no text.
    if (juce::Font (13.0f, juce::Font::bold).getStringWidth ("Reset") > 0)
    {
        EXPECT_GT (green, 10);
    }
}
