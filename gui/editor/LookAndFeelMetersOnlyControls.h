#pragma once

#include "gui/kit/LookAndFeelOrvandell.h"

// The look of the meters-only view's compact controls: boxes that show only their text, over
// their whole area, and a bar slider that shows only its value. The panel's skin change writes
// the text and menu colours.
class LookAndFeelMetersOnlyControls : public LookAndFeelOrvandell
{
public:
    // The bar's text box: the mouse wheel over it must move the bar, never the label.
    class SliderLabelComp3 : public juce::Label
    {
    public:
        SliderLabelComp3()
            : juce::Label ({}, {})
        {
        }

        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    };

    LookAndFeelMetersOnlyControls();

    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
};
