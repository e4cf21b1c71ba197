/*
 * Checks the 28 settings of Processor against a fixed table of ids, defaults, range-end texts and
 * units, plus a few edge cases of text conversion and of ParamInfo's default. Each test builds a
 * fresh Processor. Row i of the table is also settingParams[i] and settingIndexForId's answer, so
 * the table order must match the processor's. The checks cover the defaults, clamping to the range
 * ends (NaN included), a reset through the normalised default, and each displayed text reading
 * back as the same value.
 */
#include "engine/Processor.h"

#include <gtest/gtest.h>

namespace
{
// The 28 settings in their fixed order, as a user and the documents see them: the default as the
// defaults document spells it, and the value texts at the two ends of the range.
struct Row
{
    const char* id;
    const char* defaultText;
    const char* textAtMin;
    const char* textAtMax;
    const char* unit;

    // A row whose minimum text is "Off" is a switch; its end texts are not numbers, so the numeric
    // checks skip it.
    bool isSwitch() const { return juce::String (textAtMin) == "Off"; }
};

// clang-format off
const Row rows[] = {
    { "ForceMono",          "0",    "Off",    "On",     "" },
    { "ShowMeterValues",    "1",    "Off",    "On",     "" },
    { "ShowHoldNeedle",     "0",    "Off",    "On",     "" },
    { "ShowInstanceLabel",  "1",    "Off",    "On",     "" },
    { "HideAll",            "0",    "Off",    "On",     "" },
    { "ShowDualMeters",     "1",    "Off",    "On",     "" },
    { "ShowMetersOnly",     "0",    "Off",    "On",     "" },
    { "RiseVU",             "300",  "150",    "1500",   "ms" },
    { "FallVU",             "300",  "150",    "1500",   "ms" },
    { "RiseDIN",            "5",    "0",      "300",    "ms" },
    { "FallDIN",            "1800", "200",    "3600",   "ms" },
    { "RMSanalog",          "1",    "Off",    "On",     "" },
    { "RmsWindow",          "600",  "150",    "3000",   "ms" },
    { "RmsRedThreshold",    "0",    "-21",    "4",      "dBFS" },
    { "RmsComfortZone",     "12",   "0",      "21",     "dBFS" },
    { "RmsOffset",          "1",    "0",      "4",      "" },
    { "VUmode",             "1",    "0",      "2",      "" },
    { "Overshoot",          "1",    "1.0",    "10.0",   "%" },
    { "LEDpeakLevel",       "-6",   "-24.0",  "0.0",    "dB" },
    { "LEDclipLevel",       "0",    "-12.00", "0.00",   "dB" },
    { "LEDclipHoldTime",    "5",    "0.1",    "10.0",   "sec" },
    { "LEDclipHoldInf",     "0",    "Off",    "On",     "" },
    { "VUholdTime",         "5",    "0.1",    "10.0",   "sec" },
    { "VUholdTimeInf",      "0",    "Off",    "On",     "" },
    { "ReadoutHoldTime",    "5",    "0.1",    "10.0",   "sec" },
    { "ReadoutHoldTimeInf", "0",    "Off",    "On",     "" },
    { "CalVU",              "-18",  "-24.0",  "0.0",    "dB" },
    { "CalDIN",             "-18",  "-24.0",  "0.0",    "dB" },
};
// clang-format on

juce::String currentText (const cParam& param)
{
    // Shows the current normalised value through getText with length 0, which is the text a host
    // would display.
    return param.getText (param.getValue(), 0);
}
} // namespace

TEST (SettingsTable, EverySettingStartsAtItsDefaultAndStopsAtItsRangeEnds)
{
    Processor p;
    // Stops the test before the loop if the table and numSettings differ, so settingParams is
    // never indexed past its end.
    ASSERT_EQ (std::size (rows), static_cast<size_t> (numSettings));

    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto& r = rows[i];
        SCOPED_TRACE (r.id);
        ASSERT_EQ (settingIndexForId (r.id), static_cast<int> (i)) << "the documents list the settings in this order";
        auto& param = *p.settingParams[i];
        // Parses the default text, e.g. "1800" becomes 1800.0f, which is compared against the
        // plain value in param.value.
        const auto defaultValue = juce::String (r.defaultText).getFloatValue();

        EXPECT_EQ (p.defaultsXml.getStringAttribute (r.id), r.defaultText);
        EXPECT_FLOAT_EQ (param.value, defaultValue);
        EXPECT_EQ (param.getLabel(), r.unit);

        // Far beyond either end, and no number at all, stop at an end of the range.
        param.setPlainValue (-1.0e6f);
        EXPECT_EQ (currentText (param), r.textAtMin);
        param.setPlainValue (1.0e6f);
        EXPECT_EQ (currentText (param), r.textAtMax);
        param.setPlainValue (std::numeric_limits<float>::quiet_NaN());
        // Holds for switches too: NaN lands on "Off".
        EXPECT_EQ (currentText (param), r.textAtMin) << "NaN must not leave the range";
        if (! r.isSwitch())
        {
            // For numeric rows the clamped plain value equals the parsed end text, e.g.
            // LEDclipLevel "-12.00" gives -12.0.
            EXPECT_FLOAT_EQ (param.value, juce::String (r.textAtMin).getFloatValue());
            param.setPlainValue (1.0e6f);
            EXPECT_FLOAT_EQ (param.value, juce::String (r.textAtMax).getFloatValue());
        }

        // Back to the default as a reset does it: through the normalised default.
        param.setValue (param.getDefaultValue());
        // getDefaultValue is normalised, e.g. FallDIN (1800 - 200) / 3400, and setValue maps it
        // back to plain units; the tolerance allows for float rounding on that round trip.
        EXPECT_NEAR (param.value, defaultValue, 1e-5f);
    }
}

TEST (SettingsTable, ValueTextsReadBackAsTheSameValue)
{
    Processor p;
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto& r = rows[i];
        SCOPED_TRACE (r.id);
        auto& param = *p.settingParams[i];

        if (r.isSwitch())
        {
            // The documents spell a switch as 0 or 1.
            for (const auto* spelled : { "0", "1" })
            {
                // The spelled digit goes through getValueForText to a normalised value, then
                // through setValue, the same path a typed entry takes.
                param.setValue (param.getValueForText (spelled));
                EXPECT_EQ (currentText (param), juce::String (spelled) == "1" ? "On" : "Off");
            }
            continue;
        }

        const auto span = juce::String (r.textAtMax).getFloatValue() - juce::String (r.textAtMin).getFloatValue();
        // The end texts must map to exactly 0 and 1.
        EXPECT_FLOAT_EQ (param.getValueForText (r.textAtMin), 0.0f);
        EXPECT_FLOAT_EQ (param.getValueForText (r.textAtMax), 1.0f);

        // Every text shown along the range, typed in again, shows itself again.
        for (int step = 0; step <= 200; ++step)
        {
            // Covers 201 evenly spaced normalised points, step / 200, from 0 to 1 inclusive.
            const auto shown = param.getText (static_cast<float> (step) / 200.0f, 0);
            param.setValue (param.getValueForText (shown));
            ASSERT_EQ (currentText (param), shown) << "step " << step;
            // The tolerance scales with the range, e.g. RmsWindow's span of 2850 allows about
            // 0.0285.
            ASSERT_NEAR (param.value, shown.getFloatValue(), 1e-5f * span) << "step " << step;
        }
    }
}

TEST (SettingsTable, TextsAndConversionsAtTheEdges)
{
    Processor p;
    auto& riseVu = *p.settingParams[Setting::RiseVU];
    EXPECT_EQ (riseVu.getName (3), "RiseVU") << "the length limit is ignored";
    riseVu.setPlainValue (2000.0f);
    EXPECT_FLOAT_EQ (riseVu.value, 1500.0f);
    riseVu.setPlainValue (100.0f);
    EXPECT_FLOAT_EQ (riseVu.value, 150.0f);
    // 750 in 150..1500 gives (750 - 150) / 1350, about 0.444.
    EXPECT_NEAR (riseVu.getValueForText ("750"), 600.0f / 1350.0f, 1e-6f);
    // "750,6" reads as 750.6, giving 600.6 / 1350.
    EXPECT_NEAR (riseVu.getValueForText ("750,6"), 600.6f / 1350.0f, 1e-6f) << "a decimal comma";
    // Text that does not parse maps to 0, the minimum.
    EXPECT_FLOAT_EQ (riseVu.getValueForText ("abc"), 0.0f);

    // LEDclipLevel shows two decimals at both ends, while LEDclipHoldTime below shows one.
    EXPECT_EQ (p.settingParams[Setting::LEDclipLevel]->getText (1.0f, 0), "0.00");
    EXPECT_EQ (p.settingParams[Setting::LEDclipLevel]->getText (0.0f, 0), "-12.00");
    EXPECT_EQ (p.settingParams[Setting::LEDclipHoldTime]->getText (0.0f, 0), "0.1");

    // Whole numbers round ties to even: RiseDIN 0..300 at 0.5/300 of the range is 0.5.
    EXPECT_EQ (p.settingParams[Setting::RiseDIN]->getText (0.5f / 300.0f, 0), "0");
    // 1.5 rounds to the even neighbour, 2.
    EXPECT_EQ (p.settingParams[Setting::RiseDIN]->getText (1.5f / 300.0f, 0), "2");

    auto& sw = *p.settingParams[Setting::HideAll];
    EXPECT_EQ (sw.getText (0.0f, 0), "Off");
    // Exactly 0.5 still shows "Off"; only values above it show "On".
    EXPECT_EQ (sw.getText (0.5f, 0), "Off");
    EXPECT_EQ (sw.getText (0.51f, 0), "On");
    EXPECT_EQ (sw.getText (1.0f, 0), "On");
    // A normalised 2.0 points past the switch's two choices.
    EXPECT_EQ (sw.getText (2.0f, 0), "") << "choice index out of range";
    EXPECT_FLOAT_EQ (sw.getValueForText ("1"), 1.0f);
    // The displayed word "On" does not read back as on; only the numeric spellings do.
    EXPECT_FLOAT_EQ (sw.getValueForText ("On"), 0.0f);
    EXPECT_EQ (sw.getNumSteps(), 2);
    EXPECT_FLOAT_EQ (sw.getDefaultValue(), 0.0f);
    // Switch defaults follow the table: HideAll is 0 and ShowMeterValues is 1.
    EXPECT_FLOAT_EQ (p.settingParams[Setting::ShowMeterValues]->getDefaultValue(), 1.0f);
    EXPECT_FALSE (sw.isOn());
    sw.setValue (1.0f);
    EXPECT_TRUE (sw.isOn());
}

TEST (SettingsTable, ParamInfoClampsItsDefault)
{
    struct Case
    {
        float given, expected;
    };
    for (const auto c : { Case { -5.0f, 0.0f }, Case { 50.0f, 10.0f }, Case { 3.0f, 3.0f } })
    {
        ParamInfo info;
        // A given default outside 0..10 is clamped: -5 gives 0, 50 gives 10, and 3 is kept.
        info.set ("X", c.given, paramKindNumber, 0.0f, 10.0f, 1, "dB", 1.0f);
        EXPECT_FLOAT_EQ (info.defaultValue, c.expected);
        EXPECT_EQ (info.name, "X");
        EXPECT_EQ (info.unit, "dB");
    }
}
