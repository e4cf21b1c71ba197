/*
 * Polls a meter value on a timer and shows it in dB in a shaded label, switching the text colour
 * at a threshold. The value and meter type come from atomics written elsewhere and are only read
 * here. The constructor starts the timer and the destructor stops it.
 */
#include "gui/kit/widgets/MeterReadoutLabelComponent.h"

#include "engine/NumberText.h"

#include <cmath>

namespace
{
// 20 log10 of 1e-8 is -160, so this also floors tiny values. Zero never reaches log10.
constexpr double floorDb = -160.0;
constexpr double lowestShownDb = -120.0;
constexpr juce::uint32 labelShade = 0x25000000;
constexpr int meterTypeRms = 2;
} // namespace

MeterReadoutLabelComponent::MeterReadoutLabelComponent (const RelaxedAtomic<double>* value,
                                                        const RelaxedAtomic<int32_t>* meterType, bool isPeak)
    : valueSource (value),
      meterTypeSource (meterType),
      isPeakReadout (isPeak)
{
    setBufferedToImage (true);
    addAndMakeVisible (label);
    label.setColour (juce::Label::backgroundColourId, juce::Colour (labelShade));
    startTimer (pollIntervalMs);
}

MeterReadoutLabelComponent::~MeterReadoutLabelComponent()
{
    stopTimer();
}

void MeterReadoutLabelComponent::resized()
{
    label.setBounds (getLocalBounds());
}

void MeterReadoutLabelComponent::timerCallback()
{
    const auto v = valueSource->load();
    // Skips the text and colour work when neither the value nor the threshold moved since the last
    // tick.
    if (v == lastValue && alertThreshold == lastThreshold)
        return;

    const auto type = meterTypeSource->load();
    // Only value readouts of non-RMS meters get the offset. For example, v = 1.0 gives 0 dB and is
    // shown as about 3.9 on such a meter.
    const auto offset = (! isPeakReadout && type != meterTypeRms) ? sinePeakOffsetDb : 0.0;
    auto db = v > 0.0 ? juce::jmax (20.0 * std::log10 (v), floorDb) : floorDb;
    db += offset;
    // Non-RMS meters switch to the alert colour above 0 dB whatever alertThreshold holds.
    const auto threshold = type == meterTypeRms ? alertThreshold : 0.0;

    label.setText (db < lowestShownDb ? juce::String ("-inf") : NumberText::fixed (db, 1), juce::dontSendNotification);

    const auto colour = db > threshold ? alertColour : normalColour;
    // Setting the colour only on a change spares the buffered label a repaint.
    if (label.findColour (juce::Label::textColourId) != colour)
        label.setColour (juce::Label::textColourId, colour);

    lastValue = valueSource->load();
    lastThreshold = alertThreshold;
}
