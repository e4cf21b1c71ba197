#include "engine/cParam.h"

#include "engine/NumberText.h"

#include <cmath>

namespace
{
// NaN becomes the lower end: a hostile document must not leave a setting outside its range.
float clampUnit (float n) noexcept
{
    if (! (n >= 0.0f))
        return 0.0f;
    return n > 1.0f ? 1.0f : n;
}
} // namespace

void cParam::initBool (bool initialValue, const juce::String& newName)
{
    kind = paramKindSwitch;
    initChoice (initialValue ? 1 : 0, newName, { "Off", "On" });
}

void cParam::initChoice (int index, const juce::String& newName, const juce::StringArray& newChoices)
{
    kind = paramKindChoice;
    name = newName;
    choices = newChoices;
    value = static_cast<float> (index);
    minimum = 0.0f;
    maximum = static_cast<float> (choices.size() - 1);
    skew = 1.0f;
    const auto clampedIndex = juce::jlimit (0, juce::jmax (0, choices.size() - 1), index);
    defaultValue = maximum > 0.0f ? clampUnit (static_cast<float> (clampedIndex) / maximum) : 0.0f;
    decimals = 0;
    numSteps = choices.size();
    label = {};
}

void cParam::initFloat (float initialValue, const juce::String& newName, float newMinimum, float newMaximum,
                        int newDecimals, const juce::String& unit, float newSkew)
{
    kind = paramKindNumber;
    name = newName;
    minimum = newMinimum;
    maximum = newMaximum;
    skew = newSkew;
    decimals = newDecimals;
    label = unit;
    numSteps = 0x7fffffff;
    defaultValue = toNormalised (juce::jlimit (minimum, maximum, initialValue));
    value = initialValue;
}

float cParam::toNormalised (float plain) const noexcept
{
    const auto span = maximum - minimum;
    if (! (span > 0.0f))
        return 0.0f;
    const auto linear = clampUnit ((plain - minimum) / span);
    return skew == 1.0f ? linear : clampUnit (std::pow (linear, 1.0f / skew));
}

float cParam::toPlain (float normalised) const noexcept
{
    const auto n = clampUnit (normalised);
    return minimum + (maximum - minimum) * (skew == 1.0f ? n : std::pow (n, skew));
}

void cParam::setPlainValue (float plain)
{
    setValue (toNormalised (plain));
}

float cParam::getValue() const
{
    return toNormalised (value);
}

void cParam::setValue (float newValue)
{
    value = toPlain (newValue);
}

float cParam::getDefaultValue() const
{
    return defaultValue;
}

juce::String cParam::getName (int) const
{
    return name;
}

juce::String cParam::getLabel() const
{
    return label;
}

int cParam::getNumSteps() const
{
    return numSteps;
}

juce::String cParam::getText (float normalisedValue, int) const
{
    if (kind == paramKindChoice)
    {
        // Nearest index, ties to even; the normalised value is deliberately not clamped.
        const auto index = std::nearbyint (static_cast<float> (numSteps - 1) * normalisedValue);
        if (index >= 0.0f && index < static_cast<float> (choices.size()))
            return choices[static_cast<int> (index)];
        return {};
    }

    const auto plain = toPlain (normalisedValue);
    if (decimals == 0)
        return juce::String (static_cast<long long> (std::nearbyint (plain)));
    return NumberText::fixed (plain, decimals);
}

float cParam::getValueForText (const juce::String& text) const
{
    return toNormalised (static_cast<float> (NumberText::readTyped (text)));
}
