#include "StateTestSupport.h"
#include "TestSupport.h"

#include "engine/SafeXml.h"

using namespace qarn::test;

TEST (SafeXml, BoundsNestingAttributesAndDtd)
{
    ScopedUserHome home; // no default.xml or presets left by other tests
    const juce::String ok = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- a <comment> -->\r\n"
                            "<OrvandellQARN a=\"1\" b=\"&lt;x&gt;\"><![CDATA[<<<]]></OrvandellQARN>\r\n";
    EXPECT_NE (SafeXml::parse (ok), nullptr);

    struct Case
    {
        const char* what;
        juce::String text;
        bool accepted;
    };
    const Case cases[] = {
        { "32 elements", juce::String::repeatedString ("<a>", 32) + juce::String::repeatedString ("</a>", 32), true },
        { "33 elements", juce::String::repeatedString ("<a>", 33) + juce::String::repeatedString ("</a>", 33), false },
        { "33 flat elements", "<r>" + juce::String::repeatedString ("<a/>", 32) + "</r>", false },
        { "elements behind entities", "<r>" + juce::String::repeatedString ("&<a>;", 40) + "</r>", false },
        { "deep", juce::String::repeatedString ("<a ", 1000000), false },
        { "1024 attributes", "<r " + juce::String::repeatedString ("a=\"\" ", 1024) + "/>", true },
        { "1025 attributes", "<r " + juce::String::repeatedString ("a=\"\" ", 1025) + "/>", false },
        { "attribute flood", "<r " + juce::String::repeatedString ("a=\"\" ", 300000) + "/>", false },
        { "flood in single quotes", "<r " + juce::String::repeatedString ("a='' ", 1025) + "/>", false },
        { "flood behind comments", "<r " + juce::String::repeatedString ("a=<!---->\"\" ", 1025) + "/>", false },
        { "flood behind white space", "<r " + juce::String::repeatedString ("a=\r\n \"\" ", 1025) + "/>", false },
        // A '=' inside a value, as a label may hold, is no attribute.
        { "'=' in a value", "<r a=\"" + juce::String::repeatedString ("x = y, ", 2000) + "\"/>", true },
        { "DTD", "<!DOCTYPE a [<!ENTITY a \"&a;\">]><a>&a;</a>", false }, // JUCE loops for ever on this one
        { "dtd in any case", "<!doctype a><a/>", false },
        { "cut short", "<OrvandellQARN a=\"1\" ", false },
        { "cut inside a value", "<OrvandellQARN a=\"1>", false },
        { "empty", "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (SafeXml::parse (c.text) != nullptr, c.accepted) << c.what;
}

// Mutations of valid host chunks and preset texts: nothing may crash, hang or leave a value
// outside its range, and a chunk that is refused leaves the processor exactly as it was.
TEST (HostileInput, RandomisedMutationsOfChunksAndPresets)
{
    ScopedUserHome home; // no default.xml or presets left by other tests
    ScopedAllowJuceAssertions allow; // mutated names trip JUCE's name checks, which only log

    Processor source;
    setEverythingOffDefault (source);
    const auto validChunk = stateOf (source);
    juce::XmlElement presetXml (stateTagName());
    source.writeStateXml (presetXml);
    const auto validPreset = presetXml.toString();

    const char* const tokens[] = { "<", ">", "/>", "\"", "=", "&", "&#x110000;", "&#0;", "nan", "-inf", "1e40", "abc",
                                   "-1", "99999999999", "<a>", "<!DOCTYPE", "<!--", "OrvandellQARNdeluxe", "\xff",
                                   "\xc3", "\x00", "MeterType=\"5\" ", "GUIsize=\"-9\" ", "Skin=\"8\" " };

    juce::Random random (0x51a7e);
    Processor p;
    int refused = 0, applied = 0;
    for (int round = 0; round < 3000; ++round)
    {
        const bool chunk = (round % 2) == 0;
        auto data = chunk ? validChunk : juce::MemoryBlock (validPreset.toRawUTF8(), validPreset.getNumBytesAsUTF8());
        auto bytes = [&data] { return static_cast<uint8_t*> (data.getData()); };

        const auto edits = 1 + random.nextInt (4);
        for (int e = 0; e < edits && data.getSize() > 0; ++e)
        {
            const auto size = static_cast<int> (data.getSize());
            const auto at = static_cast<size_t> (random.nextInt (size));
            const auto upTo = [&] (int most) {
                return static_cast<size_t> (random.nextInt (juce::jmin (most, size - static_cast<int> (at)) + 1));
            };
            switch (random.nextInt (6))
            {
                case 0: bytes()[at] = static_cast<uint8_t> (random.nextInt (256)); break;
                case 1: data.setSize (at); break;
                case 2: data.removeSection (at, upTo (64)); break;
                case 3:
                {
                    const auto* token = tokens[random.nextInt (juce::numElementsInArray (tokens))];
                    data.insert (token, juce::jmax<size_t> (1, strlen (token)), at);
                    break;
                }
                case 4: // repeat a stretch, up to a few kilobytes
                {
                    const juce::MemoryBlock stretch (bytes() + at, upTo (40));
                    for (int r = random.nextInt (100); --r >= 0;)
                        data.insert (stretch.getData(), stretch.getSize(), at);
                    break;
                }
                default: // the length field of a chunk
                    if (chunk && size >= 8)
                    {
                        const uint32_t lengths[] = { 0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu,
                                                     static_cast<uint32_t> (random.nextInt (size)) };
                        const auto length = lengths[random.nextInt (6)];
                        for (int i = 0; i < 4; ++i)
                            bytes()[4 + i] = static_cast<uint8_t> (length >> (8 * i));
                    }
                    break;
            }
        }

        const StateSnapshot before (p);
        if (chunk)
        {
            p.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
            const auto xml = SafeXml::parseStateChunk (data.getData(), static_cast<int> (data.getSize()));
            const auto tag = xml != nullptr ? xml->getTagName() : juce::String();
            const auto accepted = tag == "OrvandellQARN" || tag == "OrvandellQARNdeluxe";
            if (! accepted)
            {
                ++refused;
                EXPECT_EQ (StateSnapshot (p), before) << "round " << round;
            }
            else
            {
                ++applied;
            }
        }
        else
        {
            const auto size = static_cast<int> (data.getSize());
            p.loadPresetFromString (juce::String::createStringFromData (data.getData(), size));
        }

        expectAllInRange (p);

        // Whatever was taken in, the processor's own state stays readable.
        const auto own = stateOf (p);
        EXPECT_NE (SafeXml::parseStateChunk (own.getData(), static_cast<int> (own.getSize())), nullptr);
        if (HasFailure())
        {
            ADD_FAILURE() << "round " << round;
            break;
        }

        // Start again from a valid state now and then, so that later rounds see changes too.
        if (round % 50 == 0)
            setState (p, validChunk);
    }
    // Both outcomes were exercised.
    EXPECT_GT (refused, 100);
    EXPECT_GT (applied, 100);
}

// Texts that the user types (preset name, instance label) may hold any characters; what this
// program writes, it must read back, in both forms and in a preset with the `OrvandellQARNdeluxe` tag. (Only a
// text with over a thousand "='" in it would still be taken for an attribute flood.)
TEST (SafeXml, AcceptsEverythingThisProgramWrites)
{
    ScopedUserHome home; // no default.xml or presets left by other tests
    Processor source;
    source.presetName = juce::String::repeatedString ("=", 3000) + "a='b' c=\"d\" <e> & ";
    source.instanceLabel = juce::String::repeatedString ("x = 1, ", 1500) + juce::String::fromUTF8 ("\xf0\x9f\x8e\x9a");
    source.skin = 5;

    Processor fromChunk;
    setState (fromChunk, stateOf (source));
    EXPECT_EQ (fromChunk.presetName, source.presetName);
    EXPECT_EQ (fromChunk.instanceLabel, source.instanceLabel);
    EXPECT_EQ (fromChunk.skin.load(), 5);

    juce::XmlElement xml (stateTagName());
    source.writeStateXml (xml);
    Processor fromText;
    fromText.loadPresetFromString (xml.toString());
    EXPECT_EQ (fromText.presetName, source.presetName);
    EXPECT_EQ (fromText.instanceLabel, source.instanceLabel);
    EXPECT_EQ (fromText.skin.load(), 5);

    // Presets with the `OrvandellQARNdeluxe` tag carry some thirty attributes more.
    for (const auto* name : { "Monitor", "PolarityL", "PolarityR", "MuteL", "MuteR", "FilterOn", "FilterHPFtype",
                              "FilterHPF", "FilterLPFtype", "FilterLPF", "DynEqOn", "DynEqListen", "DynEqType",
                              "DynEqFreq", "DynEqDepth", "MonoMakerOn", "MonoMakerFreq", "MonoMakerAmountPct",
                              "ShowChannelTools", "ShowPanel", "RiseBBC", "FallBBC", "RiseEBU", "FallEBU",
                              "RiseNordic", "FallNordic", "CalBBC", "CalEBU", "CalNordic", "Weighting" })
        xml.setAttribute (name, "1");
    xml.setTagName ("OrvandellQARNdeluxe");
    xml.setAttribute ("MeterType", 3);
    Processor fromDeluxe;
    fromDeluxe.loadPresetFromString (xml.toString());
    EXPECT_EQ (fromDeluxe.presetName, source.presetName);
    EXPECT_EQ (fromDeluxe.meterType.load(), 1);
}

TEST (HostileInput, CharacterReferencesBeyondUnicodeDoNotSpoilTheSavedState)
{
    ScopedUserHome home; // no default.xml or presets left by other tests
    ScopedAllowJuceAssertions allow;
    Processor p;
    p.loadPresetFromString (R"(<OrvandellQARN presetname="a&#x110000;b&#xFFFFFFFF;c" InstanceLabel="&#1114112;x&#0;y" Skin="4"/>)");
    EXPECT_EQ (p.skin.load(), 4);
    EXPECT_EQ (p.presetName, "abc");
    EXPECT_EQ (p.instanceLabel, "xy");

    Processor fresh;
    setState (fresh, stateOf (p));
    EXPECT_EQ (fresh.presetName, "abc");
    EXPECT_EQ (fresh.instanceLabel, "xy");
    EXPECT_EQ (fresh.skin.load(), 4);
}
