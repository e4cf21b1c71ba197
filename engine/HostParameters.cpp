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

std::unique_ptr<juce::AudioParameterFloat> makeTrim (const char* id, float defaultDb)
{
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, 0 }, id,
        juce::NormalisableRange<float> (trimMinimum, trimMaximum, trimStep, 1.0f, false), defaultDb,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (trimText));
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
    return static_cast<float> (juce::jlimit (static_cast<double> (trimMinimum), static_cast<double> (trimMaximum), valueDb));
}
} // namespace HostParameters
