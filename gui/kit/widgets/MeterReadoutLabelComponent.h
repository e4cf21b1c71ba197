#pragma once

#include "engine/RelaxedAtomic.h"
#include "gui/kit/widgets/Label_Orvandell.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One number under a meter face: the highest meter value (value readout) or sample peak (peak
// readout) since the last reset, in dB with one decimal, "-inf" below -120 dB, in the alert
// colour above the red threshold (0 dB, or alertThreshold for the RMS meter). Polled every
// 100 ms; the text and colour are rewritten only when the value or the threshold changed.
class MeterReadoutLabelComponent : public juce::Component, public juce::Timer
{
public:
    static constexpr int pollIntervalMs = 100;
    // 20 log10 (pi / 2): a sine's peak over its rectified mean, added to VU and DIN values.
    static constexpr double sinePeakOffsetDb = 3.9225;

    MeterReadoutLabelComponent (const RelaxedAtomic<double>* valueSource, const RelaxedAtomic<int32_t>* meterTypeSource,
                                bool isPeakReadout);
    ~MeterReadoutLabelComponent() override;

    void resized() override;
    void timerCallback() override;

    const RelaxedAtomic<double>* valueSource;
    const RelaxedAtomic<int32_t>* meterTypeSource;
    Label_Orvandell label { "-inf", {} };
    bool isPeakReadout;
    double lastValue = 0.0;
    double alertThreshold = 0.0; // dB; the RMS meter's red threshold, written by the owner
    double lastThreshold = 0.0;
    juce::Colour normalColour { 0xff000000 };
    juce::Colour alertColour { 0xffff0000 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterReadoutLabelComponent)
};
