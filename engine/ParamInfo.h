#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Kind of a setting. A switch in the settings table becomes a two-choice cParam.
enum ParamKind : int64_t
{
    paramKindSwitch = 0,
    paramKindChoice = 1,
    paramKindNumber = 2
};

// Description of one setting: its built-in default (plain value), range and presentation.
struct ParamInfo
{
    float defaultValue = 0.0f;
    juce::String name;
    int64_t kind = paramKindNumber;
    float minimum = 0.0f;
    float maximum = 1.0f;
    int32_t decimals = 0;
    juce::String unit;
    float skew = 1.0f;

    // The default is kept inside the range.
    void set (const juce::String& newName, float newDefault, int64_t newKind, float newMinimum, float newMaximum,
              int32_t newDecimals, const juce::String& newUnit, float newSkew);
};
