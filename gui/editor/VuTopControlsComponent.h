#pragma once

#include "gui/editor/LookAndFeelVUTop.h"
#include "gui/editor/SettingsDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Processor;
class TextButton_Orvandell;
class ClipPeakLED;
class MeterReadoutLabelComponent;

// The transparent layer over one meter face: the clip/peak LED, the two readouts (highest meter
// value, highest sample peak) and invisible click areas that reset the hold needle, the LED or
// the readouts. Over the first meter a click area in the top-left corner opens the meter
// settings. It talks to the engine only through the processor's fields: it raises the reset
// requests, and the LED and readouts poll the results.
class VuTopControlsComponent : public juce::Component, public juce::Button::Listener, public juce::Timer
{
public:
    static constexpr int pollIntervalMs = 100;
    static constexpr float referenceWidth = 560.0f; // the canvas the layout is given in

    VuTopControlsComponent (Processor& processor, int meterIndex);
    ~VuTopControlsComponent() override;

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

    // Skin index 0-7: colours, LED artwork and opacity, readout colours.
    void setSkin (int skinIndex);
    int getSkin() const noexcept { return skin; }

    // Readouts and their click areas follow ShowMeterValues; the hold area shows while there is
    // something to reset (ShowHoldNeedle, or the RMS meter's peak hold).
    void updateVisibility();

    // Opens the meter-settings page in its own window (meter 0's settings area). Virtual so that
    // a test can see the request without a display.
    virtual void showMeterSettingsDialog();

    Processor* processor;
    LookAndFeelVUTop lookAndFeelVUTop;
    float scale = 1.0f; // width / referenceWidth

    // Children, reached by the panel's tests and by the pictures.
    std::unique_ptr<TextButton_Orvandell> settingsButton; // meter 0 only
    std::unique_ptr<TextButton_Orvandell> clipResetButton;
    std::unique_ptr<ClipPeakLED> clipPeakLed;
    std::unique_ptr<TextButton_Orvandell> holdResetButton;
    std::unique_ptr<MeterReadoutLabelComponent> valueReadout;
    std::unique_ptr<MeterReadoutLabelComponent> peakReadout;
    std::array<std::unique_ptr<TextButton_Orvandell>, 2> readoutResetButtons;
    float cachedRedThreshold = 0.0f;

    SettingsDialog settingsDialog;

private:
    bool settingOn (int index) const;
    void setReadoutThreshold (float threshold);
    void recolourReadouts();

    int skin = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuTopControlsComponent)
};
