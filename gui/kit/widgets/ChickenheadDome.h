#pragma once

#include "gui/kit/widgets/OverlayTexture.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The shaded dome that one vector skin shows under its chickenhead knob. Colour: the
// look-and-feel's Slider::rotarySliderOutlineColourId.
class ChickenheadDome : public juce::Component
{
public:
    ChickenheadDome();

    void paint (juce::Graphics&) override;

private:
    OverlayTexture overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChickenheadDome)
};
