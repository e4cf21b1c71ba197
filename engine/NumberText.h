#pragma once

#include <juce_core/juce_core.h>

// Numbers as the user types and reads them.
namespace NumberText
{
// The leading number of a typed text, rounded to the nearest double however many digits it has
// (0 when there is none): white space, a sign, digits with at most one decimal point, then an
// exponent if digits follow its 'e'; the rest is ignored. Every comma is a decimal point ("1,5" is
// 1.5, "1,000" is 1: there is no thousands separator, and a second point ends the number). "inf"
// after the sign reads as infinite and "nan" in any spelling as 0 (NaN passes every range check).
// A number beyond any double reads as an infinity or zero, for the caller's range to limit.
double readTyped (const juce::String& text);

// `value` with exactly `decimals` decimals (none: the nearest whole number); a value that rounds
// to zero is "0.0", never "-0.0".
juce::String fixed (double value, int decimals);
} // namespace NumberText
