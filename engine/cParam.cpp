#include "engine/cParam.h"

#include "engine/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

namespace
{
// Floats in the order of their values, as consecutive integers (-0 and +0 are one).
std::int64_t orderedKey (float f) noexcept
{
    std::int32_t bits = 0;
    std::memcpy (&bits, &f, sizeof bits);
    return bits < 0 ? static_cast<std::int64_t> (std::numeric_limits<std::int32_t>::min()) - bits : bits;
}

float fromOrderedKey (std::int64_t key) noexcept
{
    const auto bits = static_cast<std::int32_t> (
        key < 0 ? static_cast<std::int64_t> (std::numeric_limits<std::int32_t>::min()) - key : key);
    float f = 0.0f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}
} // namespace

double cParam::normalisedForState() const noexcept
{
    return exactNormalised (value.load());
}

double cParam::exactNormalised (float plain) const noexcept
{
    const auto span = static_cast<double> (maximum) - static_cast<double> (minimum);
    if (! (span > 0.0))
        return 0.0;
    // + 0.0: a value of -0 (a default.xml may say "-0.0") is written "0.0", as it reads back.
    const auto linear = juce::jlimit (0.0, 1.0, (static_cast<double> (plain) - minimum) / span) + 0.0;
    return skew == 1.0f ? linear : std::pow (linear, 1.0 / static_cast<double> (skew));
}

void cParam::setFromState (double normalised) noexcept
{
    const auto target = std::isnan (normalised) ? 0.0 : juce::jlimit (0.0, 1.0, normalised);
    if (! (maximum > minimum))
    {
        value = minimum;
        return;
    }

    // The normalised value rises with the value, so the floats of the range are searched in
    // order, as consecutive keys.
    const auto normalisedOf = [this] (std::int64_t key) { return exactNormalised (fromOrderedKey (key)); };
    const auto low = orderedKey (minimum), high = orderedKey (maximum);
    const auto firstKeyWhere = [low, high] (auto&& isPast)
    {
        auto a = low, b = high + 1;
        while (a < b)
        {
            const auto middle = a + (b - a) / 2;
            if (isPast (middle))
                b = middle;
            else
                a = middle + 1;
        }
        return a;
    };

    // The value whose normalised value is nearest (the lower one on a tie)...
    auto key = juce::jmin (high, firstKeyWhere ([&] (std::int64_t k) { return normalisedOf (k) >= target; }));
    if (key > low && target - normalisedOf (key - 1) <= normalisedOf (key) - target)
        --key;

    // ...or, where several values share it (near zero in a range that starts far below), the one
    // of them nearest to what the normalised value works out to: so a value written from here
    // reads back as itself, and one read reads the same when written and read again.
    const auto shared = normalisedOf (key);
    const auto first = firstKeyWhere ([&] (std::int64_t k) { return normalisedOf (k) >= shared; });
    const auto last = firstKeyWhere ([&] (std::int64_t k) { return normalisedOf (k) > shared; }) - 1;
    const auto linear = skew == 1.0f ? shared : std::pow (shared, static_cast<double> (skew));
    const auto plain = static_cast<float> (minimum + (static_cast<double> (maximum) - minimum) * linear);
    // Every setting has a skew of 1; pow need not rise everywhere, so the bounds are kept in order.
    value = fromOrderedKey (juce::jlimit (first, juce::jmax (first, last), orderedKey (plain)));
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
