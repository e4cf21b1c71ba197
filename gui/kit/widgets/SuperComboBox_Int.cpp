/*
 * Lays out a title and a ComboBox_Int, with the box held at the glass artwork's aspect. With the
 * title above, the box sits at the bottom at full width. Otherwise the title sits left of a
 * full-height box, and the box moves to the left edge when the title is hidden.
 */
#include "gui/kit/widgets/SuperComboBox_Int.h"

namespace
{
constexpr int glassWidth = 110, glassHeight = 62; // the glass artwork stretched over the box
} // namespace

SuperComboBox_Int::SuperComboBox_Int (IndexSource target, bool onRight)
    : comboBox (target),
      titleOnRight (onRight),
      titleLabel ({}, {})
{
    setBufferedToImage (true);
    addAndMakeVisible (titleLabel);
    titleLabel.setEditable (false, false, false);
    titleLabel.setJustificationType (titleOnRight ? juce::Justification::centredRight
                                                  : juce::Justification::centredTop);
    addAndMakeVisible (comboBox);
    comboBox.setJustificationType (juce::Justification::centred);
    setSize (defaultWidth, defaultHeight);
}

void SuperComboBox_Int::setLabelText (const juce::String& text)
{
    titleLabel.setText (text, juce::dontSendNotification);
}

void SuperComboBox_Int::resized()
{
    const auto W = getWidth(), H = getHeight();
    if (! titleOnRight)
    {
        // At the default 102 x 75, the title is (int) (38 * 75 / 94) = 30 px. The box is 102 * 62
        // / 110 = 57 px high and starts at y = 18.
        const auto s = (double) H / 94.0;
        titleLabel.setBounds (0, 0, W, (int) (38.0 * s));
        const auto e = W * glassHeight / glassWidth;
        comboBox.setBounds (0, H - e, W, e);
        return;
    }

    const auto s = (double) H / 62.0;
    // The width comes from the height in integer maths, so a 62 px height gives a 110 px box.
    const auto e = H * glassWidth / glassHeight;
    if (titleVisible)
    {
        titleLabel.setBounds (0, (int) (0.19 * H), W - e, (int) (0.6 * H));
        // The box sits 3 px (scaled) in from the right edge. The title takes the remaining width,
        // from 19 % of the height downward.
        comboBox.setBounds (W - e - (int) (3.0 * s), 0, e, H);
    }
    else
    {
        comboBox.setBounds (0, 0, e, H);
    }
}
