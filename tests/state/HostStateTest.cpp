/*
 * Tests the state block the Processor gives hosts through getStateInformation and takes back
 * through setStateInformation. The block is a four-byte "VC2!" tag, then a 32-bit little-endian
 * length, then the XML text on one line, then a zero byte. The tests fix the attribute order and
 * the normalised values, check that round trips into fresh processors reproduce every field, and
 * check how the reader limits, defaults and maps what it finds. They also check that rejected
 * blocks leave the processor exactly as it was. Blocks are made with stateOf or chunkWithText and
 * read back with setState.
 */
#include "StateTestSupport.h"
#include "TestSupport.h"

#include "engine/HostParameters.h"

using namespace qarn::test;

namespace
{
// Names are collected in document order, so that comparisons check order as well as presence.
juce::StringArray attributeNames (const juce::XmlElement& xml)
{
    juce::StringArray names;
    for (int i = 0; i < xml.getNumAttributes(); ++i)
        names.add (xml.getAttributeName (i));
    return names;
}

// The preset order: the name, GUIsize only if asked for, ten fixed fields, then one attribute per
// settingsTable row in table order.
juce::StringArray presetFormOrder (bool withGuiSize)
{
    juce::StringArray names { "presetname" };
    if (withGuiSize)
        names.add ("GUIsize");
    names.addArray (juce::StringArray { "InstanceLabel", "Skin", "MeterType", "DisplayDuo", "DisplaySolo", "TrimL",
                                        "TrimR", "TrimMid", "TrimSide", "Link" });
    for (const auto& row : settingsTable)
        names.add (row.id);
    return names;
}
} // namespace

// Each test of these suites has its own empty user folder, `home`.
using HostState = qarn::test::WithOwnUserHome;

TEST_F (HostState, ChunkIsByteExactWithTheXmlOnOneLine)
{
    Processor p;
    const auto block = stateOf (p);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());

    // The framing alone is nine bytes (tag, length and trailing zero), so a larger block holds
    // some text.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    // The length counts only the text, so it is the total size minus 4 + 4 + 1.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), static_cast<uint32_t> (block.getSize() - 9));
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = chunkText (block);
    // The declaration and the root element are joined by a space, with no line break.
    EXPECT_TRUE (text.startsWith (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OrvandellQARN presetname=\"DEFAULT\" GUIsize=\"3\" "))
        << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.endsWith ("/>"));
}

TEST_F (HostState, AttributesComeInTheWritersOrderWithNormalisedValues)
{
    Processor p;
    for (const bool isDefault : { true, false })
    {
        // With the name DEFAULT, GUIsize sits right after presetname; with any other name it moves
        // to the end, after lastpresetnumber.
        p.presetName = isDefault ? "DEFAULT" : "Mine";
        // Trims are normalised over -24..24 dB, so 12 dB is written as (12 + 24) / 48 = 0.75, and
        // the untouched TrimR at 0 dB is written as 0.5.
        p.trimL->setValueNotifyingHost (p.trimL->convertTo0to1 (12.0f));
        p.link->setValueNotifyingHost (1.0f);
        const auto xml = juce::parseXML (chunkText (stateOf (p)));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "OrvandellQARN");

        auto expected = presetFormOrder (isDefault);
        expected.add ("lastpresetnumber");
        if (! isDefault)
            expected.add ("GUIsize");
        EXPECT_EQ (attributeNames (*xml), expected);

        EXPECT_EQ (xml->getStringAttribute ("TrimL"), "0.75");
        EXPECT_EQ (xml->getStringAttribute ("TrimR"), "0.5");
        EXPECT_EQ (xml->getStringAttribute ("Link"), "1.0");
        // RiseVU is normalised over 150..1500, so its default of 300 is written as (300 - 150) /
        // 1350.
        EXPECT_NEAR (xml->getDoubleAttribute ("RiseVU"), 150.0 / 1350.0, 1.0e-7);
        EXPECT_EQ (xml->getStringAttribute ("ShowMeterValues"), "1.0");
        EXPECT_EQ (xml->getStringAttribute ("lastpresetnumber"), "-1");
    }
}

TEST_F (HostState, RoundTripReproducesEveryFieldInAFreshProcessor)
{
    Processor source;
    // Every field is moved off its default, so a field the reader drops cannot pass by matching a
    // default.
    setEverythingOffDefault (source);
    const StateSnapshot written (source);

    Processor target;
    setState (target, stateOf (source));
    const StateSnapshot read (target);

    EXPECT_EQ (read.presetName, written.presetName);
    EXPECT_EQ (read.instanceLabel, written.instanceLabel);
    EXPECT_EQ (read.lastPresetNumber, 9);
    EXPECT_EQ (read.guiSize, written.guiSize);
    expectSamePresetState (read, written);
    EXPECT_TRUE (read.link);
    // Settings pass through normalised text, so they are compared within a relative tolerance of
    // about 1e-6.
    for (size_t i = 0; i < read.settings.size(); ++i)
        EXPECT_NEAR (read.settings[i], written.settings[i], 1.0e-6f * (1.0f + std::abs (written.settings[i])))
            << settingsTable[i].id;

    // A second trip changes nothing more.
    Processor third;
    // A second round trip must reproduce the first read exactly.
    setState (third, stateOf (target));
    EXPECT_EQ (StateSnapshot (third), read);
}

// The settings travel normalised; each comes back exactly as written, and the document written
// from what was read is the one read. Fresh defaults (RmsComfortZone 12 of 0 to 21 came back a
// float step above 12), values a host sent, and values set on the GUI, near zero too.
TEST_F (HostState, EverySettingReadsBackAsWrittenAndWritesTheSameDocument)
{
    // A fixed seed makes a failing round repeat on every run.
    juce::Random random (0x5e77);
    Processor source, target, third;
    for (int round = 0; round < 300; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        // Odd rounds set normalised values as a host would; even rounds after round 0 set plain
        // values as the GUI would.
        const bool fromHost = round % 2 == 1;
        if (round == 0)
            source.settingParams[Setting::RiseDIN]->value = -0.0f; // as a default.xml may say
        for (auto& param : source.settingParams)
        {
            if (round == 0)
                break; // the defaults
            if (fromHost)
                param->setFromState (random.nextInt (4) == 0 ? random.nextDouble() * 1.0e-6 : random.nextDouble());
            else
            {
                const auto span = param->maximum - param->minimum;
                // Three kinds of plain value: anywhere in the range, a tiny value under 1e-7, and
                // a whole number inside the range.
                const float plains[] = { param->minimum + span * random.nextFloat(), 1.0e-7f * random.nextFloat(),
                                         std::round (param->minimum + span * random.nextFloat()) };
                param->setPlainValue (plains[random.nextInt (3)]);
            }
        }
        const auto written = stateOf (source);
        setState (target, written);
        // Exact equality is checked only for defaults and host values; GUI plain values may shift
        // once normalised, so those rounds only require that the rewritten document matches.
        if (round == 0 || fromHost)
        {
            for (size_t i = 0; i < numSettings; ++i)
                EXPECT_EQ (target.settingParams[i]->value.load(), source.settingParams[i]->value.load())
                    << settingsTable[i].id;
        }
        const auto again = stateOf (target);
        EXPECT_TRUE (again == written);
        setState (third, again);
        EXPECT_TRUE (StateSnapshot (third) == StateSnapshot (target));
        // The loop stops at the first failing round so that the output stays readable.
        if (HasFailure())
            break;
    }
}

TEST_F (HostState, ReaderRulesForNameIndicesAndTheDeluxeTag)
{
    struct Case
    {
        const char* attributes;
        const char* tag;
        juce::String presetName;
        int guiSize, displayDuo, displaySolo, skin, meterType, lastPreset;
    };
    // An empty presetname reads as "PRESETS". Indices are limited (GUIsize 9 to 5, DisplayDuo 7 to
    // 1, DisplaySolo 3 to 2, Skin 8 to 7, MeterType 3 to 2), and negative values give 0, except
    // lastpresetnumber, which keeps -7. Under the deluxe tag MeterType maps 0 to 0, 1 and 3 to 1,
    // and 5 and 6 to 2.
    const Case cases[] = {
        { R"(presetname="")", "OrvandellQARN", "PRESETS", 0, 0, 0, 0, 0, 0 },
        { R"(GUIsize="3" DisplayDuo="1" DisplaySolo="2" Skin="5" lastpresetnumber="4")", "OrvandellQARN", "PRESETS", 3,
          1, 2, 5, 0, 4 },
        { R"(presetname="x" GUIsize="9" DisplayDuo="7" DisplaySolo="3" Skin="8" MeterType="3")", "OrvandellQARN", "x",
          5, 1, 2, 7, 2, 0 },
        { R"(GUIsize="-2" DisplayDuo="-1" DisplaySolo="-5" Skin="-1" MeterType="-4" lastpresetnumber="-7")",
          "OrvandellQARN", "PRESETS", 0, 0, 0, 0, 0, -7 },
        { R"(MeterType="0")", "OrvandellQARNdeluxe", "PRESETS", 0, 0, 0, 0, 0, 0 },
        { R"(MeterType="3")", "OrvandellQARNdeluxe", "PRESETS", 0, 0, 0, 0, 1, 0 },
        { R"(MeterType="1")", "OrvandellQARNdeluxe", "PRESETS", 0, 0, 0, 0, 1, 0 },
        { R"(MeterType="5")", "OrvandellQARNdeluxe", "PRESETS", 0, 0, 0, 0, 2, 0 },
        { R"(MeterType="6")", "OrvandellQARNdeluxe", "PRESETS", 0, 0, 0, 0, 2, 0 },
        { R"(MeterType="1")", "OrvandellQARN", "PRESETS", 0, 0, 0, 0, 1, 0 },
    };
    for (const auto& c : cases)
    {
        Processor p;
        // Starting at 3 shows that an absent lastpresetnumber reads as 0, not as the old value.
        p.lastPresetNumber = 3;
        const auto text =
            juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <") + c.tag + " " + c.attributes + "/>";
        setState (p, chunkWithText (text));
        SCOPED_TRACE (text);
        EXPECT_EQ (p.presetName, c.presetName);
        EXPECT_EQ (p.instanceLabel, "");
        EXPECT_EQ (p.guiSize.load(), c.guiSize);
        EXPECT_EQ (p.displayDuo.load(), c.displayDuo);
        EXPECT_EQ (p.displaySolo.load(), c.displaySolo);
        EXPECT_EQ (p.skin.load(), c.skin);
        EXPECT_EQ (p.meterType.load(), c.meterType);
        EXPECT_EQ (p.lastPresetNumber, c.lastPreset);
    }
}

TEST_F (HostState, TrimsLinkAndSettingsAreClampedAndTheLegacySwitchWins)
{
    struct Case
    {
        const char* attributes;
        float trimL, trimR;
        bool link;
        float riseVU, rmsOffset;
    };
    // Trims outside 0..1 are limited (7 gives 24 dB), and the link is on from 0.5 up. RiseVU runs
    // over 150..1500. RMSplus3, when present, overrides RmsOffset: 1 gives 1 and 0 gives 0. When
    // TrimL appears twice, the first value counts.
    const Case cases[] = {
        { R"(TrimL="1.0" TrimR="0.0" Link="1.0" RiseVU="1.0" RmsOffset="0.75")", 24.0f, -24.0f, true, 1500.0f, 3.0f },
        { R"(TrimL="7" TrimR="-3" Link="0.5" RiseVU="-2")", 24.0f, -24.0f, true, 150.0f, 1.0f },
        { R"(TrimL="0.625" Link="0.49" RmsOffset="0.75" RMSplus3="1")", 6.0f, 0.0f, false, 300.0f, 1.0f },
        { R"(RmsOffset="0.75" RMSplus3="0")", 0.0f, 0.0f, false, 300.0f, 0.0f },
        { R"(TrimL="nan" TrimR="inf" RiseVU="nan" RmsOffset="-inf")", -24.0f, 24.0f, false, 150.0f, 0.0f },
        { R"(TrimL="1e40" TrimR="abc" RiseVU="1e40")", 24.0f, -24.0f, false, 1500.0f, 1.0f },
        { R"(TrimL="0.75" TrimL="0.25")", 12.0f, 0.0f, false, 300.0f, 1.0f }, // the first occurrence counts
    };
    for (const auto& c : cases)
    {
        Processor p;
        const auto text =
            juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OrvandellQARN ") + c.attributes + "/>";
        setState (p, chunkWithText (text));
        SCOPED_TRACE (text);
        EXPECT_FLOAT_EQ (p.trimL->get(), c.trimL);
        EXPECT_FLOAT_EQ (p.trimR->get(), c.trimR);
        EXPECT_EQ (p.link->get(), c.link);
        EXPECT_FLOAT_EQ (p.setting (Setting::RiseVU), c.riseVU);
        EXPECT_FLOAT_EQ (p.setting (Setting::RmsOffset), c.rmsOffset);
        // Whatever the input, every setting must end inside its range.
        expectAllInRange (p);
    }
}

TEST_F (HostState, RejectedChunksChangeNothing)
{
    Processor source;
    setEverythingOffDefault (source);
    const auto valid = stateOf (source);

    // Each corrupted case changes one copy of the valid block and leaves the original as it was.
    auto withByte = [&valid] (size_t index, uint8_t value)
    {
        auto b = valid;
        static_cast<uint8_t*> (b.getData())[index] = value;
        return b;
    };
    // Writes the length into bytes 4..7, low byte first.
    auto withLength = [&valid] (uint32_t length)
    {
        auto b = valid;
        auto* bytes = static_cast<uint8_t*> (b.getData());
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = static_cast<uint8_t> (length >> (8 * i));
        return b;
    };
    // "<OrvandellQARN x=\"" is 18 bytes, then the two bytes of an a-umlaut.
    const auto umlaut = chunkWithText (juce::String::fromUTF8 ("<OrvandellQARN x=\"\xc3\xa4\"/>"));
    // One hundred thousand unclosed nested tags, to show that deep nesting is rejected without
    // changing any state.
    const auto deep = juce::String::repeatedString ("<OrvandellQARN>", 100000);

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };
    // 8 + 19 keeps the header and only the first byte of the two-byte umlaut. The global settings
    // tag and near-miss tags are rejected like any other foreign tag.
    const Case cases[] = {
        { "empty", juce::MemoryBlock() },
        { "eight bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "first byte changed", withByte (0, 'X') },
        { "length 0", withLength (0) },
        { "negative length", withLength (0x80000000u) },
        { "not UTF-8", withByte (20, 0xff) },
        { "cut inside a UTF-8 sequence", juce::MemoryBlock (umlaut.getData(), 8 + 19) },
        { "not XML", chunkWithText ("hello, world") },
        { "truncated", juce::MemoryBlock (valid.getData(), valid.getSize() / 2) },
        { "foreign tag", chunkWithText ("<OrvandellQARNx presetname=\"x\" Skin=\"3\"/>") },
        { "settings tag", chunkWithText ("<OrvandellQARNSettings presetname=\"x\"/>") },
        { "deeply nested", chunkWithText (deep) },
        { "DTD", chunkWithText ("<!DOCTYPE a [<!ENTITY a \"&a;\">]><OrvandellQARN presetname=\"&a;\"/>") },
    };

    Processor p;
    setEverythingOffDefault (p);
    // A distinct name and off-default fields make any partly applied block show up in the
    // snapshot.
    p.presetName = "untouched";
    const StateSnapshot before (p);
    for (const auto& c : cases)
    {
        setState (p, c.block);
        EXPECT_EQ (StateSnapshot (p), before) << c.what;
    }
    // Null data with a non-zero size must be ignored as well.
    p.setStateInformation (nullptr, 100);
    EXPECT_EQ (StateSnapshot (p), before);
}

TEST_F (HostState, LengthBeyondTheDataIsCutToTheData)
{
    Processor source;
    source.presetName = "Long";
    auto block = stateOf (source);
    auto* bytes = static_cast<uint8_t*> (block.getData());
    // The length becomes 0x7fffffff, still positive but far beyond the block, and the reader uses
    // the bytes that are present, so the name still reads back.
    bytes[4] = bytes[5] = bytes[6] = 0xff;
    bytes[7] = 0x7f;

    Processor p;
    setState (p, block);
    EXPECT_EQ (p.presetName, "Long");
}
