#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Processor;

// Stand-in for the compact controls of the meters-only view. It has the members the main panel
// recolours on a skin change (the five selector boxes, the reference slider and its own
// look-and-feel), none of them bound or shown yet.
class MetersOnlyControlsComponent : public juce::Component
{
public:
    explicit MetersOnlyControlsComponent (Processor& processor);
    ~MetersOnlyControlsComponent () override;

    // The selector boxes in the order meter type, skin, size, single-view and dual-view display.
    std::array<juce::ComboBox*, 5> selectorBoxes () const noexcept;

    Processor& processor;
    juce::LookAndFeel_V4 lookAndFeel;
    std::unique_ptr<juce::Slider> referenceSlider;
    std::unique_ptr<juce::ComboBox> meterTypeBox, skinBox, sizeBox, displaySoloBox, displayDuoBox;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetersOnlyControlsComponent)
};
