#include "gui/editor/MetersOnlyControlsComponent.h"

MetersOnlyControlsComponent::MetersOnlyControlsComponent (Processor& p) : processor (p)
{
    referenceSlider = std::make_unique<juce::Slider> ();
    meterTypeBox = std::make_unique<juce::ComboBox> ();
    skinBox = std::make_unique<juce::ComboBox> ();
    sizeBox = std::make_unique<juce::ComboBox> ();
    displaySoloBox = std::make_unique<juce::ComboBox> ();
    displayDuoBox = std::make_unique<juce::ComboBox> ();
    setLookAndFeel (&lookAndFeel);
}

MetersOnlyControlsComponent::~MetersOnlyControlsComponent ()
{
    setLookAndFeel (nullptr);
}

std::array<juce::ComboBox*, 5> MetersOnlyControlsComponent::selectorBoxes () const noexcept
{
    return {meterTypeBox.get (), skinBox.get (), sizeBox.get (), displaySoloBox.get (), displayDuoBox.get ()};
}
