#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The five automatable parameters, in the order the host sees them.
namespace HostParameters
{
inline const char* const trimIds[4] = { "TrimL", "TrimR", "TrimMid", "TrimSide" };
inline const char* const linkId = "Link";

constexpr float trimMinimum = -24.0f;
constexpr float trimMaximum = 24.0f;
constexpr float trimStep = 0.1f;

// One decimal, cut to the host's length limit, then " dB" (so it may exceed the limit).
juce::String trimText (float valueDb, int maximumLength);

std::unique_ptr<juce::AudioParameterFloat> makeTrim (const char* id, float defaultDb);
std::unique_ptr<juce::AudioParameterBool> makeLink (bool defaultOn);
} // namespace HostParameters

namespace HostParameters
{
// A trim default read from a document: non-numbers give 0 dB, the rest is kept within ±24 dB
// (an unclamped default would go straight onto the pass-through audio).
float sanitiseTrimDefault (double valueDb) noexcept;
} // namespace HostParameters
