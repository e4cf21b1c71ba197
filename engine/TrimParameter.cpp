/*
 * Keeps a host trim as a dB value in a relaxed atomic and converts it to and from the host's 0..1
 * form through its NormalisableRange. operator= goes through setValueNotifyingHost, which in JUCE
 * calls setValue, so a value set from either side is stored through convertFrom0to1 and lands on
 * the range's grid.
 */
#include "engine/TrimParameter.h"

#include "engine/NumberText.h"

#include <cmath>

TrimParameter::TrimParameter (const juce::String& id, juce::NormalisableRange<float> r, float defaultValue)
    : juce::RangedAudioParameter (juce::ParameterID { id, 0 }, id),
      range (std::move (r)),
      defaultDb (defaultValue),
      value (defaultValue)
{
}

TrimParameter& TrimParameter::operator= (float db)
{
    if (get() != db)
        setValueNotifyingHost (convertTo0to1 (db));
    return *this;
}

float TrimParameter::getValue() const
{
    return convertTo0to1 (get());
}

void TrimParameter::setValue (float normalised)
{
    // convertFrom0to1 limits to 0..1 but would pass NaN on to the audio and the state.
    value = std::isnan (normalised) ? convertFrom0to1 (convertTo0to1 (0.0f)) : convertFrom0to1 (normalised);
}

float TrimParameter::getDefaultValue() const
{
    return convertTo0to1 (defaultDb);
}

int TrimParameter::getNumSteps() const
{
    return juce::AudioProcessorParameter::getNumSteps();
}

juce::String TrimParameter::trimText (float valueDb, int maximumLength)
{
    auto text = NumberText::fixed (valueDb, 1);
    // A limit of 0 or less leaves the number whole; with a limit of 3, -12.5 becomes "-12" before
    // the unit is added.
    if (maximumLength > 0)
        text = text.substring (0, maximumLength);
    return text + " dB";
}

juce::String TrimParameter::getText (float normalised, int maximumLength) const
{
    return trimText (convertFrom0to1 (normalised), maximumLength);
}

float TrimParameter::getValueForText (const juce::String& text) const
{
    // Typed text outside the range is clamped in dB first, so it reaches the host as the nearer
    // end of the range.
    const auto db = juce::jlimit ((double) range.start, (double) range.end, NumberText::readTyped (text));
    return convertTo0to1 ((float) db);
}
