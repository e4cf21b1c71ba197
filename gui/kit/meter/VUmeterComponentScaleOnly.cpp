/*
 * Keeps the two colour layers of a meter scale stacked at the unit's size and feeds them their
 * settings. The accent layer is added first, so it lies below the main layer. Each layer shows
 * only its own colour. Each layer gets a drop shadow that setLayerShadows tints and sizes from
 * sizeFactor. A 100 ms timer copies the meter type and the owner's RMS fields into both layers and
 * repaints them only when a value differs.
 */
#include "gui/kit/meter/VUmeterComponentScaleOnly.h"

#include <cmath>

namespace
{
constexpr int referenceWidth = 534, referenceHeight = 286;
constexpr int timerMs = 100;
// Both shadows start fully transparent until setLayerShadows is called.
const juce::DropShadow initialShadow { juce::Colours::transparentBlack, 2, { 2, 5 } };
constexpr float glowRadius = 5.0f, glowLift = -2.0f;
} // namespace

VUmeterComponentScaleOnly::VUmeterComponentScaleOnly (const RelaxedAtomic<int32_t>* meterTypeSource)
    : meterType (meterTypeSource)
{
    setBufferedToImage (true);

    accentLayer = makeMeterScales (meterType);
    mainLayer = makeMeterScales (meterType);
    addAndMakeVisible (*accentLayer);
    addAndMakeVisible (*mainLayer);
    // Each layer hides the other's colour, so together they print the scale once.
    mainLayer->hideAccentLayer = true;
    accentLayer->hideMainLayer = true;

    mainShadow = std::make_unique<juce::DropShadowEffect>();
    mainShadow->setShadowProperties (initialShadow);
    mainLayer->setComponentEffect (mainShadow.get());
    accentShadow = std::make_unique<juce::DropShadowEffect>();
    accentShadow->setShadowProperties (initialShadow);
    accentLayer->setComponentEffect (accentShadow.get());

    setSize (referenceWidth, referenceHeight);
    startTimer (timerMs);
}

VUmeterComponentScaleOnly::~VUmeterComponentScaleOnly()
{
    // The effects die with this object, the layers only after them.
    mainLayer->setComponentEffect (nullptr);
    accentLayer->setComponentEffect (nullptr);
}

void VUmeterComponentScaleOnly::resized()
{
    // Both layers cover the reference canvas scaled by sizeFactor; for example, a factor of 0.5
    // gives 267 by 143 pixels.
    const auto w = (int) ((float) referenceWidth * sizeFactor), h = (int) ((float) referenceHeight * sizeFactor);
    accentLayer->setBounds (0, 0, w, h);
    mainLayer->setBounds (0, 0, w, h);
}

void VUmeterComponentScaleOnly::timerCallback()
{
    // Without a source the layers show the VU scale (type 0).
    const auto type = meterType != nullptr ? (int) meterType->load() : 0;
    MeterScales* layers[] = { accentLayer.get(), mainLayer.get() };

    // Sets a field through a member pointer in both layers. It skips the write and the repaint
    // when both already hold the value.
    const auto forward = [&layers] (int MeterScales::*field, int value)
    {
        if (layers[0]->*field == value && layers[1]->*field == value)
            return;
        for (auto* layer : layers)
        {
            layer->*field = value;
            layer->repaint();
        }
    };
    forward (&MeterScales::meterType, type);
    forward (&MeterScales::redThreshold, redThreshold);
    forward (&MeterScales::comfortZone, comfortZone);

    // setRmsOffset is used instead of a plain write because it also moves the RMS numbers and
    // repaints.
    if (layers[0]->rmsCompensation != rmsCompensation || layers[1]->rmsCompensation != rmsCompensation)
        for (auto* layer : layers)
            layer->setRmsOffset (rmsCompensation);
}

void VUmeterComponentScaleOnly::setLayerShadows (bool glow, float intensity)
{
    if (! glow)
        intensity = 0.0f;
    // Intensity is clamped to 0..1 and scaled to a byte; for example, 0.4 gives alpha 102.
    const auto alpha = intensity <= 0.0f   ? (juce::uint8) 0
                       : intensity >= 1.0f ? (juce::uint8) 255
                                           : (juce::uint8) juce::roundToInt (intensity * 255.0f);
    // The blur and lift follow the unit's size; at a sizeFactor of 0.5 the radius truncates from
    // 2.5 to 2 and the offset is (0, -1).
    const auto radius = (int) (sizeFactor * glowRadius);
    const juce::Point<int> offset (0, (int) (sizeFactor * glowLift));

    const auto& lf = getLookAndFeel();
    mainShadow->setShadowProperties ({ lf.findColour (juce::Label::textColourId).withAlpha (alpha), radius, offset });
    accentShadow->setShadowProperties (
        { lf.findColour (juce::Label::textWhenEditingColourId).withAlpha (alpha), radius, offset });

    // A fully transparent shadow adds nothing to the picture but costs a blur per layer on every
    // re-render: it stays out until it can be seen.
    mainLayer->setComponentEffect (alpha > 0 ? mainShadow.get() : nullptr);
    accentLayer->setComponentEffect (alpha > 0 ? accentShadow.get() : nullptr);
}
