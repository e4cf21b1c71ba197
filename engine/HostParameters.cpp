#include "engine/HostParameters.h"

#include "engine/NumberText.h"

#include <cmath>

namespace HostParameters
{
juce::String trimText (float valueDb, int maximumLength)
{
    auto text = NumberText::fixed (valueDb, 1);
    if (maximumLength > 0)
        text = text.substring (0, maximumLength);
    return text + " dB";
}

namespace
{
juce::NormalisableRange<float> trimRange()
{
    return { trimMinimum, trimMaximum, trimStep, 1.0f, false };
}

// JUCE limits a host's value to 0..1 before storing it, but lets NaN through (after asserting),
// and keeps its float parameter's value private. So a trim stores a NaN from a host as 0 dB
// itself; an explicit instantiation is the lawful way to name the private member.
using FloatValueMember = std::atomic<float> juce::AudioParameterFloat::*;
FloatValueMember floatValueMember() noexcept;

template <FloatValueMember member>
struct FloatValueAccess
{
    friend FloatValueMember floatValueMember() noexcept { return member; }
};
template struct FloatValueAccess<&juce::AudioParameterFloat::value>;

class TrimParameter final : public juce::AudioParameterFloat
{
public:
    using juce::AudioParameterFloat::AudioParameterFloat;

private:
    void setValue (float normalised) override
    {
        const auto n = std::isnan (normalised) ? convertTo0to1 (0.0f) : normalised;
        (this->*floatValueMember()) = convertFrom0to1 (n);
        valueChanged (get());
    }
};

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

std::unique_ptr<juce::AudioParameterFloat> makeTrim (const char* id, float defaultDb)
{
    return std::make_unique<TrimParameter> (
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
