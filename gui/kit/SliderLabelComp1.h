#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The text box of sliders: the mouse wheel over it must move the slider, never the label.
class SliderLabelComp1 : public juce::Label
{
public:
    SliderLabelComp1()
        : juce::Label ({}, {})
    {
    }

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    // A centred decimal box in the slider's text-box colours; bars get a transparent label. The
    // text editor's background is left to the caller.
    static SliderLabelComp1* createFor (juce::Slider&);
};
