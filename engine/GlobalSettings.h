#pragma once

#include "engine/RelaxedAtomic.h"

#include <cstdint>

// Knob drag style.
enum KnobMode : int32_t
{
    knobModeVertical = 0,
    knobModeHorizontal = 1,
    knobModeBoth = 2
};

// Editor meter refresh: 26, 22, 19, 16 Hz.
enum NeedleRefreshRate : int32_t
{
    needleRefreshLightning = 0,
    needleRefreshFast = 1,
    needleRefreshNormal = 2,
    needleRefreshSlow = 3
};

// Preferences shared by every processor in the process (one record through a
// juce::SharedResourcePointer). The first holder creates it zero-filled; the processor's
// constructor then loads the real values. The audio block reads one field, so all are atomics.
struct GlobalSettings
{
    RelaxedAtomic<bool> tooltips { false };
    RelaxedAtomic<bool> useOpenGL { false };
    RelaxedAtomic<bool> disableParamsIfHiddenOnGUI { false };
    RelaxedAtomic<bool> instanceLabelUsesStandardFont { false };
    RelaxedAtomic<int32_t> knobMode { 0 };
    RelaxedAtomic<int32_t> needleRefreshRate { 0 };
    RelaxedAtomic<float> knobSensitivity { 0.0f };
};
