#include "engine/NumberText.h"

#include <cmath>

namespace NumberText
{
namespace
{
// JUCE's reader adds up the exponent in an int, which overflows from ten digits on. No double
// needs more than three (1e308), so a longer exponent is read as 999: the value is infinite or
// zero, as it truly is.
juce::String withShortExponent (const juce::String& text)
{
    auto p = text.getCharPointer();
    p.incrementToEndOfWhitespace();
    if (*p == '-' || *p == '+')
        ++p;
    bool anyDigit = false;
    for (; p.isDigit(); ++p)
        anyDigit = true;
    if (*p == '.')
        for (++p; p.isDigit(); ++p)
            anyDigit = true;
    if (! anyDigit || (*p != 'e' && *p != 'E'))
        return text;
    ++p;
    if (*p == '-' || *p == '+')
        ++p;
    const auto digitsStart = p;
    int significant = 0;
    for (; p.isDigit(); ++p)
        if (significant > 0 || *p != '0')
            ++significant;
    if (significant <= 3)
        return text;
    return juce::String (text.getCharPointer(), digitsStart) + "999";
}
} // namespace

double readTyped (const juce::String& text)
{
    const auto v = withShortExponent (text.replaceCharacter (',', '.')).getDoubleValue();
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
