/*
 * Holds one row per internal setting, giving its ID, kind, default, range, decimals and unit, and
 * builds what other code reads from it. Row i must describe Setting::Index i: the array size
 * forces the count of rows, but not their order. makeBuiltInParamInfo copies each row into a
 * ParamInfo, and settingIndexForId maps an ID text back to its row.
 */
#include "engine/SettingsTable.h"

namespace
{
// Short aliases keep each table row on one line, in its columns.
constexpr ParamKind sw = paramKindSwitch;
constexpr ParamKind num = paramKindNumber;
} // namespace

// clang-format off
const std::array<SettingRow, numSettings> settingsTable { {
    //  ID                     kind  default  min     max     dec  unit
    { "ForceMono",            sw,     0.0f,   0.0f,   1.0f,   0, "" },
    { "ShowMeterValues",      sw,     1.0f,   0.0f,   1.0f,   0, "" },
    { "ShowHoldNeedle",       sw,     0.0f,   0.0f,   1.0f,   0, "" },
    { "ShowInstanceLabel",    sw,     1.0f,   0.0f,   1.0f,   0, "" },
    { "HideAll",              sw,     0.0f,   0.0f,   1.0f,   0, "" },
    { "ShowDualMeters",       sw,     1.0f,   0.0f,   1.0f,   0, "" },
    { "ShowMetersOnly",       sw,     0.0f,   0.0f,   1.0f,   0, "" },
    { "RiseVU",               num,  300.0f, 150.0f, 1500.0f,  0, "ms" },
    { "FallVU",               num,  300.0f, 150.0f, 1500.0f,  0, "ms" },
    { "RiseDIN",              num,    5.0f,   0.0f,  300.0f,  0, "ms" },
    { "FallDIN",              num, 1800.0f, 200.0f, 3600.0f,  0, "ms" },
    { "RMSanalog",            sw,     1.0f,   0.0f,   1.0f,   0, "" },
    { "RmsWindow",            num,  600.0f, 150.0f, 3000.0f,  0, "ms" },
    { "RmsRedThreshold",      num,    0.0f, -21.0f,    4.0f,  0, "dBFS" },
    { "RmsComfortZone",       num,   12.0f,   0.0f,   21.0f,  0, "dBFS" },
    { "RmsOffset",            num,    1.0f,   0.0f,    4.0f,  0, "" },
    { "VUmode",               num,    1.0f,   0.0f,    2.0f,  0, "" },
    { "Overshoot",            num,    1.0f,   1.0f,   10.0f,  1, "%" },
    { "LEDpeakLevel",         num,   -6.0f, -24.0f,    0.0f,  1, "dB" },
    { "LEDclipLevel",         num,    0.0f, -12.0f,    0.0f,  2, "dB" },
    { "LEDclipHoldTime",      num,    5.0f,   0.1f,   10.0f,  1, "sec" },
    { "LEDclipHoldInf",       sw,     0.0f,   0.0f,    1.0f,  0, "" },
    { "VUholdTime",           num,    5.0f,   0.1f,   10.0f,  1, "sec" },
    { "VUholdTimeInf",        sw,     0.0f,   0.0f,    1.0f,  0, "" },
    { "ReadoutHoldTime",      num,    5.0f,   0.1f,   10.0f,  1, "sec" },
    { "ReadoutHoldTimeInf",   sw,     0.0f,   0.0f,    1.0f,  0, "" },
    { "CalVU",                num,  -18.0f, -24.0f,    0.0f,  1, "dB" },
    { "CalDIN",               num,  -18.0f, -24.0f,    0.0f,  1, "dB" },
} };
// clang-format on

std::array<ParamInfo, numSettings> makeBuiltInParamInfo()
{
    std::array<ParamInfo, numSettings> infos;
    for (size_t i = 0; i < infos.size(); ++i)
    {
        const auto& s = settingsTable[i];
        // Passes the row's fields in the order set takes them, with a fixed skew of 1.0f for every
        // setting, so the descriptions come out in the same index order as the table.
        infos[i].set (s.id, s.defaultValue, s.kind, s.minimum, s.maximum, s.decimals, s.unit, 1.0f);
    }
    return infos;
}

// Searches linearly, comparing case-sensitively; the first match wins. For example, "RiseVU"
// matches row 7 and returns 7, while "risevu" matches no row.
int settingIndexForId (const juce::String& id)
{
    for (size_t i = 0; i < settingsTable.size(); ++i)
        if (id == settingsTable[i].id)
            return static_cast<int> (i);
    // Unknown IDs, including an empty one, give -1, so callers must check before indexing.
    return -1;
}
