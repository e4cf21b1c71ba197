#pragma once

#include "engine/ParamInfo.h"
#include "engine/RelaxedAtomic.h"

#include <juce_audio_processors/juce_audio_processors.h>

// One internal meter setting. It is never added to the processor, so no host sees it; the
// GUI and the state reader write it through setPlainValue, everyone reads `value` directly.
class cParam : public juce::AudioProcessorParameter
{
public:
    cParam() = default;

    // A switch: a choice of "Off" and "On".
    void initBool (bool initialValue, const juce::String& newName);
    void initChoice (int index, const juce::String& newName, const juce::StringArray& newChoices);
    void initFloat (float initialValue, const juce::String& newName, float newMinimum, float newMaximum,
                    int newDecimals, const juce::String& unit, float newSkew);

    // Clamps into the range by way of the normalised form.
    void setPlainValue (float plain);

    float toNormalised (float plain) const noexcept;
    float toPlain (float normalised) const noexcept;

    bool isOn() const noexcept { return value.load() > 0.5f; }

    // The host state carries a setting as its normalised value worked out in double precision, and
    // reads one back as the value in the range whose normalised value is nearest to it: what was
    // written reads back as written, and a state read and written again is the same document.
    // (The float of getValue and setValue loses the value by a step now and then.)
    double normalisedForState() const noexcept;
    void setFromState (double normalised) noexcept;
    double exactNormalised (float plain) const noexcept;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    float defaultValue = 0.0f;
    RelaxedAtomic<float> value { 0.0f };
    juce::String name;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float skew = 1.0f;
    int32_t decimals = 1;
    int32_t numSteps = 0x7fffffff;
    int32_t kind = paramKindNumber;
    juce::String label;
    juce::StringArray choices { juce::String() };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (cParam)
};
