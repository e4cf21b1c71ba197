#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The plain, flat style of the meter-settings page: dark value boxes with an orange outline,
// light grey pill-shaped combo boxes and rounded labels in the platform's default typeface.
// Deliberately not a LookAndFeelOrvandell: the page stays legible whatever skin is chosen.
class LookAndFeelOrvandellSettings : public juce::LookAndFeel_V3
{
public:
    LookAndFeelOrvandellSettings();

    // ComboBox
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // Label
    void drawLabel (juce::Graphics&, juce::Label&) override;

    // Slider
    juce::Label* createSliderTextBox (juce::Slider&) override;

    float labelHeightFactor = 0.68f; // label font height, as a fraction of the label height

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelOrvandellSettings)
};
