#include "engine/HostParameters.h"

#include <cmath>

namespace HostParameters
{
namespace
{
juce::NormalisableRange<float> trimRange()
{
    return { trimMinimum, trimMaximum, trimStep, 1.0f, false };
}

// A switch reads as exactly off or on, whatever a host sent (NaN is off): the host, the state and
// a restore then agree on one value.
class LinkParameter final : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

private:
    float getValue() const override { return get() ? 1.0f : 0.0f; }
};
} // namespace

std::unique_ptr<TrimParameter> makeTrim (const char* id, float defaultDb)
{
    return std::make_unique<TrimParameter> (id, trimRange(), defaultDb);
}

float trimDb (const TrimParameter& trim) noexcept
{
    const auto db = trim.get();
    return std::isfinite (db) ? db : 0.0f;
}

std::unique_ptr<juce::AudioParameterBool> makeLink (bool defaultOn)
{
    return std::make_unique<LinkParameter> (juce::ParameterID { linkId, 0 }, linkId, defaultOn);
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
