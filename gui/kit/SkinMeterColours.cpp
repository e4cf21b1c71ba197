/*
 * Defines the two meter colour tables, one entry per skin index 0-7, so entry n must stay in step
 * with LookAndFeelSkin n.
 */
#include "gui/kit/SkinMeterColours.h"

const std::array<juce::Colour, 8> skinInkColours {
    juce::Colour (0xff3a3a34), juce::Colour (0xff2c2c2c), juce::Colour (0xffc4aa5b), juce::Colour (0xff1a96e3),
    juce::Colour (0xffe8e3cf), juce::Colour (0xff212e2e), juce::Colour (0xff212e2e), juce::Colour (0xff212e2e),
};

const std::array<juce::Colour, 8> skinRedColours {
    juce::Colour (0xffe62f25), juce::Colour (0xffbf001d), juce::Colour (0xffaf3a00), juce::Colour (0xffed2306),
    juce::Colour (0xfff52900), juce::Colour (0xfff60000), juce::Colour (0xfff60000), juce::Colour (0xfff60000),
};
