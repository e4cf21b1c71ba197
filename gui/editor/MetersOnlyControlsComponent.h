#pragma once

#include "gui/editor/LookAndFeelMetersOnlyControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Processor;
class ComboBox_Int;

// The thin strip of compact controls under the meters in the meters-only view: meter type, the
// channel display of the current view, skin and size, and a bar for the reference level of the
// current meter type (none for RMS). The main panel places it, shows it and gives it the skin's
// text colours.
class MetersOnlyControlsComponent : public juce::Component,
                                    public juce::Slider::Listener,
                                    public juce::ComboBox::Listener,
                                    public juce::Timer
{
public:
    static constexpr int pollIntervalMs = 100;

    explicit MetersOnlyControlsComponent (Processor& processor);
    ~MetersOnlyControlsComponent() override;

    void resized() override;
    void timerCallback() override;
    void sliderValueChanged (juce::Slider*) override;
    // The boxes write their integers themselves; the panels pick a change up on their timers.
    void comboBoxChanged (juce::ComboBox*) override {}

    // The selector boxes in the order meter type, skin, size, single-view and dual-view display.
    std::array<juce::ComboBox*, 5> selectorBoxes() const noexcept;

    Processor& processor;
    LookAndFeelMetersOnlyControls lookAndFeel;
    std::unique_ptr<juce::Slider> referenceSlider;
    std::unique_ptr<ComboBox_Int> meterTypeBox, skinBox, sizeBox, displaySoloBox, displayDuoBox;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetersOnlyControlsComponent)
};
