/*
 * Checks how the settings look-and-feel draws by rendering into transparent ARGB images and
 * comparing the pixels. The comparisons are against hand-built references, fixed colours or alpha
 * limits. The helpers clear an image, draw into it, and then measure the highest alpha in a region
 * or compare two images pixel by pixel. The tests cover the combo box's rounded fill and text
 * placement, and how labels are drawn when disabled, inside a border and with their font size.
 * They also check the colours given to a slider's text box.
 */
#include "gui/kit/LookAndFeelOrvandell.h"
#include "gui/kit/LookAndFeelOrvandellSettings.h"
#include "gui/kit/SliderLabelComp1.h"

#include <gtest/gtest.h>

namespace
{
// The area is clipped to the image first, so a rectangle reaching past the edge is allowed; an
// empty area yields 0.
int maxAlpha (const juce::Image& image, juce::Rectangle<int> area)
{
    int most = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            most = juce::jmax (most, (int) image.getPixelAt (x, y).getAlpha());
    return most;
}

// Compares over a's width and height and returns false at the first pixel that differs.
bool sameImages (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// A cleared image holding one grey rounded rectangle that fills it. It is the expected drawing of
// a combo box with the given corner radius.
juce::Image roundedReference (int w, int h, float radius)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xffd3d3d3));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, radius);
    return image;
}

// Calls drawLabel straight into a cleared image of the label's size, so only what the
// look-and-feel paints is captured.
juce::Image drawLabel (LookAndFeelOrvandellSettings& lf, juce::Label& label)
{
    juce::Image image (juce::Image::ARGB, label.getWidth(), label.getHeight(), true);
    juce::Graphics g (image);
    lf.drawLabel (g, label);
    return image;
}
} // namespace

TEST (LookAndFeelOrvandellSettings, ComboBoxIsAGreyPillWithAWholePixelRadius)
{
    LookAndFeelOrvandellSettings lf;
    juce::ComboBox box;
    // A red background is set so that the check at the centre proves the fill ignores the box's
    // own colour.
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::red);

    // Odd height 21: the radius is 10, not 10.5.
    juce::Image drawn (juce::Image::ARGB, 80, 21, true);
    {
        juce::Graphics g (drawn);
        box.setSize (80, 21);
        // Arguments: width, height, button not pressed, an empty button area, then the box itself.
        lf.drawComboBox (g, 80, 21, false, 0, 0, 0, 0, box);
    }
    EXPECT_TRUE (sameImages (drawn, roundedReference (80, 21, 10.0f)));
    // A half-pixel change in radius alters the antialiased corners, so this comparison shows the
    // 10.0 match is not accidental.
    EXPECT_FALSE (sameImages (drawn, roundedReference (80, 21, 10.5f))); // the probe tells them apart
    EXPECT_EQ (drawn.getPixelAt (40, 10), juce::Colour (0xffd3d3d3));    // its own grey, not the box's colour

    // The text label covers the whole box.
    juce::Label text;
    text.setJustificationType (juce::Justification::centredRight);
    lf.positionComboBoxText (box, text);
    EXPECT_EQ (text.getBounds(), juce::Rectangle<int> (0, 0, 80, 21));
    EXPECT_EQ (text.getJustificationType(), juce::Justification::centredRight);
}

TEST (LookAndFeelOrvandellSettings, DisabledLabelHalvesTheTextButNotTheBackground)
{
    LookAndFeelOrvandellSettings lf;
    juce::Label label ({}, "MMMM");
    label.setBounds (0, 0, 120, 30);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, juce::Colours::white);

    // Text alone, on a transparent label.
    const auto enabledText = maxAlpha (drawLabel (lf, label), { 0, 0, 120, 30 });
    // Disabling should halve only the text: a full alpha of 255 drops to about 128 (within 2).
    label.setEnabled (false);
    const auto disabledText = maxAlpha (drawLabel (lf, label), { 0, 0, 120, 30 });
    EXPECT_EQ (enabledText, 255);
    EXPECT_NEAR (disabledText, 128, 2);

    // The background, far from the text and the rounded corners, is the same either way.
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0x80204060));
    const auto disabled = drawLabel (lf, label);
    label.setEnabled (true);
    const auto enabled = drawLabel (lf, label);
    EXPECT_EQ (disabled.getPixelAt (110, 15), enabled.getPixelAt (110, 15));
    EXPECT_EQ (disabled.getPixelAt (110, 15).getAlpha(), 0x80);
}

TEST (LookAndFeelOrvandellSettings, LabelTextKeepsInsideItsBorderWhileTheBackgroundFillsTheBounds)
{
    LookAndFeelOrvandellSettings lf;
    juce::Label label ({}, "MMMMMMMMMM");
    label.setBounds (0, 0, 120, 30);
    // The border sets a left inset of 40. The minimum horizontal scale of 0.1 lets ten M's squeeze
    // into the remaining 80 pixels instead of overflowing to the left.
    label.setBorderSize ({ 0, 40, 0, 0 });
    label.setMinimumHorizontalScale (0.1f);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, juce::Colours::white);

    const auto textOnly = drawLabel (lf, label);
    // Columns 0..38 of the border must stay empty, while the text region must hold near-opaque
    // ink.
    EXPECT_EQ (maxAlpha (textOnly, { 0, 0, 39, 30 }), 0);
    EXPECT_GT (maxAlpha (textOnly, { 40, 0, 80, 30 }), 200);

    // Corner radius h / 3 = 10: the corner pixel is empty, a pixel inside the border filled.
    label.setColour (juce::Label::backgroundColourId, juce::Colours::blue);
    // The text is cleared so that the next image holds the background alone.
    label.setText ({}, juce::dontSendNotification);
    const auto filled = drawLabel (lf, label);
    EXPECT_EQ (filled.getPixelAt (15, 15), juce::Colours::blue);
    EXPECT_EQ (filled.getPixelAt (0, 0).getAlpha(), 0);
    // Radius 30 / 3 = 10 with the arc centred at (10, 10). Pixel (1, 1) is about 12.7 from that
    // centre, so it is outside and transparent. Pixel (10, 1) sits where the top edge runs
    // straight, so it is filled.
    EXPECT_EQ (filled.getPixelAt (1, 1).getAlpha(), 0); // cut off by the corner of radius 10
    EXPECT_EQ (filled.getPixelAt (10, 1), juce::Colours::blue);
}

TEST (LookAndFeelOrvandellSettings, LabelFontIsTwoThirdsOfTheLabelInThePlatformSans)
{
    LookAndFeelOrvandellSettings lf;
    for (const auto height : { 20, 40 })
    {
        SCOPED_TRACE (height);
        juce::Label label ({}, "H");
        label.setBounds (0, 0, 100, height);
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        // A 5-point font is set on the label, so a match with the reference proves the
        // look-and-feel picks its own size.
        label.setFont (juce::Font (5.0f)); // the label's own font is not used
        const auto image = drawLabel (lf, label);

        // The cap height of the default sans at 0.68 h, drawn the same way.
        juce::Image reference (juce::Image::ARGB, 100, height, true);
        {
            juce::Graphics g (reference);
            g.setColour (juce::Colours::white);
            // The reference font is 0.68 of the height: 13.6 for 20 and 27.2 for 40. It is drawn
            // in the same border-reduced area with the same justification, one line and the same
            // minimum scale, so an exact match pins the size.
            g.setFont (juce::Font ((float) height * 0.68f));
            g.drawFittedText ("H", label.getBorderSize().subtractedFrom (label.getLocalBounds()),
                              label.getJustificationType(), 1, label.getMinimumHorizontalScale());
        }
        EXPECT_TRUE (sameImages (image, reference));
    }
}

TEST (LookAndFeelOrvandellSettings, SliderTextBoxTakesTheSlidersColours)
{
    LookAndFeelOrvandellSettings lf;
    struct Case
    {
        juce::Slider::SliderStyle style;
        bool transparentLabel;
    };
    // The bar styles expect a transparent label background, and the plain horizontal slider
    // expects the opaque dark grey.
    for (const auto& c : { Case { juce::Slider::LinearBar, true }, Case { juce::Slider::LinearBarVertical, true },
                           Case { juce::Slider::LinearHorizontal, false } })
    {
        SCOPED_TRACE ((int) c.style);
        juce::Slider slider;
        slider.setLookAndFeel (&lf);
        slider.setSliderStyle (c.style);
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff112233));
        std::unique_ptr<juce::Label> box (lf.createSliderTextBox (slider));
        // The look-and-feel is detached before the checks. The box is not a child of the slider,
        // so the colours found below must have been set on the box itself.
        slider.setLookAndFeel (nullptr);

        EXPECT_NE (dynamic_cast<SliderLabelComp1*> (box.get()), nullptr);
        EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);
        EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (0xff112233));
        EXPECT_EQ (box->findColour (juce::TextEditor::textColourId), juce::Colour (0xff112233));
        EXPECT_EQ (box->findColour (juce::Label::backgroundColourId),
                   c.transparentLabel ? juce::Colour (0x00000000) : juce::Colour (0xff3f3f3f));
        // The editor's background is not thinned for bars.
        EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff3f3f3f));
        // All three outline colours, including the editor's focused outline, must come out the
        // same.
        for (const int id : { (int) juce::Label::outlineColourId, (int) juce::TextEditor::outlineColourId,
                              (int) juce::TextEditor::focusedOutlineColourId })
            EXPECT_EQ (box->findColour (id), juce::Colour (0xffd28829));
        EXPECT_EQ (box->findColour (juce::TextEditor::highlightColourId), juce::Colour (0xffc7c7c7));
    }
}
