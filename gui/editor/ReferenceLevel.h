#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Processor;
class cParam;

// What the two reference-level bars (the panel's "CAL" bar and the meters-only one) share.
namespace referenceLevel
{
// CalVU for the VU meter, CalDIN for the DIN meter, none for any other meter type.
cParam* settingFor (Processor& processor, int meterType);

// A vertical bar, -24 to 0 dB in steps of 0.1, dragged by velocity.
void setUpSlider (juce::Slider& slider);

// Shows a setting's value on the bar without telling the bar's listeners. A notification would
// write the value back one loop turn later, into whatever setting the meter type names by then.
void show (juce::Slider& slider, float value);

// A user's edit of the bar: written into the setting of the current meter type, if it has one.
void write (Processor& processor, const juce::Slider& slider);
} // namespace referenceLevel
