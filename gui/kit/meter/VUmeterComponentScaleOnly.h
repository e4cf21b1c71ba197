#pragma once

#include "engine/RelaxedAtomic.h"
#include "gui/kit/meter/MeterScales.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

// The scale of a meter unit in two stacked layers, the accent layer below and the main layer on
// top, each with a drop shadow of its own colour. Buffered to an image, so the layers and their
// shadows are rendered only when something in them changed, never at the needle rate. Its own
// 100 ms timer carries the meter type and the RMS scale settings to both layers.
class VUmeterComponentScaleOnly : public juce::Component, public juce::Timer
{
public:
    explicit VUmeterComponentScaleOnly (const RelaxedAtomic<int32_t>* meterTypeSource);
    ~VUmeterComponentScaleOnly() override;

    void resized() override;
    void timerCallback() override;

    // Skin 3 glows in the two scale colours; with glow off (or intensity 0) the shadows are
    // fully transparent.
    void setLayerShadows (bool glow, float intensity);

    const RelaxedAtomic<int32_t>* meterType;
    int redThreshold = 0;
    int comfortZone = 12;
    int rmsCompensation = 0;
    std::unique_ptr<MeterScales> accentLayer;
    std::unique_ptr<MeterScales> mainLayer;
    std::unique_ptr<juce::DropShadowEffect> accentShadow;
    std::unique_ptr<juce::DropShadowEffect> mainShadow;
    float sizeFactor = 1.0f; // unit width / 594, set by the unit

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUmeterComponentScaleOnly)
};
