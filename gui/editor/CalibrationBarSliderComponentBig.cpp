#include "gui/editor/CalibrationBarSliderComponentBig.h"

CalibrationBarSliderComponentBig::CalibrationBarSliderComponentBig (Processor* processor)
{
    title = std::make_unique<juce::Label> (juce::String (), "CAL");
    title->setJustificationType (juce::Justification::centredTop);
    title->setEditable (false, false, false);
    addAndMakeVisible (*title);

    bar = std::make_unique<CalibrationBarSliderComponent> (processor);
    addAndMakeVisible (*bar);
}

void CalibrationBarSliderComponentBig::resized ()
{
    const float titleScale = (float)getHeight () / 94.0f;
    title->setBounds (0, 0, getWidth (), (int)(38.0f * titleScale));
    const int barHeight = (int)(0.563636364f * (float)getWidth ());
    bar->setBounds (0, getHeight () - barHeight, getWidth (), barHeight);
}
