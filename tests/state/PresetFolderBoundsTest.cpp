#include "StateTestSupport.h"
#include "TestSupport.h"

#include "engine/PresetScreen.h"
#include "engine/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace qarn::test;
namespace Bounds = PresetFolderBounds;

namespace
{
juce::String presetText (const juce::String& attributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<OrvandellQARN " + attributes + "/>\r\n";
}

// A preset as the program saves it, the label chosen to hold what a user may type.
juce::String savedPreset()
{
    Processor p;
    p.presetName = "a='b' c=\"d\" <e> & ;";
    p.instanceLabel =
        juce::String::repeatedString ("x = 1, ", 100) + juce::String::fromUTF8 ("\xf0\x9f\x8e\x9a \xc3\xa4\t\x01");
    juce::XmlElement xml (stateTagName());
    p.writeStateXml (xml);
    return xml.toString();
}

juce::String names (const char* prefix, int first, int count)
{
    juce::String text;
    for (int i = first; i < first + count; ++i)
        text << prefix << i << "=\"1\" ";
    return text;
}
} // namespace

TEST (PresetScreen, LetsThroughOnlyWhatAPresetCanHold)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool admitted;
    };
    const Case cases[] = {
        { "saved by the program", savedPreset(), true },
        { "no header, single quotes, comments", "<!-- mine --><OrvandellQARN <!-- x --> Skin = '3' />", true },
        { "an empty element with a closing tag", "<OrvandellQARN Skin=\"3\">\r\n <!-- c --> </OrvandellQARN>", true },
        { "the attributes a preset can hold",
          presetText ("presetname=\"p\" RMSplus3=\"1\" presetcategory=\"1\" TrimSide=\"1\" "
                      "CalDIN=\"1\" lastpresetnumber=\"2\" Link=\"1\""),
          true },
        { "every standard entity", presetText ("presetname=\"&amp;&lt;&gt;&quot;&apos;&#10;&#x1F39A;\""), true },
        { "a few unknown names", presetText (names ("FutureKnob", 0, Bounds::maxUnknownNames)), true },
        { "too many unknown names", presetText (names ("FutureKnob", 0, Bounds::maxUnknownNames + 1)), false },
        { "too many attributes", presetText (juce::String::repeatedString ("Skin=\"1\" ", Bounds::maxAttributes + 1)),
          false },
        { "another tag", "<OrvandellQARNdeluxe Skin=\"1\"/>", false },
        { "a child element", "<OrvandellQARN Skin=\"1\"><Child/></OrvandellQARN>", false },
        { "text inside", "<OrvandellQARN Skin=\"1\">text</OrvandellQARN>", false },
        { "an entity of a DTD", presetText ("presetname=\"&other;\""), false },
        // JUCE would read this entity up to the ';', past the closing quote.
        { "an entity that ends in the next value", presetText ("presetname=\"&x\" b=\"y;\""), false },
        { "a name without a value", "<OrvandellQARN Skin/>", false },
        { "an unquoted value", "<OrvandellQARN Skin=1/>", false },
        { "an unclosed value", "<OrvandellQARN Skin=\"1/>", false },
        { "an instruction in the element", "<OrvandellQARN <?x?> Skin=\"1\"/>", false },
        { "a doctype", "<!DOCTYPE x><OrvandellQARN Skin=\"1\"/>", false },
        { "an unclosed comment", "<!-- <OrvandellQARN Skin=\"1\"/>", false },
        { "text before the element", "x<OrvandellQARN Skin=\"1\"/>", false },
        { "a name in another script", presetText (juce::String::fromUTF8 ("Sk\xc3\xafn=\"1\"")), true },
        { "empty", "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetScreen screen;
        EXPECT_EQ (screen.admits (c.text), c.admitted) << c.text;
    }

    // The budget of unknown names holds for one scan of the folder: a name let through once
    // costs nothing again, and a refused preset spends nothing.
    PresetScreen screen;
    const auto half = Bounds::maxUnknownNames / 2;
    EXPECT_TRUE (screen.admits (presetText (names ("A", 0, half))));
    EXPECT_TRUE (screen.admits (presetText (names ("A", 0, half))));
    EXPECT_FALSE (screen.admits (presetText (names ("B", 0, half + 1))));
    EXPECT_TRUE (screen.admits (presetText (names ("C", 0, half))));
    EXPECT_FALSE (screen.admits (presetText (names ("D", 0, 1))));
    EXPECT_TRUE (screen.admits (presetText (names ("A", 0, half) + names ("C", 0, half) + "Skin=\"2\"")));
}

using PresetFolder = WithOwnUserHome;

TEST_F (PresetFolder, AFolderBeyondItsBoundsListsThePresetsWithinThem)
{
    auto folder = UserFolders::userPresetFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    auto write = [&] (const juce::String& name, const juce::String& text)
    { ASSERT_TRUE (folder.getChildFile (name + ".xml").replaceWithText (text)); };

    // More presets than are read: the first ones in menu order are listed.
    for (int i = 0; i < Bounds::maxPresets + 20; ++i)
        write ("p" + juce::String (i).paddedLeft ('0', 4), presetText ("presetname=\"p\""));
    {
        Processor p;
        ASSERT_EQ (p.userPresetNames.size(), Bounds::maxPresets);
        EXPECT_EQ (p.userPresetNames[0], "p0000");
        EXPECT_EQ (p.userPresetNames[Bounds::maxPresets - 1],
                   "p" + juce::String (Bounds::maxPresets - 1).paddedLeft ('0', 4));
        EXPECT_EQ (p.presetCount, 8 + Bounds::maxPresets);
    }
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.createDirectory().wasOk());

    // Presets that each bring names of their own, as a crafted folder does: only those within
    // the budget are listed, and presets with known or shared names all are.
    const auto perPreset = 3;
    for (int i = 0; i < 100; ++i)
    {
        write ("crafted" + juce::String (i).paddedLeft ('0', 3),
               presetText (names (("N" + juce::String (i) + "_").toRawUTF8(), 0, perPreset)));
        write ("known" + juce::String (i).paddedLeft ('0', 3), presetText ("presetname=\"k\" Skin=\"2\""));
        write ("a-shared" + juce::String (i).paddedLeft ('0', 3), presetText ("presetname=\"s\" FutureKnob=\"2\""));
    }
    // Too large to be a preset.
    write ("aaa-too-large",
           presetText ("InstanceLabel=\""
                       + juce::String::repeatedString ("x", static_cast<int> (Bounds::maxPresetBytes)) + "\""));
    {
        Processor p;
        int crafted = 0, known = 0, shared = 0;
        for (const auto& name : p.userPresetNames)
        {
            crafted += name.startsWith ("crafted") ? 1 : 0;
            known += name.startsWith ("known") ? 1 : 0;
            shared += name.startsWith ("a-shared") ? 1 : 0;
        }
        EXPECT_FALSE (p.userPresetNames.contains ("aaa-too-large"));
        EXPECT_EQ (crafted, (Bounds::maxUnknownNames - 1) / perPreset); // after "FutureKnob"
        EXPECT_EQ (known, 100);
        EXPECT_EQ (shared, 100);
    }
}

TEST_F (PresetFolder, ReadsNoMoreBytesThanItsBudget)
{
    auto folder = UserFolders::userPresetFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto text =
        presetText ("presetname=\"big\" InstanceLabel=\""
                    + juce::String::repeatedString ("x", static_cast<int> (Bounds::maxPresetBytes) - 200) + "\"");
    const auto size = static_cast<juce::int64> (text.getNumBytesAsUTF8());
    ASSERT_LE (size, Bounds::maxPresetBytes);
    const auto fitting = static_cast<int> (Bounds::maxTotalBytes / size);
    ASSERT_LT (fitting + 5, Bounds::maxPresets);
    for (int i = 0; i < fitting + 5; ++i)
        ASSERT_TRUE (
            folder.getChildFile ("big" + juce::String (i).paddedLeft ('0', 3) + ".xml").replaceWithText (text));
    // A small one still fits in what is left.
    ASSERT_GT (Bounds::maxTotalBytes - fitting * size, 100);
    ASSERT_TRUE (folder.getChildFile ("small.xml").replaceWithText (presetText ("presetname=\"small\"")));

    Processor p;
    EXPECT_EQ (p.userPresetNames.size(), fitting + 1);
    EXPECT_EQ (p.userPresetNames[fitting - 1], "big" + juce::String (fitting - 1).paddedLeft ('0', 3));
    EXPECT_EQ (p.userPresetNames[fitting], "small");
}

TEST_F (PresetFolder, ListsTheFirstPresetsByNameWhateverOrderTheFolderIsListedIn)
{
    // More entries than a scan once looked at, with more presets than are listed among them.
    // Created in two orders, the folder is listed by the file system in two orders (by when
    // each was made, backwards, or by a hash of the name); the list is the same.
    const int presets = Bounds::maxPresets + 8, others = 2100;
    juce::StringArray expected;
    for (int i = 0; i < Bounds::maxPresets; ++i)
        expected.add ("Preset " + juce::String (i).paddedLeft ('0', 4));

    for (const bool presetsFirst : { true, false })
    {
        SCOPED_TRACE (presetsFirst ? "presets made first" : "presets made last, backwards");
        auto folder = UserFolders::userPresetFolder();
        ASSERT_TRUE (folder.deleteRecursively());
        ASSERT_TRUE (folder.createDirectory().wasOk());
        auto makePresets = [&]
        {
            for (int n = 0; n < presets; ++n)
            {
                const auto i = presetsFirst ? n : presets - 1 - n;
                ASSERT_TRUE (folder.getChildFile ("Preset " + juce::String (i).paddedLeft ('0', 4) + ".xml")
                                 .replaceWithText (presetText ("presetname=\"p\"")));
            }
        };
        if (presetsFirst)
            makePresets();
        for (int i = 0; i < others; ++i)
            ASSERT_TRUE (folder.getChildFile ("notes " + juce::String (i) + ".txt").create().wasOk());
        if (! presetsFirst)
            makePresets();

        Processor p;
        EXPECT_EQ (p.userPresetNames, expected);
        EXPECT_EQ (p.presetCount, 8 + Bounds::maxPresets);
    }
}

TEST_F (PresetFolder, NamesAreTakenAsTheFileSystemHasThem)
{
    // File names are bytes: write them as such.
    const auto folder = UserFolders::userPresetFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto preset = presetText ("presetname=\"p\"").toStdString();
    struct Case
    {
        const char* what;
        std::string name;
        const char* listedAs; // null: skipped
    };
    const Case cases[] = {
        { "a tilde first", "~Mix", "~Mix" },
        { "UTF-8", "caf\xc3\xa9", "caf\xc3\xa9" },
        { "Latin-1", "caf\xe9", nullptr },
        // An overlong NUL: decoded, it is one character shorter than its bytes.
        { "an overlong form", "\xc0\x80" + std::string (100, 'A'), nullptr },
        { "a surrogate", "\xed\xa0\x80x", nullptr },
        { "cut short", "x\xe2\x82", nullptr },
    };
    juce::StringArray expected;
    for (const auto& c : cases)
    {
        std::ofstream (folder.getFullPathName().toStdString() + "/" + c.name + ".xml") << preset;
        if (c.listedAs != nullptr)
            expected.add (juce::String::fromUTF8 (c.listedAs));
    }
    expected.sort (true);

    Processor p;
    auto listed = p.userPresetNames;
    listed.sort (true);
    EXPECT_EQ (listed, expected);

    // JUCE's own directory iterator overruns its string on the overlong name: the folder must go
    // without it.
    for (const auto& c : cases)
        std::filesystem::remove (folder.getFullPathName().toStdString() + "/" + c.name + ".xml");
}
