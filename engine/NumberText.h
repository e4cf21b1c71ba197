#pragma once

#include <juce_core/juce_core.h>

// Numbers as the user types and reads them.
namespace NumberText
{
// The leading number of a typed text, as juce::String::getDoubleValue reads it (0 when there is
// none), except that every comma is a decimal point ("1,5" is 1.5, "1,000" is 1; there is no
// thousands separator) and "nan" in any spelling reads as 0: JUCE returns NaN for it, which no
// range check catches. Infinities (and exponents too long for any double) are kept for the
// caller's range to limit.
double readTyped (const juce::String& text);

// `value` with exactly `decimals` decimals (none: the nearest whole number); a value that rounds
// to zero is "0.0", never "-0.0".
juce::String fixed (double value, int decimals);
} // namespace NumberText
