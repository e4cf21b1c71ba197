/*
 * Checks the preset document in both directions: what writeStateXml puts into an element and how
 * its text is laid out, how applyPresetXml and loadPresetFromString read attributes back with
 * limits and fallbacks, and what the eight factory presets carry. Every test builds a fresh
 * Processor in its own empty user folder, so no user default.xml changes the starting values.
 * StateSnapshot values taken before and after a call show which parts of the state a load may
 * touch and which it must leave alone. Round trips write with one processor and read the text with
 * a second one.
 */
#include "StateTestSupport.h"
#include "TestSupport.h"

#include "engine/FactoryPresets.h"

using namespace qarn::test;

namespace
{
// Parses a bare one-line element with no header; juce::parseXML yields null for text it cannot
// parse, which ReaderRules asserts against before applying.
std::unique_ptr<juce::XmlElement> presetXml (const juce::String& attributes, const char* tag = "OrvandellQARN")
{
    return juce::parseXML (juce::String ("<") + tag + " " + attributes + "/>");
}
} // namespace

// Each test of these suites has its own empty user folder, `home`.
using FactoryPresets = qarn::test::WithOwnUserHome;
using PresetForm = qarn::test::WithOwnUserHome;

// Each plain value is written with its setting's decimals, for example RiseVU with none ("300"),
// TrimL with one ("0.0") and LEDclipLevel with two ("0.00").
TEST_F (PresetForm, WriterSpellsPlainValuesWithTheSettingsDecimals)
{
    Processor p;
    juce::XmlElement xml (stateTagName());
    p.writeStateXml (xml);

    const std::pair<const char*, const char*> expected[] = {
        { "presetname", "DEFAULT" },
        { "GUIsize", "3" },
        { "InstanceLabel", "type in some naughty stuff ..." },
        { "Skin", "0" },
        { "MeterType", "0" },
        { "DisplayDuo", "0" },
        { "DisplaySolo", "0" },
        { "TrimL", "0.0" },
        { "Link", "0" },
        { "ForceMono", "0" },
        { "ShowMeterValues", "1" },
        { "RiseVU", "300" },
        { "FallDIN", "1800" },
        { "RmsRedThreshold", "0" },
        { "Overshoot", "1.0" },
        { "LEDpeakLevel", "-6.0" },
        { "LEDclipLevel", "0.00" },
        { "LEDclipHoldTime", "5.0" },
        { "CalVU", "-18.0" },
        { "CalDIN", "-18.0" },
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ (xml.getStringAttribute (name), value) << name;
    EXPECT_EQ (xml.getNumAttributes(), 2 + 38);
    // The writer leaves out lastpresetnumber and RMSplus3, although the reader still takes
    // RMSplus3 (see ReaderRules).
    EXPECT_FALSE (xml.hasAttribute ("lastpresetnumber"));
    EXPECT_FALSE (xml.hasAttribute ("RMSplus3"));

    // Any other preset name leaves the GUI size out; a trim keeps its float digits.
    p.presetName = "Mine";
    // setValueNotifyingHost takes a normalised value, so the -3.5 dB trim is first mapped into
    // 0..1; for Link, 1.0 is simply on.
    p.trimMid->setValueNotifyingHost (p.trimMid->convertTo0to1 (-3.5f));
    p.link->setValueNotifyingHost (1.0f);
    juce::XmlElement other (stateTagName());
    p.writeStateXml (other);
    EXPECT_FALSE (other.hasAttribute ("GUIsize"));
    // With GUIsize gone, InstanceLabel follows presetname directly as the second attribute.
    EXPECT_EQ (other.getAttributeName (1), "InstanceLabel");
    EXPECT_EQ (other.getStringAttribute ("TrimMid"), "-3.5");
    EXPECT_EQ (other.getStringAttribute ("Link"), "1");
}

TEST_F (PresetForm, TextFormIsJuceDefaultWithHeaderCrLfAndWrap)
{
    Processor p;
    juce::XmlElement xml (stateTagName());
    p.writeStateXml (xml);
    const auto text = xml.toString();
    EXPECT_TRUE (
        text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<OrvandellQARN presetname=\"DEFAULT\""));
    EXPECT_TRUE (text.contains ("\r\n               ")); // continuation lines indented by the tag length + 1
    EXPECT_TRUE (text.endsWith ("/>\r\n"));
}

TEST_F (PresetForm, ReaderRules)
{
    // One row per document: the attributes and tag to parse, then the values the processor must
    // hold after applyPresetXml.
    struct Case
    {
        const char* attributes;
        const char* tag;
        // A missing or empty presetname comes out as "PRESETS".
        juce::String presetName;
        // GUIsize is read only when presetname is "DEFAULT"; a DEFAULT preset without it gives 0,
        // and any other name keeps the starting size 3.
        int guiSize, skin, meterType, displayDuo, displaySolo;
        float trimL;
        bool link;
        // Out-of-range numbers are clamped, not dropped: RiseVU 5000 gives 1500 and 10 gives 150,
        // TrimL 30 gives 24 and -3.04 lands on the 0.1 dB grid at -3.0. RMSplus3 overrides
        // RmsOffset ("1" gives 1, "0" gives 0); without it RmsOffset 3 stands. Under the deluxe
        // tag MeterType 3 maps to 1 and 5 to 2.
        float riseVU, rmsOffset;
    };
    // The processor starts with GUI size 3, skin 0, everything else at the defaults. No preset name
    // reads as the host state reads it.
    const Case cases[] = {
        { R"(presetname="DEFAULT" GUIsize="1")", "OrvandellQARN", "DEFAULT", 1, 0, 0, 0, 0, 0.0f, false, 300.0f, 1.0f },
        { R"(presetname="DEFAULT")", "OrvandellQARN", "DEFAULT", 0, 0, 0, 0, 0, 0.0f, false, 300.0f, 1.0f },
        { R"(presetname="Other" GUIsize="1")", "OrvandellQARN", "Other", 3, 0, 0, 0, 0, 0.0f, false, 300.0f, 1.0f },
        { R"(presetname="")", "OrvandellQARN", "PRESETS", 3, 0, 0, 0, 0, 0.0f, false, 300.0f, 1.0f },
        { R"(TrimL="30" Link="true" RiseVU="5000")", "OrvandellQARN", "PRESETS", 3, 0, 0, 0, 0, 24.0f, true, 1500.0f,
          1.0f },
        { R"(TrimL="-3.04" Link="no" RiseVU="10")", "OrvandellQARN", "PRESETS", 3, 0, 0, 0, 0, -3.0f, false, 150.0f,
          1.0f },
        { R"(RMSplus3="1" RmsOffset="3")", "OrvandellQARN", "PRESETS", 3, 0, 0, 0, 0, 0.0f, false, 300.0f, 1.0f },
        { R"(RMSplus3="0" RmsOffset="3")", "OrvandellQARN", "PRESETS", 3, 0, 0, 0, 0, 0.0f, false, 300.0f, 0.0f },
        { R"(RmsOffset="3")", "OrvandellQARN", "PRESETS", 3, 0, 0, 0, 0, 0.0f, false, 300.0f, 3.0f },
        { R"(MeterType="3")", "OrvandellQARNdeluxe", "PRESETS", 3, 0, 1, 0, 0, 0.0f, false, 300.0f, 1.0f },
        { R"(MeterType="5")", "OrvandellQARNdeluxe", "PRESETS", 3, 0, 2, 0, 0, 0.0f, false, 300.0f, 1.0f },
        { R"(MeterType="0")", "OrvandellQARNdeluxe", "PRESETS", 3, 0, 0, 0, 0, 0.0f, false, 300.0f, 1.0f },
        // Out-of-range indices are limited to their tables.
        { R"(presetname="DEFAULT" GUIsize="9" Skin="12" MeterType="7" DisplayDuo="4" DisplaySolo="-1")",
          "OrvandellQARN", "DEFAULT", 5, 7, 2, 1, 0, 0.0f, false, 300.0f, 1.0f },
        { R"(Skin="-3" MeterType="-1" DisplayDuo="1" DisplaySolo="2")", "OrvandellQARN", "PRESETS", 3, 0, 0, 1, 2, 0.0f,
          false, 300.0f, 1.0f },
        // Numbers that are no ordinary numbers.
        { R"(TrimL="1e40" RiseVU="1e40" RmsOffset="-inf")", "OrvandellQARN", "PRESETS", 3, 0, 0, 0, 0, 24.0f, false,
          1500.0f, 0.0f },
        { R"(TrimL="nan" RiseVU="nan" RmsOffset="abc")", "OrvandellQARN", "PRESETS", 3, 0, 0, 0, 0, 0.0f, false, 150.0f,
          0.0f },
        // An integer beyond the int range reads as absent (JUCE's reader would wrap it round).
        { R"(TrimL="-inf" RiseVU="-inf" Skin="99999999999")", "OrvandellQARN", "PRESETS", 3, 0, 0, 0, 0, -24.0f, false,
          150.0f, 1.0f },
    };
    // Each row starts from a new processor, so no case sees what an earlier one changed.
    for (const auto& c : cases)
    {
        Processor p;
        const auto xml = presetXml (c.attributes, c.tag);
        ASSERT_NE (xml, nullptr);
        p.applyPresetXml (xml.get());
        SCOPED_TRACE (xml->toString());
        EXPECT_EQ (p.presetName, c.presetName);
        EXPECT_EQ (p.guiSize.load(), c.guiSize);
        EXPECT_EQ (p.skin.load(), c.skin);
        EXPECT_EQ (p.meterType.load(), c.meterType);
        EXPECT_EQ (p.displayDuo.load(), c.displayDuo);
        EXPECT_EQ (p.displaySolo.load(), c.displaySolo);
        EXPECT_FLOAT_EQ (p.trimL->get(), c.trimL);
        EXPECT_EQ (p.link->get(), c.link);
        EXPECT_FLOAT_EQ (p.setting (Setting::RiseVU), c.riseVU);
        EXPECT_FLOAT_EQ (p.setting (Setting::RmsOffset), c.rmsOffset);
        // None of the rows carries an InstanceLabel, so the label keeps its starting text.
        EXPECT_EQ (p.instanceLabel, "type in some naughty stuff ...");
        expectAllInRange (p);
    }
}

// A null element, a tag that differs even only in case or by a suffix, and text that fails to
// parse must each leave the whole state as it was.
TEST_F (PresetForm, ForeignTagsAndUnparsableTextsChangeNothing)
{
    Processor p;
    setEverythingOffDefault (p);
    const StateSnapshot before (p);

    p.applyPresetXml (nullptr);
    p.applyPresetXml (presetXml (R"(presetname="x" Skin="3")", "OrvandellQARNSettings").get());
    p.applyPresetXml (presetXml (R"(presetname="x" Skin="3")", "orvandellqarn").get());
    for (const auto* text : { "", "not xml", "<OrvandellQARN presetname=\"x\"", "<?xml version=\"1.0\"?>",
                              "<Other presetname=\"x\"/>", "<!DOCTYPE x><OrvandellQARN presetname=\"x\"/>" })
        p.loadPresetFromString (text);
    // A text that opens 200000 nested elements ahead of an otherwise valid preset element is
    // refused as a whole.
    p.loadPresetFromString (juce::String::repeatedString ("<a>", 200000) + "<OrvandellQARN presetname=\"x\"/>");
    EXPECT_EQ (StateSnapshot (p), before);
}

TEST_F (PresetForm, WrittenPresetReadsBackExactly)
{
    Processor source;
    setEverythingOffDefault (source);
    juce::XmlElement xml (stateTagName());
    source.writeStateXml (xml);

    Processor target;
    target.loadPresetFromString (xml.toString());
    const StateSnapshot a (source), b (target);
    EXPECT_EQ (b.presetName, a.presetName);
    EXPECT_EQ (b.instanceLabel, a.instanceLabel);
    expectSamePresetState (b, a);
    // The reading side gets the same kind of check as on the writing side: lastpresetnumber is
    // never written, so the target keeps -1.
    EXPECT_EQ (b.guiSize, 3); // not "DEFAULT", so the size is neither written nor read
    EXPECT_EQ (b.lastPresetNumber, -1);
    // A setting with one decimal has a step of 0.1, so it may differ from the source by up to 0.05
    // plus a small float margin.
    for (size_t i = 0; i < a.settings.size(); ++i)
    {
        // The text keeps the setting's decimals.
        const auto step = std::pow (10.0f, -static_cast<float> (source.settingParams[i]->decimals));
        EXPECT_NEAR (b.settings[i], a.settings[i], 0.5f * step + 1.0e-4f) << settingsTable[i].id;
    }
}

// Factory preset sources are single-line texts whose header is followed by a space rather than
// CRLF; only the eighth has category 1. None carries the size, label, skin or last preset number,
// so loading one keeps those.
TEST_F (FactoryPresets, ParseWithTheirNamesAndCategories)
{
    const char* names[] = { "Standard VU", "PPM Type I - DIN", "Standard RMS-Meter", "RMS-Meter +3dB (AES-17)",
                            "K-12 Meter",  "K-14 Meter",       "K-20 Meter",         "Subtle Widening" };
    Processor p;
    ASSERT_EQ (p.factoryPresetTexts.size(), 8);
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_TRUE (factoryPresetXml[i].startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OrvandellQARN "));
        EXPECT_FALSE (factoryPresetXml[i].containsAnyOf ("\r\n"));
        ASSERT_NE (p.factoryPresets[i], nullptr);
        EXPECT_EQ (p.factoryPresets[i]->getStringAttribute ("presetname"), names[i]);
        EXPECT_EQ (p.factoryPresets[i]->getIntAttribute ("presetcategory"), i == 7 ? 1 : 0);
        for (const auto* absent : { "GUIsize", "InstanceLabel", "Skin", "ShowInstanceLabel", "lastpresetnumber" })
            EXPECT_FALSE (p.factoryPresets[i]->hasAttribute (absent)) << names[i] << " " << absent;

        // The list holds the texts as JUCE writes them back.
        EXPECT_EQ (p.factoryPresetTexts[static_cast<int> (i)], p.factoryPresets[i]->toString());
        // The first eight entries of presetList are these re-serialised texts rather than the
        // source strings.
        EXPECT_EQ (p.presetList[static_cast<int> (i)], p.factoryPresetTexts[static_cast<int> (i)]);
    }
}

// Each row gives the meter type and settings that factory preset 0 to 6 must leave behind.
TEST_F (FactoryPresets, EachSetsWhatItCarries)
{
    struct Case
    {
        int index, meterType, rmsOffset;
        bool rmsAnalog;
        float redThreshold, comfortZone;
    };
    const Case cases[] = {
        { 0, 0, 1, true, 0.0f, 12.0f },  { 1, 1, 1, true, 0.0f, 12.0f }, { 2, 2, 0, true, 0.0f, 12.0f },
        { 3, 2, 1, false, 0.0f, 12.0f }, { 4, 2, 2, false, 4.0f, 4.0f }, { 5, 2, 3, false, 4.0f, 4.0f },
        { 6, 2, 4, false, 4.0f, 4.0f },
    };
    for (const auto& c : cases)
    {
        Processor p;
        // Start away from the preset's values, so that every value is seen to be set.
        p.settingParams[Setting::RMSanalog]->setPlainValue (c.rmsAnalog ? 0.0f : 1.0f);
        p.settingParams[Setting::RmsOffset]->setPlainValue (c.rmsOffset == 0 ? 4.0f : 0.0f);
        // 1 - jmin(1, meterType) gives 1 for an expected 0 and 0 for an expected 1 or 2, so the
        // starting meter type always differs from the one the preset must set.
        p.meterType = 1 - juce::jmin (1, c.meterType);
        p.applyPresetXml (p.factoryPresets[static_cast<size_t> (c.index)].get());

        SCOPED_TRACE (c.index);
        EXPECT_EQ (p.meterType.load(), c.meterType);
        EXPECT_FLOAT_EQ (p.setting (Setting::RmsOffset), static_cast<float> (c.rmsOffset));
        // The analog flag, red threshold and comfort zone are only checked from the third preset
        // on.
        if (c.index >= 2)
        {
            EXPECT_EQ (p.settingOn (Setting::RMSanalog), c.rmsAnalog);
            EXPECT_FLOAT_EQ (p.setting (Setting::RmsRedThreshold), c.redThreshold);
            EXPECT_FLOAT_EQ (p.setting (Setting::RmsComfortZone), c.comfortZone);
        }
        // CalVU and Overshoot keep the values the writer shows as defaults, so none of these
        // presets moves them.
        EXPECT_FLOAT_EQ (p.setting (Setting::CalVU), -18.0f);
        EXPECT_FLOAT_EQ (p.setting (Setting::Overshoot), 1.0f);
    }
}

TEST_F (FactoryPresets, SubtleWideningChangesOnlyWhatItCarries)
{
    Processor p;
    setEverythingOffDefault (p);
    // Solo mode is moved off its default first, so keeping it shows the preset does not reset it.
    p.displaySolo = 1;
    const StateSnapshot before (p);

    p.applyPresetXml (p.factoryPresets[7].get());
    const StateSnapshot after (p);

    EXPECT_EQ (after.presetName, "Subtle Widening");
    EXPECT_EQ (after.meterType, 0);
    EXPECT_EQ (after.displayDuo, 1);
    EXPECT_FLOAT_EQ (after.trims[0], 0.0f);
    EXPECT_FLOAT_EQ (after.trims[1], 0.0f);
    EXPECT_NEAR (after.trims[2], -0.2f, 1.0e-5f);
    EXPECT_NEAR (after.trims[3], 0.2f, 1.0e-5f);
    EXPECT_FALSE (after.link);

    // Untouched: label, size, skin, solo mode, preset number and every setting it lacks.
    EXPECT_EQ (after.instanceLabel, before.instanceLabel);
    EXPECT_EQ (after.guiSize, before.guiSize);
    EXPECT_EQ (after.skin, before.skin);
    EXPECT_EQ (after.displaySolo, 1);
    EXPECT_EQ (after.lastPresetNumber, before.lastPresetNumber);
    for (int i = 0; i < numSettings; ++i)
    {
        // Only the three settings the preset carries may change; every other setting is compared
        // to its value before the load.
        const auto carried = i == Setting::ForceMono || i == Setting::ShowDualMeters || i == Setting::ShowMetersOnly;
        if (carried)
            continue;
        EXPECT_EQ (after.settings[static_cast<size_t> (i)], before.settings[static_cast<size_t> (i)])
            << settingsTable[static_cast<size_t> (i)].id;
    }
    EXPECT_FALSE (p.settingOn (Setting::ForceMono));
    EXPECT_TRUE (p.settingOn (Setting::ShowDualMeters));
    EXPECT_FALSE (p.settingOn (Setting::ShowMetersOnly));
}

// A setting just below zero is written "0.0", which reads back and is written again the same
// ("-0.0" read back as 0 and came out "0.0" the next time).
TEST_F (PresetForm, AValueThatRoundsToZeroIsWrittenWithoutASign)
{
    Processor p;
    // One decimal: -0.00001 rounds to zero and must be written "0.0".
    p.settingParams[Setting::CalVU]->setPlainValue (-0.00001f);
    // Two decimals: -0.001 rounds to zero and must be written "0.00".
    p.settingParams[Setting::LEDclipLevel]->setPlainValue (-0.001f);
    juce::XmlElement xml (stateTagName());
    p.writeStateXml (xml);
    EXPECT_EQ (xml.getStringAttribute ("CalVU"), "0.0");
    EXPECT_EQ (xml.getStringAttribute ("LEDclipLevel"), "0.00");

    Processor again;
    again.loadPresetFromString (xml.toString());
    juce::XmlElement rewritten (stateTagName());
    again.writeStateXml (rewritten);
    // Reading the written text and writing again must give exactly the same text.
    EXPECT_EQ (rewritten.toString(), xml.toString());
}
