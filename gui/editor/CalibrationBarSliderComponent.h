#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Processor;
class ComboBox_Orvandell;

// The reference-level bar: a vertical bar slider (-24 to 0 dB) inside an empty selector box. It
// edits CalVU while the meter type is VU and CalDIN while it is DIN; the RMS meter has no
// calibration, so then it neither shows nor writes anything.
class CalibrationBarSliderComponent : public juce::Component, public juce::Timer, public juce::Slider::Listener
{
public:
    static constexpr int pollIntervalMs = 100;

    explicit CalibrationBarSliderComponent (Processor* processor);
    ~CalibrationBarSliderComponent() override;

    void resized() override;
    void timerCallback() override;
    void sliderValueChanged (juce::Slider*) override;

    Processor* processor;
    std::unique_ptr<juce::Slider> slider;
    std::unique_ptr<ComboBox_Orvandell> frame;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CalibrationBarSliderComponent)
};
