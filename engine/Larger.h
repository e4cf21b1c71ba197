#pragma once

// Internal to the meter engine's audio block (engine/ProcessorAudio.cpp), hence the unnamed namespace:
// internal linkage, as when this code lived in that file, keeps the block's inlining as it was.

namespace
{
double larger (double x, double y) noexcept { return x > y ? x : y; }
} // namespace
