#pragma once

// Decibels from natural logarithms and back: a level in dB is ln|x| · dbPerNeper, a gain is
// e^(dB · perDbF). The laws worked out in single precision take the float values.
namespace Nepers
{
constexpr double dbPerNeper = 8.685889638065037; // 20 / ln 10
constexpr float dbPerNeperF = 8.685889f;
constexpr float perDbF = 0.115129255f; // ln 10 / 20
} // namespace Nepers
