#pragma once

#include "engine/RelaxedAtomic.h"
#include "engine/cParam.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The clip/peak lamp of a meter: yellow above LEDpeakLevel, an orange glow that grows linearly
// in dB from LEDpeakLevel to LEDclipLevel, red while the engine holds the clip state. Four
// stacked images whose artwork the owner sets per skin; polled every 62 ms.
class ClipPeakLED : public juce::Component, public juce::Timer
{
public:
    static constexpr int pollIntervalMs = 62;

    ClipPeakLED (const RelaxedAtomic<double>* levelSource, const cParam* peakLevelParam, const cParam* clipLevelParam,
                 const RelaxedAtomic<bool>* clipSource);
    ~ClipPeakLED() override;

    void resized() override;
    void timerCallback() override;

    // The glow's opacity for a level in dB between the two thresholds (dB), 0 to 1. Equal
    // thresholds switch it fully on above the common level; reversed ones run the ramp backwards.
    static float glowOpacity (float levelDb, float peakDb, float clipDb) noexcept;

    const RelaxedAtomic<double>* levelSource;
    const cParam* peakLevelParam;
    const cParam* clipLevelParam;
    const RelaxedAtomic<bool>* clipSource;

    // Bottom to top: LED colours 0 off, 1 yellow, 2 orange, 3 red of the skin's set.
    juce::ImageComponent offLayer, peakLayer, glowLayer, clipLayer;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipPeakLED)
};
