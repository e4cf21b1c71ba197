#pragma once

#include "engine/TrimParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The five automatable parameters, in the order the host sees them.
namespace HostParameters
{
inline const char* const trimIds[4] = { "TrimL", "TrimR", "TrimMid", "TrimSide" };
inline const char* const linkId = "Link";

constexpr float trimMinimum = -24.0f;
constexpr float trimMaximum = 24.0f;
constexpr float trimStep = 0.1f;

std::unique_ptr<TrimParameter> makeTrim (const char* id, float defaultDb);

// A trim's value in dB as the audio and the state take it. A trim stores a host's NaN as 0 dB;
// should one reach it some other way, it still counts as 0 dB, so the audio never turns NaN and
// the state always holds a number.
float trimDb (const TrimParameter& trim) noexcept;
std::unique_ptr<juce::AudioParameterBool> makeLink (bool defaultOn);
} // namespace HostParameters

namespace HostParameters
{
// A trim default read from a document: non-numbers give 0 dB, the rest is kept within ±24 dB
// (an unclamped default would go straight onto the pass-through audio) and snapped to the grid.
float sanitiseTrimDefault (double valueDb) noexcept;
} // namespace HostParameters
