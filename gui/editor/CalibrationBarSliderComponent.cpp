#include "gui/editor/CalibrationBarSliderComponent.h"

#include "engine/Processor.h"
#include "gui/editor/ReferenceLevel.h"
#include "gui/kit/widgets/ComboBox_Orvandell.h"

CalibrationBarSliderComponent::CalibrationBarSliderComponent (Processor* p)
    : processor (p)
{
    frame = std::make_unique<ComboBox_Orvandell> (juce::String());
    // Only drawn: a click on the empty box would open a menu of "(no choices)".
    frame->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*frame);

    slider = std::make_unique<juce::Slider>();
    referenceLevel::setUpSlider (*slider);
    slider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    slider->setTooltip ("click or click/drag to set the refererence level for the selected meter type ");
    slider->addListener (this);
    addAndMakeVisible (*slider);

    // Shows the processor's values at once rather than at the first tick.
    timerCallback();
    startTimer (pollIntervalMs);
}

CalibrationBarSliderComponent::~CalibrationBarSliderComponent()
{
    stopTimer();
    slider->removeListener (this);
}

void CalibrationBarSliderComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    frame->setBounds (0, 0, w, h);
    slider->setBounds (0, (int) (0.216f * (float) h), w, (int) (0.47f * (float) h));
}

void CalibrationBarSliderComponent::timerCallback()
{
    const int meterType = processor->meterType.load();
    if (meterType == meterTypeRMS)
        return;

    // A meter type the program does not know shows CalVU, but no edit is written for it.
    referenceLevel::show (
        *slider,
        referenceLevel::settingFor (*processor, meterType == meterTypeDIN ? meterTypeDIN : meterTypeVU)->value.load());
}

void CalibrationBarSliderComponent::sliderValueChanged (juce::Slider* changed)
{
    if (changed == slider.get())
        referenceLevel::write (*processor, *slider);
}
