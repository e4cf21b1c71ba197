#include "gui/editor/ReferenceLevel.h"

#include "engine/NumberText.h"
#include "engine/Processor.h"

namespace referenceLevel
{
cParam* settingFor (Processor& processor, int meterType)
{
    if (meterType == meterTypeVU)
        return processor.settingParams[(size_t) Setting::CalVU].get();
    if (meterType == meterTypeDIN)
        return processor.settingParams[(size_t) Setting::CalDIN].get();
    return nullptr;
}

void setUpSlider (juce::Slider& slider)
{
    slider.setSliderStyle (juce::Slider::LinearBarVertical);
    slider.setRange (-24.0, 0.0, 0.1);
    // A typed "inf" or "1e9" ends at a bound and "nan" reads as 0, as in the knobs' value boxes
    // (JUCE's own reading stops before an exponent and reads either as no number).
    slider.valueFromTextFunction = [] (const juce::String& text) { return NumberText::readTyped (text); };
    slider.textFromValueFunction = [] (double v) { return NumberText::fixed (v, 1); };
    slider.setVelocityBasedMode (true);
    slider.setVelocityModeParameters (
        1.0, 1, 0.05, false,
        juce::ModifierKeys::Flags (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
}

void show (juce::Slider& slider, float value)
{
    // Compared in single precision, as the setting holds it: the slider keeps the value snapped
    // to its 0.1 steps, so a double comparison would call again on every tick (to no effect).
    if ((float) slider.getValue() != value)
        slider.setValue (value, juce::dontSendNotification);
}

void write (Processor& processor, const juce::Slider& slider)
{
    if (auto* setting = settingFor (processor, processor.meterType.load()))
        setting->setPlainValue ((float) slider.getValue());
}
} // namespace referenceLevel
