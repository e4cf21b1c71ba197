#include "engine/HostParameters.h"

#include <cmath>

namespace HostParameters
{
juce::String trimText (float valueDb, int maximumLength)
{
    auto text = juce::String (valueDb, 1);
    if (maximumLength > 0)
        text = text.substring (0, maximumLength);
    return text + " dB";
}

namespace
{
juce::NormalisableRange<float> trimRange() { return { trimMinimum, trimMaximum, trimStep, 1.0f, false }; }
} // namespace

std::unique_ptr<juce::AudioParameterFloat> makeTrim (const char* id, float defaultDb)
{
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, 0 }, id, trimRange(), defaultDb,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (trimText));
}

float trimDb (const juce::AudioParameterFloat& trim) noexcept
{
    const auto db = trim.get();
    return std::isfinite (db) ? db : 0.0f;
}

std::unique_ptr<juce::AudioParameterBool> makeLink (bool defaultOn)
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { linkId, 0 }, linkId, defaultOn);
}
} // namespace HostParameters

namespace HostParameters
{
float sanitiseTrimDefault (double valueDb) noexcept
{
    if (! std::isfinite (valueDb))
        return 0.0f;
    // On the grid, as every value the parameter takes later: with Link on, TrimR then equals
    // TrimL after one copy instead of being set (and the host told) again in every block.
    const auto limited = juce::jlimit (static_cast<double> (trimMinimum), static_cast<double> (trimMaximum), valueDb);
    return trimRange().snapToLegalValue (static_cast<float> (limited));
}
} // namespace HostParameters
