#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Processor;

// The main panel's backdrop: the plates, the frames around the meter windows, the marker dots
// beside the trim knobs and the names. The image skins (0-3) draw stored panel artwork, the
// vector skins (4-7) paths and gradients in their look-and-feel's colours. The meter windows stay
// transparent: the meters lie beneath the panel.
class Background : public juce::Component
{
public:
    // scale points at the editor's scale factor, read at every paint.
    Background (Processor& processor, const float* scale);

    void paint (juce::Graphics& g) override;

private:
    Processor& processor;
    const float* scale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Background)
};
