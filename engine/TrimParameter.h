#pragma once

#include "engine/RelaxedAtomic.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A trim as the host sees it: a value in dB on its range's grid. It shows and reads text as the
// trim boxes do, and stores a host's NaN as 0 dB (JUCE's float parameter would keep it).
class TrimParameter final : public juce::RangedAudioParameter
{
public:
    TrimParameter (const juce::String& id, juce::NormalisableRange<float> range, float defaultDb);

    // The value in dB.
    float get() const noexcept { return value.load(); }

    // Sets the value in dB and tells the host, unless it holds exactly that value already (as
    // JUCE's float parameter did: a value off the grid is told again, and lands on the grid).
    TrimParameter& operator= (float db);

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    // A trim's text: one decimal, cut to the host's length limit, then " dB" (so it may exceed
    // the limit).
    static juce::String trimText (float valueDb, int maximumLength);

private:
    float getValue() const override;
    void setValue (float normalised) override;
    float getDefaultValue() const override;
    // No step count: hosts have always seen the trims as continuous.
    int getNumSteps() const override;
    juce::String getText (float normalised, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

    const juce::NormalisableRange<float> range;
    const float defaultDb;
    RelaxedAtomic<float> value;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrimParameter)
};
