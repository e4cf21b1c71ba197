#include "engine/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace NumberText
{
namespace
{
// Enough significant digits to round any decimal to the nearest double: a point halfway between
// two doubles has at most 767. Of the digits beyond, only whether one is not zero matters.
constexpr int keptDigits = 800;

// A typed exponent is read up to this bound: far beyond the digits any text can hold, and far
// from overflowing when they are added.
constexpr std::int64_t typedExponentLimit = 1000000000000000;

// Beyond this decimal exponent every value is infinite or zero.
constexpr std::int64_t beyondAnyDouble = 400;

bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool is (char c, char lowerCase) noexcept
{
    return c == lowerCase || c == lowerCase - 'a' + 'A';
}
} // namespace

double readTyped (const juce::String& text)
{
    auto start = text.toUTF8();
    start.incrementToEndOfWhitespace();
    const char* p = start.getAddress();

    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (is (p[0], 'i') && is (p[1], 'n') && is (p[2], 'f'))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    // Not juce::String::getDoubleValue: it keeps 18 digits and moves the rest into an exponent it
    // writes with three digits, so long numbers read wrong. Here the number is
    // 0.<significant digits> times ten to `exponent`.
    char buffer[1 + keptDigits + 1 + 1 + 1 + 20 + 1]; // sign, digits, a sticky digit, 'e', sign, exponent, end
    char* const digits = buffer + 1;
    int kept = 0;
    bool anyDigit = false, nonZeroDropped = false, inFraction = false;
    std::int64_t exponent = 0;
    for (;; ++p)
    {
        if (isDigit (*p))
        {
            anyDigit = true;
            if (kept == 0 && *p == '0')
            {
                if (inFraction)
                    --exponent;
                continue;
            }
            if (! inFraction)
                ++exponent;
            if (kept < keptDigits)
                digits[kept++] = *p;
            else
                nonZeroDropped = nonZeroDropped || *p != '0';
        }
        else if ((*p == '.' || *p == ',') && ! inFraction)
        {
            inFraction = true;
        }
        else
        {
            break;
        }
    }
    if (! anyDigit)
        return 0.0;

    if (is (*p, 'e'))
    {
        const char* q = p + 1;
        const bool negativeExponent = *q == '-';
        if (*q == '-' || *q == '+')
            ++q;
        std::int64_t typed = 0;
        for (; isDigit (*q); ++q)
            typed = std::min (typed * 10 + (*q - '0'), typedExponentLimit);
        exponent += negativeExponent ? -typed : typed;
    }

    if (kept == 0)
        return negative ? -0.0 : 0.0;
    if (nonZeroDropped)
        digits[kept++] = '1'; // rounds as the dropped digits do: it lies between the same two doubles

    // Whole digits and an exponent, no decimal point: no locale reads this differently.
    buffer[0] = negative ? '-' : '+';
    char* end = digits + kept;
    *end++ = 'e';
    const auto scale = std::clamp (exponent, -beyondAnyDouble, beyondAnyDouble) - kept;
    end = std::to_chars (end, buffer + sizeof (buffer) - 1, scale).ptr;
    *end = '\0';
    return std::strtod (buffer, nullptr);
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
