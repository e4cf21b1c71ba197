/*
 * Stacks a "CAL" title label above the reference-level bar. The bar fills the whole component
 * while the title is empty; otherwise the two are laid out from the component's height and width.
 */
#include "gui/editor/CalibrationBarSliderComponentBig.h"

#include "gui/kit/widgets/Label_Orvandell.h"

CalibrationBarSliderComponentBig::CalibrationBarSliderComponentBig (Processor* p)
    : processor (p)
{
    title = std::make_unique<Label_Orvandell> ("CAL", juce::String());
    title->setEditable (false, false, false);
    title->setJustificationType (juce::Justification::centredTop);
    addAndMakeVisible (*title);

    bar = std::make_unique<CalibrationBarSliderComponent> (processor);
    addAndMakeVisible (*bar);
}

CalibrationBarSliderComponentBig::~CalibrationBarSliderComponentBig() = default;

void CalibrationBarSliderComponentBig::resized()
{
    const int w = getWidth(), h = getHeight();
    if (title->getText().isEmpty())
    {
        bar->setBounds (0, 0, w, h);
        return;
    }

    // The title is 38 of 94 reference units tall, e.g. h 188 gives a title 76 high. The bar's
    // height is 0.5636 of the width, e.g. w 110 gives 62, and it sits flush with the bottom.
    titleScale = (float) h / 94.0f;
    title->setBounds (0, 0, w, (int) (38.0f * titleScale));
    const int barHeight = (int) (0.563636364f * (float) w);
    bar->setBounds (0, h - barHeight, w, barHeight);
}
