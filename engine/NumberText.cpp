#include "engine/NumberText.h"

#include <cmath>

namespace NumberText
{
double readTyped (const juce::String& text)
{
    const auto v = text.replaceCharacter (',', '.').getDoubleValue();
    return std::isnan (v) ? 0.0 : v;
}

juce::String fixed (double value, int decimals)
{
    if (decimals <= 0)
        return juce::String (juce::roundToInt (value));
    auto text = juce::String (value, decimals);
    if (text.startsWithChar ('-') && text.substring (1).containsOnly ("0."))
        return text.substring (1);
    return text;
}
} // namespace NumberText
