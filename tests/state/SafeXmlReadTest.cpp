#include "StateTestSupport.h"
#include "TestSupport.h"

#include "engine/SafeXml.h"
#include "standalone/StandaloneFilterApp.h"

using namespace qarn::test;

namespace
{
juce::String asText (const juce::XmlElement& xml)
{
    return xml.toString (juce::XmlElement::TextFormat().withoutHeader());
}

// Every text JUCE's writer can produce from our documents, written by JUCE itself.
juce::StringArray documentsJuceWrites()
{
    juce::StringArray texts;

    Processor p;
    setEverythingOffDefault (p);
    p.instanceLabel = juce::CharPointer_UTF8 ("Dr\xc3\xbc"
                                              "ms & \"Bass\" <1'2> \t\r\n\xf0\x9f\x8e\xb5");
    p.presetName = juce::String::repeatedString (juce::String::charToString (0x10ffff), 256);
    juce::XmlElement preset (stateTagName());
    p.writeStateXml (preset);
    texts.add (preset.toString());
    texts.add (chunkText (stateOf (p)));

    // The stand-alone settings file, the device setup a child element with children of its own.
    const juce::TemporaryFile file;
    {
        juce::PropertiesFile settings (file.getFile(), juce::StandaloneFilterApp::settingsOptions());
        juce::XmlElement setup ("DEVICESETUP");
        setup.setAttribute ("deviceType", "ALSA");
        setup.setAttribute ("audioOutputDeviceName", juce::CharPointer_UTF8 ("Caf\xc3\xa9 <USB> & \"Co\""));
        setup.createNewChildElement ("MIDIINPUT")->setAttribute ("name", "in 1");
        setup.createNewChildElement ("MIDIINPUT")->setAttribute ("identifier", "hw:1,0,0");
        settings.setValue ("audioSetup", &setup);
        settings.setValue ("filterState", "12.abc+/=");
        EXPECT_TRUE (settings.saveIfNeeded());
    }
    texts.add (file.getFile().loadFileAsString());
    return texts;
}
} // namespace

// Our reader builds from the plain form exactly what JUCE's parser builds: the same elements,
// attributes, texts and their order.
TEST (SafeXmlRead, ReadsThePlainFormAsJucesParserDoes)
{
    ScopedUserHome home;
    auto texts = documentsJuceWrites();
    const char* const byHand[] = {
        "<?xml version=\"1.0\"?>\n<?style x?>\r\n<!-- a <comment> --> <r a='1' b=\"\" c = \"2\"/>\n<!-- after -->\n",
        "<r a=\"&amp;&quot;&apos;&lt;&gt;\" b='\"' c=\"'&#65;&#x41;&#x00000041;&#000000000065;&#xa9;&#x1F3B5;\"/>",
        "<r a=\"x > y / z &#10;&#13;&#9;\" b=\"line\r\nbreak\rand\ttab\"/>",
        "<r><a>text</a><b/>more<c x=\"1\">  <d/>  </c></r>",
        "<r>  \r\n  <a/>\t</r>",              // white space alone makes no text
        "<r>a\r\nb\rc\n\rd</r>",              // CR LF and a lone CR become LF
        "<r>x<!-- y -->z<!--w--></r>",        // comments are left out of a text
        "<r><!-- x -->  y  <!-- z --></r>",   //  ... and a text may start with one
        "<r>&lt;b&gt; &amp; &#32;&#x20;</r>", // entities in text
        "<r>&#32;&#x9;</r>",                  // a text of white space from references
        "<r>a<![CDATA[ <b>&amp; ]]>c<![CDATA[]]><![CDATA[  ]]></r>",
        "<r>\xc3\xa9\xe2\x82\xac<a b=\"\xf0\x9f\x8e\xb5\"/></r>", // UTF-8 as it stands
        "<r></r >",
        "<r\n a=\"1\"\n\tb='2' />",
    };
    for (const auto* text : byHand)
        texts.add (juce::CharPointer_UTF8 (text));

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text.substring (0, 200));
        const auto ours = SafeXml::parse (text, 256);
        const auto juces = juce::parseXML (text);
        ASSERT_NE (ours, nullptr);
        ASSERT_NE (juces, nullptr);
        EXPECT_TRUE (ours->isEquivalentTo (juces.get(), false));
        EXPECT_EQ (asText (*ours), asText (*juces));
        EXPECT_TRUE (SafeXml::isSafeForJuceParser (text, 256));
    }
}

// Where the two differ, ours is the one a reader wants: JUCE keeps every attribute of a name
// (its getters find the first), and reads a reference to no Unicode character as another one.
TEST (SafeXmlRead, KeepsTheFirstOfTwoAttributesAndDropsReferencesToNoCharacter)
{
    const auto twice = SafeXml::parse ("<r a=\"1\" b=\"2\" a=\"3\"/>");
    ASSERT_NE (twice, nullptr);
    EXPECT_EQ (twice->getNumAttributes(), 2);
    EXPECT_EQ (twice->getStringAttribute ("a"), "1");
    EXPECT_EQ (twice->getStringAttribute ("a"),
               juce::parseXML ("<r a=\"1\" b=\"2\" a=\"3\"/>")->getStringAttribute ("a"));

    const auto references =
        SafeXml::parse ("<r a=\"a&#0;b&#xD800;c&#xDFFF;d&#x110000;e&#4194369;f&#x400041;g&#67108924;h&#xFFFFFFFF;i\">"
                        "a&#0;b&#xD800;c&#1114112;d&#4194369;e</r>");
    ASSERT_NE (references, nullptr);
    EXPECT_EQ (references->getStringAttribute ("a"), "abcdefghi");
    EXPECT_EQ (references->getAllSubText(), "abcde");
}

// JUCE's parser copies an attribute value whole at each of its entities: text it reads itself
// (the stand-alone settings file) must keep that work within a bound; our own reader has none.
TEST (SafeXmlRead, JucesParserIsHandedNoValueItCopiesTooOften)
{
    auto value = [] (int entities, int bytes)
    {
        return "<r a=\"" + juce::String::repeatedString ("&lt;", entities)
               + juce::String::repeatedString ("x", bytes - 4 * entities) + "\"/>";
    };
    const auto limit = static_cast<int> (SafeXml::maxJuceValueWork);
    struct Case
    {
        const char* what;
        juce::String text;
        bool safe;
    };
    const Case cases[] = {
        { "a label at its longest, every character written as ten bytes",
          "<r a=\"" + juce::String::repeatedString ("&#1114111;", 256) + "\"/>", true },
        { "at the bound", value (64, limit / 64), true },
        { "just beyond", value (64, limit / 64 + 1), false },
        { "spread over two values",
          value (64, limit / 128).replace ("/>", "") + " b=\"" + juce::String::repeatedString ("&lt;", 64)
              + juce::String::repeatedString ("x", limit / 128 - 255) + "\"/>",
          false },
        { "one entity in a long value", value (1, 900000), true },
        { "entities in text cost nothing more", "<r>" + juce::String::repeatedString ("&lt;", 200000) + "</r>", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (SafeXml::isSafeForJuceParser (c.text), c.safe);
        EXPECT_NE (SafeXml::parse (c.text), nullptr); // ours reads them all
    }
}

// A character that is no Unicode scalar value (a surrogate, beyond U+10FFFF) is dropped wherever
// it stands, and a text is cut after maxLength of the characters kept.
TEST (SafeXmlRead, ReadTextDropsNoCharacterAndCutsAfterTheCharactersKept)
{
    const auto surrogate = juce::String::charToString (0xd800);
    const auto beyond = juce::String::charToString (0x110000);
    const auto farBeyond = juce::String::charToString (0x1fffff);
    const auto wide = juce::String::charToString (0x10ffff);
    const auto half = juce::String::repeatedString ("a", 500000);
    struct Case
    {
        const char* what;
        juce::String text;
        int maxLength;
        juce::String cleaned, read; // by cleanText, by readText at maxLength
    };
    const Case cases[] = {
        { "empty", "", 256, "", "" },
        { "clean", "Drums & Bass", 256, "Drums & Bass", "Drums & Bass" },
        { "clean, cut", "Drums & Bass", 5, "Drums & Bass", "Drums" },
        { "the widest character is kept", wide + "x" + wide, 2, wide + "x" + wide, wide + "x" },
        { "at the start", surrogate + "ab", 256, "ab", "ab" },
        { "in the middle", "a" + surrogate + beyond + "b", 256, "ab", "ab" },
        { "at the end", "ab" + farBeyond, 256, "ab", "ab" },
        { "nothing else", surrogate + beyond + farBeyond, 256, "", "" },
        { "before the cut", surrogate + "a" + beyond + "bc" + farBeyond + "d", 3, "abcd", "abc" },
        { "right after the cut", "a" + surrogate + "bc" + beyond + "d", 3, "abcd", "abc" },
        { "cut to nothing", surrogate + "ab", 0, "ab", "" },
        { "a long text", half + surrogate + half, 256, half + half, half.substring (0, 256) },
        { "a long text read whole", half + surrogate + half, 1 << 20, half + half, half + half },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::XmlElement xml ("r");
        xml.setAttribute ("t", c.text);
        EXPECT_EQ (SafeXml::cleanText (c.text), c.cleaned);
        EXPECT_EQ (SafeXml::readText (xml, "t", c.maxLength), c.read);
        EXPECT_TRUE (SafeXml::readText (xml, "absent", c.maxLength).isEmpty());
    }
}
