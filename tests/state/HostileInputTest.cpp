#include "StateTestSupport.h"
#include "TestSupport.h"

#include "engine/PresetScreen.h"
#include "engine/SafeXml.h"
#include "engine/StateAttributes.h"

#include <functional>
#include <vector>

using namespace qarn::test;

namespace
{
// The bytes as they stand, as a file or the clipboard may hold them (not decoded first).
juce::String bytes (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

// What each reader makes of a text: the start-up readers (default.xml, a preset in the user
// folder, settings.xml), then a preset text (the clipboard), a preset file and a host state, each
// applied to skin 1.
struct EveryReader
{
    int presetCount, skin, refreshRate;
    std::vector<StateSnapshot> before, after;
};

// The bytes as they stand in each: files, the clipboard's text, a host state.
EveryReader readEverywhere (const std::string& bytes)
{
    ScopedUserHome caseHome;
    const auto product = caseHome.configHome().getChildFile ("Orvandell").getChildFile ("QARN");
    EXPECT_TRUE (product.getChildFile ("UserPresets").createDirectory().wasOk());
    for (const auto& file : { product.getChildFile ("UserPresets").getChildFile ("user.xml"),
                              product.getChildFile ("default.xml"), product.getChildFile ("settings.xml") })
        EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    // Copied as they are, as JUCE takes the clipboard's text.
    const auto text = juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));
    const auto chunk = chunkWithBytes (bytes);

    Processor p; // reads default.xml, the preset folder and settings.xml
    EveryReader o { p.presetCount, p.skin.load(), p.globalSettings->needleRefreshRate.load(), {}, {} };
    const std::function<void()> readers[] = {
        [&] { p.loadPresetFromString (text); },
        [&] { p.loadPresetFromFile (product.getChildFile ("default.xml")); },
        [&] { setState (p, chunk); },
    };
    for (const auto& reader : readers)
    {
        p.skin = 1;
        o.before.emplace_back (p);
        reader();
        o.after.emplace_back (p);
    }
    return o;
}

EveryReader readEverywhere (const juce::String& text)
{
    return readEverywhere (text.toStdString());
}
} // namespace

// Tests that build processors read the user folder: each gets an empty one of its own.
using HostileInput = WithOwnUserHome;

TEST (SafeXml, BoundsNestingAttributesAndDtd)
{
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
        // A '=' inside a value, as a label may hold, is no attribute; nor is one before a quote,
        // which JUCE writes as it is.
        { "'=' in a value", "<r a=\"" + juce::String::repeatedString ("x = y, ", 2000) + "\"/>", true },
        { "'= quote' in a value", "<r a=\"" + juce::String::repeatedString ("a = 'b' ", 1300) + "\"/>", true },
        { "'=quote' in two values",
          "<r a=\"" + juce::String::repeatedString ("x='y' ", 1000) + "\" b=\""
              + juce::String::repeatedString ("='", 1000) + "\"/>",
          true },
        { "'=quote' in text", "<r>" + juce::String::repeatedString ("a='b' ", 1100) + "</r>", true },
        { "quotes in a single-quoted value", "<r a='" + juce::String::repeatedString ("b=\"\" ", 1100) + "'/>", true },
        // The parser reads an unknown entity up to the next ';', past the closing quote: what
        // follows is then counted without following quotes.
        { "flood behind an unknown entity", "<r a=\"&x\" '" + juce::String::repeatedString ("b=\"\" ", 1025) + "'/>",
          false },
        { "flood behind a cut entity", "<r a=\"&#x12\" '" + juce::String::repeatedString ("b=\"\" ", 1025) + "'/>",
          false },
        { "elements in a value", "<r a=\"" + juce::String::repeatedString ("<a>", 33) + "\"/>", false },
        // JUCE decodes an overlong form ("\xc0\xa2" is '"', "\xc0\xbc" '<', "\xc0\xbe" '>'), so it is
        // markup however it looks to a reader of the bytes.
        { "flood behind an overlong quote",
          bytes ("<r a=\"\xc0\xa2") + juce::String::repeatedString (" b=''", 1025) + bytes (" z=\xc0\xa2\"/>"), false },
        { "nesting behind an overlong quote",
          bytes ("<r a=\"\xc0\xa2\xc0\xbe") + juce::String::repeatedString (bytes ("\xc0\xbcx\xc0\xbe"), 33) + "\"/>",
          false },
        { "DTD behind an overlong comment end",
          bytes ("<!--\xc0\xad\xc0\xad\xc0\xbe<!DOCTYPE r [<!ENTITY a \"b\">] --><r>&a;</r>"), false },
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
TEST_F (HostileInput, RandomisedMutationsOfChunksAndPresets)
{
    ScopedAllowJuceAssertions allow; // mutated names trip JUCE's name checks, which only log

    Processor source;
    setEverythingOffDefault (source);
    const auto validChunk = stateOf (source);
    juce::XmlElement presetXml (stateTagName());
    source.writeStateXml (presetXml);
    const auto validPreset = presetXml.toString();

    const char* const tokens[] = { "<",
                                   ">",
                                   "/>",
                                   "\"",
                                   "=",
                                   "&",
                                   "&#x110000;",
                                   "&#0;",
                                   "nan",
                                   "-inf",
                                   "1e40",
                                   "abc",
                                   "-1",
                                   "99999999999",
                                   "<a>",
                                   "<!DOCTYPE",
                                   "<!--",
                                   "OrvandellQARNdeluxe",
                                   "\xff",
                                   "\xc3",
                                   "\x00",
                                   "MeterType=\"5\" ",
                                   "GUIsize=\"-9\" ",
                                   "Skin=\"8\" " };

    juce::Random random (0x51a7e);
    Processor p, again;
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
            const auto upTo = [&] (int most)
            { return static_cast<size_t> (random.nextInt (juce::jmin (most, size - static_cast<int> (at)) + 1)); };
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
                        const uint32_t lengths[] = { 0u,          1u,
                                                     0x7fffffffu, 0x80000000u,
                                                     0xffffffffu, static_cast<uint32_t> (random.nextInt (size)) };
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

        // Whatever was taken in, the processor's own state stays readable, and reads back to
        // the same state: written again, it is the same document, in both forms.
        const auto own = stateOf (p);
        EXPECT_NE (SafeXml::parseStateChunk (own.getData(), static_cast<int> (own.getSize())), nullptr);
        setState (again, own);
        expectSameState (StateSnapshot (again), StateSnapshot (p));
        EXPECT_TRUE (stateOf (again) == own);
        juce::XmlElement ownPreset (stateTagName());
        p.writeStateXml (ownPreset);
        again.loadPresetFromString (ownPreset.toString());
        juce::XmlElement presetAgain (stateTagName());
        again.writeStateXml (presetAgain);
        EXPECT_EQ (presetAgain.toString(), ownPreset.toString());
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
    EXPECT_GT (applied, 50);
}

// Texts that the user types (preset name, instance label) may hold any characters; what this
// program writes, it must read back, in both forms and in a preset with the `OrvandellQARNdeluxe` tag.
TEST_F (HostileInput, ReadersAcceptEverythingThisProgramWrites)
{
    Processor source;
    source.presetName = ("a='b' c=\"d\" <e> & " + juce::String::repeatedString ("='", 3000))
                            .substring (0, StateAttributes::maxTextLength);
    source.instanceLabel =
        (juce::String::fromUTF8 ("\xf0\x9f\x8e\x9a") + juce::String::repeatedString ("x = '1', ", 1500))
            .substring (0, StateAttributes::maxTextLength);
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
    for (const auto* name :
         { "Monitor",          "PolarityL",  "PolarityR",     "MuteL",       "MuteR",         "FilterOn",
           "FilterHPFtype",    "FilterHPF",  "FilterLPFtype", "FilterLPF",   "DynEqOn",       "DynEqListen",
           "DynEqType",        "DynEqFreq",  "DynEqDepth",    "MonoMakerOn", "MonoMakerFreq", "MonoMakerAmountPct",
           "ShowChannelTools", "ShowPanel",  "RiseBBC",       "FallBBC",     "RiseEBU",       "FallEBU",
           "RiseNordic",       "FallNordic", "CalBBC",        "CalEBU",      "CalNordic",     "Weighting" })
        xml.setAttribute (name, "1");
    xml.setTagName ("OrvandellQARNdeluxe");
    xml.setAttribute ("MeterType", 3);
    Processor fromDeluxe;
    fromDeluxe.loadPresetFromString (xml.toString());
    EXPECT_EQ (fromDeluxe.presetName, source.presetName);
    EXPECT_EQ (fromDeluxe.meterType.load(), 1);
}

TEST_F (HostileInput, CharacterReferencesBeyondUnicodeDoNotSpoilTheSavedState)
{
    ScopedAllowJuceAssertions allow;
    Processor p;
    // JUCE's parser gave a reference beyond U+10FFFF as another character ("&#4194369;" as 'A',
    // "&#67108924;" as '<').
    p.loadPresetFromString (R"(<OrvandellQARN presetname="a&#x110000;b&#xFFFFFFFF;c&#xD800;" )"
                            R"(InstanceLabel="&#1114112;x&#0;y&#4194369;&#x400041;&#67108924;" Skin="4"/>)");
    EXPECT_EQ (p.skin.load(), 4);
    EXPECT_EQ (p.presetName, "abc");
    EXPECT_EQ (p.instanceLabel, "xy");

    Processor fresh;
    setState (fresh, stateOf (p));
    EXPECT_EQ (fresh.presetName, "abc");
    EXPECT_EQ (fresh.instanceLabel, "xy");
    EXPECT_EQ (fresh.skin.load(), 4);
}

// A reference beyond U+10FFFF, in any form, is dropped where the program's own reader reads it,
// and the rest of the document stands. Bytes that JUCE decodes as another character (an
// overlong form, a surrogate) but takes as UTF-8 are no UTF-8 here: the document changes nothing.
TEST_F (HostileInput, EveryReaderDropsReferencesBeyondUnicodeAndRefusesBytesJuceDecodesOtherwise)
{
    const char* references[] = { "&#x200000;",   "&#x400000;", "&#x400041;",    "&#x80000000;",
                                 "&#x7FFFFFFF;", "&#4194304;", "&#2147483648;", "&#x0400000;" };
    for (const auto* reference : references)
    {
        SCOPED_TRACE (reference);
        const auto r = juce::String (reference);
        const auto text = R"(<OrvandellQARN presetname="a)" + r + R"(b" InstanceLabel=")" + r + R"(l)" + r
                          + R"(" Skin="3" needleRefreshRate="3"/>)";
        EXPECT_FALSE (SafeXml::isSafeForJuceParser (text));
        const auto got = readEverywhere (text);
        EXPECT_EQ (got.presetCount, 9);
        EXPECT_EQ (got.skin, 3);
        EXPECT_EQ (got.refreshRate, 3);
        for (const auto& after : got.after)
        {
            EXPECT_EQ (after.skin, 3);
            EXPECT_EQ (after.presetName, "ab");
            EXPECT_EQ (after.instanceLabel, "l");
        }
    }

    for (const std::string raw : { "\xc0\x80", "\xf0\x80\x80\x80", "\xf0\x80\x81\x81", "\xc0\xbc", "\xed\xa0\x80" })
    {
        SCOPED_TRACE (juce::String::toHexString (raw.data(), static_cast<int> (raw.size())));
        // Before the attributes and before a comment not closed, where a reader that measured the
        // text as JUCE does would stop short of what follows.
        const auto got =
            readEverywhere (R"(<OrvandellQARN presetname="a)" + raw + R"(b" Skin="3" needleRefreshRate="3">x<!--)");
        EXPECT_EQ (got.presetCount, 8);
        EXPECT_EQ (got.skin, 0);
        EXPECT_EQ (got.refreshRate, 1);
        EXPECT_TRUE (got.after == got.before);
        const auto closed =
            readEverywhere (R"(<OrvandellQARN presetname="a)" + raw + R"(b" Skin="3" needleRefreshRate="3"/>)");
        EXPECT_EQ (closed.skin, 0);
        EXPECT_TRUE (closed.after == closed.before);
    }
}

// JUCE's parser skips an instruction, meets text, rolls back to the instruction and starts over,
// for ever. Only the header (and instructions beside it) may come before the root element.
TEST (SafeXml, ProcessingInstructionsOnlyBeforeTheRootElement)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool accepted;
    };
    const Case cases[] = {
        { "header", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r a=\"1\"/>", true },
        { "header and another before the root", "<?xml version=\"1.0\"?><?style x?>\n<!-- c --><r/>", true },
        { "inside the element before text", "<OrvandellQARN><?x?>y</OrvandellQARN>", false },
        { "inside the element alone", "<r a=\"1\"><?x?></r>", false },
        { "in a child", "<r><a><?x?>y</a></r>", false },
        { "after the root", "<r/><?x?>", false },
        { "unclosed inside the element", "<r><?x y</r>", false },
        // Behind an entity the parser reads past the closing quote, into the content.
        { "behind an unknown entity", "<r a=\"&x\" ';\"><?p?>y</r>", false },
        { "behind a cut entity", "<r a=\"&#x1\" '\"><?p?>y</r>", false },
        { "in a value", "<r a=\"<?x?>y\"/>", false },
        { "behind an overlong '<'", bytes ("<OrvandellQARN>x\xc0\xbc?pi?>y</OrvandellQARN>"), false },
        { "behind an overlong comment end",
          bytes ("<OrvandellQARN presetname=\"x\"><!--\xc0\xad\xc0\xad\xc0\xbe x<?pi?>y --></OrvandellQARN>"), false },
    };
    for (const auto& c : cases)
    {
        // The bounds check first: a parse that lets one through never returns.
        ASSERT_EQ (SafeXml::isWithinBounds (c.text), c.accepted) << c.what;
        EXPECT_EQ (SafeXml::parse (c.text) != nullptr, c.accepted) << c.what;
        // Nor may the preset list's screen let one through.
        if (c.text.startsWith ("<OrvandellQARN"))
        {
            EXPECT_EQ (PresetScreen().admits (c.text), c.accepted) << c.what;
        }
    }
}

// JUCE's number readers overflow an int on an exponent of ten digits or on an integer below the
// int range; such a text is no value of ours, so a number attribute holding it reads as absent.
// The document itself stands: the same text may be a label.
TEST (SafeXml, NumberTextsBeyondSaneValuesReadAsAbsent)
{
    // An integer reads as absent also when JUCE's integer reader would wrap it round.
    struct Case
    {
        const char* value;
        bool sane, integer;
    };
    const Case cases[] = {
        { "1e99999999999", false, false },
        { "-1E+99999999999", false, false },
        { "1e-99999999999", false, false },
        { "2.5e1000", false, false },
        { "  \t7e12345", false, false },
        { "1e308", true, true },
        { "4.9e-324", true, true },
        { "1e000000000000308", true, true }, // leading zeros carry no value
        { "-2147483648", false, false },
        { "-0002147483648", false, false },
        { "-99999999999999999999", false, false },
        { "-2147483647", true, true },
        { "2147483647", true, true },
        { "00000000000002147483647", true, true },
        { "2147483648", true, false },
        { "+2147483648", true, false },
        { "4294967297", true, false }, // JUCE's integer reader gives 1
        { "2147483648.5", true, false },
        { "12345678901234567890", true, false }, // as a double a long row of digits is harmless
        { "-0.000000000001", true, true },
        { "Mix 1e99999999999", true, true }, // not a number: reads as 0
        { "e99999999999", true, true },
        { "", true, true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (SafeXml::isSaneNumberText (c.value), c.sane) << c.value;
        EXPECT_EQ (SafeXml::isSaneIntegerText (c.value), c.integer) << c.value;
        const auto xml = SafeXml::parse (juce::String ("<r a=\"1\" b=\"") + c.value + "\"/>");
        ASSERT_NE (xml, nullptr) << c.value;
        EXPECT_EQ (SafeXml::hasNumber (*xml, "b"), c.sane) << c.value;
        EXPECT_EQ (SafeXml::hasInteger (*xml, "b"), c.integer) << c.value;
        EXPECT_EQ (SafeXml::readInt (*xml, "b", 7) == 7, ! c.integer) << c.value;
        EXPECT_EQ (SafeXml::readDouble (*xml, "b", 7.5) == 7.5, ! c.sane) << c.value;
        EXPECT_EQ (SafeXml::readInt (*xml, "a", 7), 1) << c.value;
    }
    EXPECT_FALSE (SafeXml::hasNumber (juce::XmlElement ("r"), "b"));

    // Wherever the value sits, and however it is spelled.
    const auto nested = SafeXml::parse ("<r><a b=\"1e99999999999\"/></r>");
    ASSERT_NE (nested, nullptr);
    EXPECT_EQ (SafeXml::readInt (*nested->getFirstChildElement(), "b", 7), 7);
    const auto entity = SafeXml::parse ("<r b=\"1&#101;99999999999\"/>");
    ASSERT_NE (entity, nullptr);
    EXPECT_EQ (SafeXml::readDouble (*entity, "b", 7.5), 7.5);
    const auto quoted = SafeXml::parse ("<r b='-2147483648'/>");
    ASSERT_NE (quoted, nullptr);
    EXPECT_EQ (SafeXml::readInt (*quoted, "b", 7), 7);
}

// Every reader of outside documents goes through the same guards: a document with an
// instruction inside its element, an entity JUCE does not write (JUCE's parser looks for the ';'
// of each up to the end of the text, and reads past the end of a copy it parses one from), or
// more than 1 MB changes nothing and freezes nothing; one with an insane number is taken as if
// that attribute were not there, one with many entities in a value is read promptly. The same
// document without that part is taken.
TEST_F (HostileInput, EveryReaderRefusesWhatJuceCannotReadPromptlyAndSkipsInsaneNumbers)
{
    struct Case
    {
        const char* what;
        juce::String part; // an attribute when it starts with a space, else content
        bool refused;
    };
    const Case cases[] = {
        { "an instruction", "<?x?>y", true },
        { "ampersands", juce::String::repeatedString ("&", 150000), true },
        { "ampersands and spaces", juce::String::repeatedString ("& ", 75000), true },
        { "an unknown entity", "&unknown;", true },
        { "an unknown entity that starts with '<'", "&<b>&#x;", true },
        { "a cut character reference", "&#x;", true },
        { "a character reference of 13 digits", "&#0000000000065;", true },
        { "more than 1 MB", " note=\"" + juce::String::repeatedString ("long text ", 110000) + "\"", true },
        { "an integer below the int range", R"( lastpresetnumber="-2147483648")", false },
        { "an insane exponent", R"( RiseVU="1e99999999999")", false },
        { "entities in a value", " note=\"" + juce::String::repeatedString ("x&lt;&#1114111;", 800) + "\"", false },
    };

    auto document = [] (const juce::String& part)
    {
        return juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")
               + R"(<OrvandellQARN presetname="x" Skin="3" needleRefreshRate="3")"
               + (part.startsWithChar (' ') ? part + "/>" : ">" + part + "</OrvandellQARN>") + "\r\n";
    };

    const auto plain = readEverywhere (document (""));
    EXPECT_EQ (plain.presetCount, 9);
    EXPECT_EQ (plain.skin, 3);
    EXPECT_EQ (plain.refreshRate, 3);
    for (const auto& snapshot : plain.after)
        EXPECT_EQ (snapshot.skin, 3);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto text = document (c.part);
        ASSERT_EQ (SafeXml::parse (text) == nullptr, c.refused);

        const auto got = readEverywhere (text);
        if (c.refused)
        {
            EXPECT_EQ (got.presetCount, 8);
            EXPECT_EQ (got.skin, 0);
            EXPECT_EQ (got.refreshRate, 1);
            EXPECT_TRUE (got.after == got.before);
        }
        else
        {
            EXPECT_EQ (got.presetCount, plain.presetCount);
            EXPECT_EQ (got.skin, plain.skin);
            EXPECT_EQ (got.refreshRate, plain.refreshRate);
            EXPECT_TRUE (got.after == plain.after);
        }
    }
}
