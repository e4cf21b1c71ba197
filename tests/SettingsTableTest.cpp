/*
 * Checks each setting of a fresh Processor against an expected row: its metadata in paramInfo, its
 * default in the defaults document, and its parameter's name, label, kind, step count, default and
 * texts at normalised 0, 0.5 and 1. It then drives plain values through the parameter to check
 * clamping and the plain-to-normalised mapping, including NaN. A second test probes edge cases
 * such as parsing, rounding ties and switch thresholds, and a third checks that ParamInfo::set
 * clamps its default into the range.
 */
#include "engine/Processor.h"

#include <gtest/gtest.h>

namespace
{
// One expected setting; the three texts are what getText should return at normalised 0, 0.5 and 1.
struct Row
{
    int index;
    const char* id;
    bool isSwitch;
    float defaultValue, minimum, maximum;
    int decimals;
    const char* unit;
    const char* textAtMin;
    const char* textAtMid;
    const char* textAtMax;
};

// clang-format off
const Row rows[] = {
    {  0, "ForceMono",          true,     0,    0,    1, 0, "",     "Off",   "Off",    "On" },
    {  1, "ShowMeterValues",    true,     1,    0,    1, 0, "",     "Off",   "Off",    "On" },
    {  2, "ShowHoldNeedle",     true,     0,    0,    1, 0, "",     "Off",   "Off",    "On" },
    {  3, "ShowInstanceLabel",  true,     1,    0,    1, 0, "",     "Off",   "Off",    "On" },
    {  4, "HideAll",            true,     0,    0,    1, 0, "",     "Off",   "Off",    "On" },
    {  5, "ShowDualMeters",     true,     1,    0,    1, 0, "",     "Off",   "Off",    "On" },
    {  6, "ShowMetersOnly",     true,     0,    0,    1, 0, "",     "Off",   "Off",    "On" },
    {  7, "RiseVU",             false,  300,  150, 1500, 0, "ms",   "150",   "825",    "1500" },
    {  8, "FallVU",             false,  300,  150, 1500, 0, "ms",   "150",   "825",    "1500" },
    {  9, "RiseDIN",            false,    5,    0,  300, 0, "ms",   "0",     "150",    "300" },
    { 10, "FallDIN",            false, 1800,  200, 3600, 0, "ms",   "200",   "1900",   "3600" },
    { 11, "RMSanalog",          true,     1,    0,    1, 0, "",     "Off",   "Off",    "On" },
    { 12, "RmsWindow",          false,  600,  150, 3000, 0, "ms",   "150",   "1575",   "3000" },
    { 13, "RmsRedThreshold",    false,    0,  -21,    4, 0, "dBFS", "-21",   "-8",     "4" },
    { 14, "RmsComfortZone",     false,   12,    0,   21, 0, "dBFS", "0",     "10",     "21" },
    { 15, "RmsOffset",          false,    1,    0,    4, 0, "",     "0",     "2",      "4" },
    { 16, "VUmode",             false,    1,    0,    2, 0, "",     "0",     "1",      "2" },
    { 17, "Overshoot",          false,    1,    1,   10, 1, "%",    "1.0",   "5.5",    "10.0" },
    { 18, "LEDpeakLevel",       false,   -6,  -24,    0, 1, "dB",   "-24.0", "-12.0",  "0.0" },
    { 19, "LEDclipLevel",       false,    0,  -12,    0, 2, "dB",   "-12.00", "-6.00", "0.00" },
    { 20, "LEDclipHoldTime",    false,    5, 0.1f,   10, 1, "sec",  "0.1",   "5.0",    "10.0" },
    { 21, "LEDclipHoldInf",     true,     0,    0,    1, 0, "",     "Off",   "Off",    "On" },
    { 22, "VUholdTime",         false,    5, 0.1f,   10, 1, "sec",  "0.1",   "5.0",    "10.0" },
    { 23, "VUholdTimeInf",      true,     0,    0,    1, 0, "",     "Off",   "Off",    "On" },
    { 24, "ReadoutHoldTime",    false,    5, 0.1f,   10, 1, "sec",  "0.1",   "5.0",    "10.0" },
    { 25, "ReadoutHoldTimeInf", true,     0,    0,    1, 0, "",     "Off",   "Off",    "On" },
    { 26, "CalVU",              false,  -18,  -24,    0, 1, "dB",   "-24.0", "-12.0",  "0.0" },
    { 27, "CalDIN",             false,  -18,  -24,    0, 1, "dB",   "-24.0", "-12.0",  "0.0" },
};
// clang-format on
} // namespace

TEST (SettingsTable, EveryRowDescribesAndConvertsItsSetting)
{
    Processor p;
    // With the size check, the index and id lookups below tie each row to exactly one setting, so
    // a setting added without a row fails here.
    ASSERT_EQ (std::size (rows), static_cast<size_t> (numSettings));

    for (const auto& r : rows)
    {
        // The loop covers every row, so the id labels which setting a failure belongs to.
        SCOPED_TRACE (r.id);
        const auto i = static_cast<size_t> (r.index);
        const auto& info = p.paramInfo[i];
        auto& param = *p.settingParams[i];

        EXPECT_EQ (info.name, r.id);
        EXPECT_EQ (settingIndexForId (r.id), r.index);
        // A switch is reported as paramKindSwitch here but as paramKindChoice by its parameter
        // (see the kind check further down); a number is paramKindNumber in both.
        EXPECT_EQ (info.kind, r.isSwitch ? paramKindSwitch : paramKindNumber);
        EXPECT_FLOAT_EQ (info.defaultValue, r.defaultValue);
        EXPECT_FLOAT_EQ (info.minimum, r.minimum);
        EXPECT_FLOAT_EQ (info.maximum, r.maximum);
        EXPECT_EQ (info.decimals, r.decimals);
        EXPECT_EQ (info.unit, r.unit);
        EXPECT_FLOAT_EQ (info.skew, 1.0f);

        // The defaults document spells every default as a whole number.
        EXPECT_EQ (p.defaultsXml.getStringAttribute (r.id), juce::String (juce::roundToInt (r.defaultValue)));

        EXPECT_EQ (param.getName (3), r.id);
        EXPECT_EQ (param.getLabel(), r.isSwitch ? "" : r.unit);
        EXPECT_EQ (param.kind, r.isSwitch ? paramKindChoice : paramKindNumber);
        // Switches have two steps; numbers report the largest int.
        EXPECT_EQ (param.getNumSteps(), r.isSwitch ? 2 : 0x7fffffff);
        EXPECT_FLOAT_EQ (param.value, r.defaultValue);
        // The normalised default is (default - minimum) / (maximum - minimum), e.g. FallDIN (1800
        // - 200) / 3400 ≈ 0.4706.
        EXPECT_NEAR (param.getDefaultValue(), (r.defaultValue - r.minimum) / (r.maximum - r.minimum), 1e-6);

        EXPECT_EQ (param.getText (0.0f, 0), r.textAtMin);
        // The midpoint is minimum + 0.5 × range, rounded to the row's decimals with ties to even:
        // RmsRedThreshold -21..4 gives -8.5, shown "-8"; RmsComfortZone 0..21 gives 10.5, shown
        // "10".
        EXPECT_EQ (param.getText (0.5f, 0), r.textAtMid);
        EXPECT_EQ (param.getText (1.0f, 0), r.textAtMax);

        // Plain -> normalised -> plain, at both ends, inside, and beyond the range.
        const float probes[] = { r.minimum, r.maximum, r.minimum + 0.3f * (r.maximum - r.minimum),
                                 r.minimum - 100.0f, r.maximum + 100.0f };
        for (const auto v : probes)
        {
            // Out-of-range probes are 100 below the minimum and 100 above the maximum; both must
            // clamp to that end.
            param.setPlainValue (v);
            const auto expected = juce::jlimit (r.minimum, r.maximum, v);
            // The tolerance scales with the range, e.g. 0.135 for RiseVU's 1350.
            EXPECT_NEAR (param.value, expected, 1e-4f * (r.maximum - r.minimum));
            EXPECT_NEAR (param.getValue(), (expected - r.minimum) / (r.maximum - r.minimum), 1e-6f);
        }
        param.setPlainValue (std::numeric_limits<float>::quiet_NaN());
        // The test requires exactly the minimum, not just any value inside the range.
        EXPECT_FLOAT_EQ (param.value, r.minimum) << "NaN must not leave the range";
    }
}

TEST (SettingsTable, TextsAndConversionsAtTheEdges)
{
    Processor p;
    auto& riseVu = *p.settingParams[Setting::RiseVU];
    riseVu.setPlainValue (2000.0f);
    EXPECT_FLOAT_EQ (riseVu.value, 1500.0f);
    riseVu.setPlainValue (100.0f);
    EXPECT_FLOAT_EQ (riseVu.value, 150.0f);
    // "750" is (750 - 150) / 1350 of the way from minimum to maximum.
    EXPECT_NEAR (riseVu.getValueForText ("750"), 600.0f / 1350.0f, 1e-6f);
    // Text that does not parse as a number maps to normalised 0.
    EXPECT_FLOAT_EQ (riseVu.getValueForText ("abc"), 0.0f);

    // The digits after the point follow the row's decimals: two for LEDclipLevel, one for
    // LEDclipHoldTime.
    EXPECT_EQ (p.settingParams[Setting::LEDclipLevel]->getText (1.0f, 0), "0.00");
    EXPECT_EQ (p.settingParams[Setting::LEDclipLevel]->getText (0.0f, 0), "-12.00");
    EXPECT_EQ (p.settingParams[Setting::LEDclipHoldTime]->getText (0.0f, 0), "0.1");

    // Whole numbers round ties to even: RiseDIN 0..300 at 0.5/300 of the range is 0.5.
    EXPECT_EQ (p.settingParams[Setting::RiseDIN]->getText (0.5f / 300.0f, 0), "0");
    // 1.5 becomes "2" while 0.5 becomes "0", which rules out both truncation and rounding half up.
    EXPECT_EQ (p.settingParams[Setting::RiseDIN]->getText (1.5f / 300.0f, 0), "2");

    auto& sw = *p.settingParams[Setting::HideAll];
    EXPECT_EQ (sw.getText (0.0f, 0), "Off");
    // A switch reads "On" only above 0.5; exactly 0.5 is still "Off".
    EXPECT_EQ (sw.getText (0.5f, 0), "Off");
    EXPECT_EQ (sw.getText (0.51f, 0), "On");
    EXPECT_EQ (sw.getText (1.0f, 0), "On");
    EXPECT_EQ (sw.getText (2.0f, 0), "") << "choice index out of range";
    // The text is read as a number, so "1" gives 1 while the choice name "On" gives 0.
    EXPECT_FLOAT_EQ (sw.getValueForText ("1"), 1.0f);
    EXPECT_FLOAT_EQ (sw.getValueForText ("On"), 0.0f);
    // A switch's range is 0..1, so its normalised default equals its plain default.
    EXPECT_FLOAT_EQ (sw.getDefaultValue(), 0.0f);
    EXPECT_FLOAT_EQ (p.settingParams[Setting::ShowMeterValues]->getDefaultValue(), 1.0f);
    EXPECT_FALSE (sw.isOn());
    sw.setValue (1.0f);
    EXPECT_TRUE (sw.isOn());
}

TEST (SettingsTable, ParamInfoClampsItsDefault)
{
    struct Case { float given, expected; };
    // One default below the 0..10 range, one above, and one inside, which stays unchanged.
    for (const auto c : { Case { -5.0f, 0.0f }, Case { 50.0f, 10.0f }, Case { 3.0f, 3.0f } })
    {
        ParamInfo info;
        info.set ("X", c.given, paramKindNumber, 0.0f, 10.0f, 1, "dB", 1.0f);
        EXPECT_FLOAT_EQ (info.defaultValue, c.expected);
        EXPECT_EQ (info.name, "X");
        EXPECT_EQ (info.unit, "dB");
    }
}
