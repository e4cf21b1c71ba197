/*
 * Tests that a Processor reads the shared global settings file from the user's config folder, both
 * when it is constructed and on loadGlobalSettings. Values outside their ranges are limited, and a
 * missing, empty or unparsable file gives the defaults. Each case writes text to settings.xml
 * under a fresh ScopedUserHome, makes a Processor and compares the seven fields of its
 * globalSettings with an Expected record. The reload test shows that a load through one instance
 * is seen through another's globalSettings, and that a reload first resets every field.
 */
#include "StateTestSupport.h"
#include "TestSupport.h"

using namespace qarn::test;

namespace
{
// The processor must look in this same place; otherwise every case would quietly read the defaults
// and the non-default cases would fail.
juce::File settingsFile (const ScopedUserHome& home)
{
    return home.configHome().getChildFile ("Orvandell").getChildFile ("QARN").getChildFile ("settings.xml");
}

struct Expected
{
    float sensitivity;
    int knobMode, refreshRate;
    bool tooltips, standardFont, disableHidden, openGL;
};

// Each field is an atomic read through load(); sensitivity is compared within a few float steps,
// the rest exactly.
void expectRecord (const GlobalSettings& g, const Expected& e)
{
    EXPECT_FLOAT_EQ (g.knobSensitivity.load(), e.sensitivity);
    EXPECT_EQ (g.knobMode.load(), e.knobMode);
    EXPECT_EQ (g.needleRefreshRate.load(), e.refreshRate);
    EXPECT_EQ (g.tooltips.load(), e.tooltips);
    EXPECT_EQ (g.instanceLabelUsesStandardFont.load(), e.standardFont);
    EXPECT_EQ (g.disableParamsIfHiddenOnGUI.load(), e.disableHidden);
    EXPECT_EQ (g.useOpenGL.load(), e.openGL);
}

// What is read when nothing usable is there: sensitivity 1.0, knob mode 0, refresh rate 1, every
// flag off.
const Expected defaults { 1.0f, 0, 1, false, false, false, false };
} // namespace

// Each test of these suites has its own empty user folder, `home`.
using GlobalSettingsFile = qarn::test::WithOwnUserHome;

TEST_F (GlobalSettingsFile, ReadsWhatIsThereAndLimitsIt)
{
    struct Case
    {
        const char* text; // nullptr: no file
        Expected expected;
    };
    // The limits seen here: sensitivity stays in 0.3..1.8 (2.5 gives 1.8, nan and -inf give 0.3),
    // knob mode in 0..2 (7 gives 2, -3 gives 0), refresh rate in 0..3 (-1 gives 0, 99 gives 3);
    // the tag name is not checked, and "yes" reads as true.
    const Case cases[] = {
        { nullptr, defaults },
        { "", defaults },
        { "garbage", defaults },
        { "<OrvandellQARNSettings setKnobMode=\"1\"", defaults }, // cut short
        { "<OrvandellQARNSettings setKnobMode=\"2\" setKnobSensitivity=\"0.7\" needleRefreshRate=\"3\" "
          "disableParamsIfHiddenOnGUI=\"1\" setTooltips=\"1\" instanceLabelUsesStandardFont=\"1\" useOpenGL=\"1\"/>",
          { 0.7f, 2, 3, true, true, true, true } },
        // Absent attributes read as 0, so sensitivity 0.3 and refresh rate 0.
        { "<AnyTag setTooltips=\"yes\"/>", { 0.3f, 0, 0, true, false, false, false } },
        { "<OrvandellQARNSettings setKnobSensitivity=\"2.5\" setKnobMode=\"7\" needleRefreshRate=\"-1\"/>",
          { 1.8f, 2, 0, false, false, false, false } },
        { "<OrvandellQARNSettings setKnobSensitivity=\"nan\" setKnobMode=\"-3\" needleRefreshRate=\"99\"/>",
          { 0.3f, 0, 3, false, false, false, false } },
        { "<OrvandellQARNSettings setKnobSensitivity=\"-inf\" setKnobMode=\"abc\" needleRefreshRate=\"1e40\"/>",
          { 0.3f, 0, 1, false, false, false, false } }, // an integer reader takes the "1" of "1e40"
    };
    for (const auto& c : cases)
    {
        // The fixture's home is left unused, so that a file written by one case cannot be read by
        // the next.
        ScopedUserHome caseHome; // a fresh folder for each case
        if (c.text != nullptr)
        {
            ASSERT_TRUE (settingsFile (caseHome).getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (settingsFile (caseHome).replaceWithText (c.text));
        }
        // Construction reads the file, so the Processor has to be made after the text is written.
        Processor p;
        SCOPED_TRACE (c.text == nullptr ? "no file" : c.text);
        expectRecord (*p.globalSettings, c.expected);
    }
}

TEST_F (GlobalSettingsFile, ReloadResetsFirstAndReachesEveryInstance)
{
    // Both exist before the file is written, so only loadGlobalSettings can bring in the new
    // values.
    Processor first, second;
    ASSERT_TRUE (settingsFile (home).getParentDirectory().createDirectory().wasOk());

    // As the global-settings page writes it: all seven attributes, default text format.
    juce::XmlElement xml ("OrvandellQARNSettings");
    xml.setAttribute ("setKnobMode", 1);
    xml.setAttribute ("setKnobSensitivity", 1.25);
    xml.setAttribute ("needleRefreshRate", 2);
    xml.setAttribute ("disableParamsIfHiddenOnGUI", "1");
    xml.setAttribute ("setTooltips", "0");
    xml.setAttribute ("instanceLabelUsesStandardFont", "1");
    xml.setAttribute ("useOpenGL", "0");
    ASSERT_TRUE (xml.writeTo (settingsFile (home)));

    first.loadGlobalSettings();
    // The load went through first but shows in second, so the two instances share one settings
    // record.
    expectRecord (*second.globalSettings, { 1.25f, 1, 2, false, true, true, false });

    // A file without the last two keeps their defaults, not the previous values.
    settingsFile (home).replaceWithText ("<OrvandellQARNSettings setKnobSensitivity=\"1\" needleRefreshRate=\"1\"/>");
    second.loadGlobalSettings();
    // Fields absent from the file fall back to their defaults rather than keeping 1.25, mode 1 or
    // rate 2 from the previous load.
    expectRecord (*first.globalSettings, defaults);

    settingsFile (home).deleteFile();
    // A directory now stands where the file was, so it cannot be read as text, and loading gives
    // the defaults.
    settingsFile (home).createDirectory();
    first.loadGlobalSettings();
    expectRecord (*first.globalSettings, defaults);
}
