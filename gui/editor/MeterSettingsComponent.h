#pragma once

#include "gui/kit/LookAndFeelOrvandellSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Processor;

// The "Meter Settings" page: ballistics, thresholds and hold times of the three meter types.
// Its meter-type buttons switch the processor's meter type live, so the meters show what is
// being edited; the type it had when the page opened comes back when the page goes. Every other
// edit stays. The page pulls the settings back every 100 ms, so a state restored by the host
// while it is open shows at once.
class MeterSettingsComponent : public juce::Component,
                               public juce::Timer,
                               public juce::Button::Listener,
                               public juce::Slider::Listener,
                               public juce::ComboBox::Listener
{
public:
    // The children, in the order they are added (getChildComponent (index) gives each).
    enum Child : int
    {
        buttonVU,
        buttonDIN,
        buttonRMS,
        labelVuMode,
        comboVuMode,
        sliderRiseVU,
        sliderRiseDIN,
        sliderFallVU,
        sliderFallDIN,
        labelIntegration,
        labelRise,
        labelFallback,
        labelMinus24dB,
        labelOvershoot,
        sliderOvershoot,
        labelRmsWindow,
        sliderRmsWindow,
        labelRedThreshold,
        sliderRedThreshold,
        labelComfortZone,
        sliderComfortZone,
        toggleRmsAnalog,
        sliderLedPeakLevel,
        sliderLedClipLevel,
        sliderLedClipHoldTime,
        toggleLedClipHoldInf,
        sliderVuHoldTime,
        toggleVuHoldTimeInf,
        sliderReadoutHoldTime,
        toggleReadoutHoldTimeInf,
        buttonClose,
        numChildren
    };

    static constexpr int pageWidth = 450;
    static constexpr int pageHeight = 330;
    static constexpr int pollIntervalMs = 100;

    explicit MeterSettingsComponent (Processor* processorToEdit);
    ~MeterSettingsComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    // Shows the controls of the current meter type, VU mode and "inf" switches.
    void updateControlVisibility();

    juce::Component* getControl (int index) const { return children[static_cast<size_t> (index)].get(); }

private:
    juce::Slider& slider (int index) const;
    juce::Button& button (int index) const;
    juce::ComboBox& vuModeBox() const;
    void setVisibleAt (int index, bool shouldBeVisible);
    int clampedMeterType() const;
    // The setting a slider or toggle edits, or -1.
    int settingOf (const juce::Component*) const;
    void pullSwitch (int settingIndex, int toggleIndex, int sliderIndex);

    Processor* processor;
    LookAndFeelOrvandellSettings lookAndFeel;
    const juce::Colour lightGrey { 0xffd3d3d3 }, darkGrey { 0xff555555 }, orange { 0xffffa500 };
    const int savedMeterType;
    std::array<std::unique_ptr<juce::Component>, numChildren> children;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterSettingsComponent)
};
