#pragma once

#include "engine/RelaxedAtomic.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

// The printed scale of one meter face for the current meter type, in one of two colour layers:
// the main colour, or the accent colour (the red zone and everything at or above it). A meter
// unit stacks two of them, one per layer, so that each layer can get a shadow of its own colour.
// Everything is drawn on a reference canvas multiplied by `scale`; the colours are looked up in
// the look-and-feel at every paint (Label::textColourId main, Label::textWhenEditingColourId accent).
class MeterScales : public juce::Component
{
public:
    explicit MeterScales (int initialMeterType);

    void paint (juce::Graphics&) override;
    void resized() override {}

    // Stores the RMS compensation and, for 0..4, the reference that positions the RMS numbers;
    // repaints.
    void setRmsOffset (int index);

    void paintVuScaleA (juce::Graphics&);
    void paintVuScaleB (juce::Graphics&);
    void paintPpmScaleA (juce::Graphics&);
    void paintPpmScaleB (juce::Graphics&);
    void paintRmsScaleA (juce::Graphics&);
    void paintRmsScaleB (juce::Graphics&);

    // The owner writes these directly and repaints.
    bool hideMainLayer = false;
    bool hideAccentLayer = false;
    juce::Colour mainColour { 0xff000000 };
    juce::Colour accentColour { 0xffff0000 };
    juce::Font scaleFont;
    int meterType = 0; // 0 VU, 1 DIN PPM, 2 RMS; anything else paints nothing
    int redThreshold = 0;
    int comfortZone = 12;
    int scaleReference = 2;
    int rmsCompensation = 0;
    float tickStrokeFactor = 1.0f;
    float scale = 0.661f; // pixels per reference unit

private:
    // A centred text in a box of the reference canvas (the box is truncated to whole pixels).
    void drawText (juce::Graphics&, const juce::String& text, float x, float y, float w, float h, float fontHeight);
    void paintRmsLayer (juce::Graphics&, bool accent);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterScales)
};

// A scale for the meter type behind the pointer, read once (VU when there is none).
std::unique_ptr<MeterScales> makeMeterScales (const RelaxedAtomic<int32_t>* meterType);
