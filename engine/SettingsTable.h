#pragma once

#include "engine/ParamInfo.h"

#include <array>

// Index of each internal meter setting. Every list of settings in the system uses this order.
namespace Setting
{
enum Index : int
{
    ForceMono,
    ShowMeterValues,
    ShowHoldNeedle,
    ShowInstanceLabel,
    HideAll,
    ShowDualMeters,
    ShowMetersOnly,
    RiseVU,
    FallVU,
    RiseDIN,
    FallDIN,
    RMSanalog,
    RmsWindow,
    RmsRedThreshold,
    RmsComfortZone,
    RmsOffset,
    VUmode,
    Overshoot,
    LEDpeakLevel,
    LEDclipLevel,
    LEDclipHoldTime,
    LEDclipHoldInf,
    VUholdTime,
    VUholdTimeInf,
    ReadoutHoldTime,
    ReadoutHoldTimeInf,
    CalVU,
    CalDIN,
    count
};
} // namespace Setting

constexpr int numSettings = Setting::count;

// One row of the built-in settings table. Every default is a whole number, which is how the
// defaults document spells it.
struct SettingRow
{
    const char* id;
    ParamKind kind;
    float defaultValue;
    float minimum;
    float maximum;
    int32_t decimals;
    const char* unit;
};

extern const std::array<SettingRow, numSettings> settingsTable;

// The table as descriptions, in index order (skew 1 for all).
std::array<ParamInfo, numSettings> makeBuiltInParamInfo();

// Index of a setting ID, or -1.
int settingIndexForId (const juce::String& id);
