/*
 * Tests where the user folders are found from HOME and XDG_CONFIG_HOME, how the preset list is
 * built from the factory presets and the .xml files of the UserPresets folder, how preset files
 * are saved and loaded, and how default.xml overlays the built-in defaults. Each test has its own
 * user home, and the helpers build paths under home.configHome() in the layout that
 * FollowXdgConfigHomeWhenAbsoluteElseHome checks against UserFolders. A Processor reads the folder
 * and default.xml when it is built, so files are written before the processor is made, and
 * rebuildPresetList rescans later. Failed loads are checked by comparing StateSnapshot values
 * before and after.
 */
#include "StateTestSupport.h"
#include "TestSupport.h"

#include "engine/UserFolders.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace qarn::test;

namespace
{
// Builds the path configHome/Orvandell/QARN by hand, so that the first test checks UserFolders
// against an independent spelling of it.
juce::File productFolder (const ScopedUserHome& home)
{
    return home.configHome().getChildFile ("Orvandell").getChildFile ("QARN");
}

// The result of createDirectory is ignored here; a folder that could not be made shows up later as
// failing writes.
juce::File presetFolder (const ScopedUserHome& home)
{
    auto folder = productFolder (home).getChildFile ("UserPresets");
    folder.createDirectory();
    return folder;
}

// Same layout as the writer's output: header, an empty line, CRLF line ends; tag lets a test write
// a foreign element.
juce::String presetText (const juce::String& attributes, const char* tag = "OrvandellQARN")
{
    return juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<") + tag + " " + attributes + "/>\r\n";
}

// A failing ASSERT_TRUE in a void helper only returns from the helper; the calling test goes on.
void writeDefaultXml (const ScopedUserHome& home, const juce::String& text)
{
    const auto file = productFolder (home).getChildFile ("default.xml");
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithText (text));
}

// Masks st_mode to the permission bits including setuid, setgid and sticky. stat's result is not
// checked; on failure info stays zero-filled and the mode reads 0.
mode_t modeOf (const juce::File& file)
{
    struct stat info
    {
    };
    stat (file.getFullPathName().toRawUTF8(), &info);
    return info.st_mode & 07777;
}
} // namespace

// Each test of these suites has its own empty user folder, `home`.
using DefaultXml = qarn::test::WithOwnUserHome;
using PresetStore = qarn::test::WithOwnUserHome;
using UserFolderPaths = qarn::test::WithOwnUserHome;

TEST_F (UserFolderPaths, FollowXdgConfigHomeWhenAbsoluteElseHome)
{
    EXPECT_EQ (UserFolders::roamingAppData(), home.configHome());
    EXPECT_EQ (UserFolders::profileFolder(), home.home());
    EXPECT_EQ (UserFolders::userProductFolder(), productFolder (home).getFullPathName() + "/");
    EXPECT_EQ (UserFolders::defaultXmlFile(), productFolder (home).getChildFile ("default.xml"));
    EXPECT_EQ (UserFolders::settingsXmlFile(), productFolder (home).getChildFile ("settings.xml"));
    EXPECT_EQ (UserFolders::userPresetFolder(), productFolder (home).getChildFile ("UserPresets"));

    // An empty, relative or malformed UTF-8 XDG_CONFIG_HOME is not used; each falls back to
    // HOME/.config.
    for (const char* ignored : { "", "relative/config", "./x",
                                 "/tmp/a\xc0\x80"
                                 "b",
                                 "/tmp/a\xf0\x80\x80\x80"
                                 "bcdefgh" })
    {
        setenv ("XDG_CONFIG_HOME", ignored, 1);
        EXPECT_EQ (UserFolders::roamingAppData(), home.home().getChildFile (".config")) << ignored;
    }
    unsetenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (UserFolders::roamingAppData(), home.home().getChildFile (".config"));

    // No usable HOME: the password database supplies the home folder, never the root.
    for (const char* bad : { "", "relative", "/",
                             "/home/a\xf0\x80\x80\x80"
                             "bcdefgh" })
    {
        setenv ("HOME", bad, 1);
        EXPECT_NE (UserFolders::profileFolder(), juce::File ("/")) << bad;
        // The product folder must not be built on an empty or root home, which would put it
        // directly under the file-system root.
        EXPECT_FALSE (UserFolders::userProductFolder().startsWith ("/Orvandell")) << bad;
    }
}

TEST_F (PresetStore, ListsFactoryPresetsThenSortedUserPresets)
{
    {
        Processor p;
        EXPECT_EQ (p.presetCount, 8);
        EXPECT_EQ (p.presetList.size(), 8);
        EXPECT_TRUE (p.userPresetNames.isEmpty());
    }

    // Beside the five files expected in the list, this folder holds everything else that must not
    // be listed: other extensions, a hidden file, foreign or lower-case tags, temporary leftovers,
    // empty, garbage or truncated text, a directory named .xml, a file in a subfolder, deeply
    // nested text and a named pipe.
    const auto folder = presetFolder (home);
    const auto loud = presetText ("presetname=\"Loud\" RiseVU=\"500\"");
    folder.getChildFile ("My Mix.xml").replaceWithText (loud);
    // The extension is matched without regard to case, so "b.XML" is listed as "b".
    folder.getChildFile ("b.XML").replaceWithText (presetText ("presetname=\"B\""));
    folder.getChildFile ("a.xml").replaceWithText (presetText ("presetname=\"a\""));
    folder.getChildFile ("A.xml").replaceWithText (presetText ("presetname=\"A\""));
    folder.getChildFile ("notes.txt").replaceWithText (presetText ("presetname=\"txt\""));
    folder.getChildFile (".hidden.xml").replaceWithText (presetText ("presetname=\"hidden\""));
    folder.getChildFile ("deluxe.xml").replaceWithText (presetText ("presetname=\"d\"", "OrvandellQARNdeluxe"));
    folder.getChildFile ("lower.xml").replaceWithText (presetText ("presetname=\"l\"", "orvandellqarn"));
    folder.getChildFile ("Loud_temp1a2b3c4d.xml").replaceWithText (presetText ("presetname=\"half\""));
    folder.getChildFile ("Loud_temp1a2b3c4d2.xml").replaceWithText (presetText ("presetname=\"half\""));
    // "o" is no hex digit, so this is kept as a user's own name.
    folder.getChildFile ("Mix_tempo.xml").replaceWithText (presetText ("presetname=\"tempo\""));
    folder.getChildFile ("empty.xml").create();
    folder.getChildFile ("garbage.xml").replaceWithText ("this is no preset");
    folder.getChildFile ("cut.xml").replaceWithText (loud.substring (0, 40));
    folder.getChildFile ("folder.xml").createDirectory();
    folder.getChildFile ("sub").getChildFile ("inner.xml").create();
    folder.getChildFile ("sub").getChildFile ("inner.xml").replaceWithText (presetText ("presetname=\"inner\""));
    folder.getChildFile ("deep.xml").replaceWithText (juce::String::repeatedString ("<a>", 100000));
    ASSERT_EQ (mkfifo (folder.getChildFile ("pipe.xml").getFullPathName().toRawUTF8(), 0600), 0);

    Processor p;
    // Listed by file name without extension, sorted with "A" ahead of "a" and both ahead of "b".
    EXPECT_EQ (p.userPresetNames, juce::StringArray ({ "A", "a", "b", "Mix_tempo", "My Mix" }));
    // Eight factory presets plus five user presets.
    EXPECT_EQ (p.presetCount, 13);
    ASSERT_EQ (p.presetList.size(), 13);
    EXPECT_EQ (p.presetList[12], loud); // the file's text as it stands
    EXPECT_EQ (p.userPresetTexts[4], loud);

    // Listed under its file name, named by its document once loaded.
    p.loadPresetFromString (p.presetList[12]);
    // The name comes from the document, not from the file name it was listed under.
    EXPECT_EQ (p.presetName, "Loud");
    EXPECT_FLOAT_EQ (p.setting (Setting::RiseVU), 500.0f);

    // The list is rebuilt from the folder as it now is.
    folder.getChildFile ("a.xml").deleteFile();
    p.rebuildPresetList();
    // After a.xml is deleted, a rebuild drops it: 8 + 4 = 12.
    EXPECT_EQ (p.presetCount, 12);
    EXPECT_EQ (p.userPresetNames, juce::StringArray ({ "A", "b", "Mix_tempo", "My Mix" }));
}

TEST_F (PresetStore, LeftoversOfInterruptedWritesAreNotListed)
{
    const auto folder = presetFolder (home);
    // JUCE's temporary files: "<name>_temp<hex of a random int>", numbered when taken.
    for (const auto* leftover : { "Mix_temp1a2b3c4d", "Mix_temp8f0e1", "Mix_temp1a2b3c45_2", "Mix_temp1a2b3c4d3" })
        folder.getChildFile (juce::String (leftover) + ".xml").replaceWithText (presetText ("presetname=\"half\""));
    // Names a user may well give.
    for (const auto* own :
         { "Vocals_temp2", "Drums_tempa", "Mix_tempo", "Bass_temp", "Take_temp12_3", "Keys_TEMP1A2B3C4D" })
        folder.getChildFile (juce::String (own) + ".xml").replaceWithText (presetText ("presetname=\"own\""));

    Processor p;
    // The expected list shows the split: hex suffixes such as 8f0e1 or 1a2b3c4d, numbered or not,
    // count as leftovers, while short suffixes such as 2, a or 12_3 and the upper-case TEMP form
    // stay listed.
    EXPECT_EQ (p.userPresetNames, juce::StringArray ({ "Bass_temp", "Drums_tempa", "Keys_TEMP1A2B3C4D", "Mix_tempo",
                                                       "Take_temp12_3", "Vocals_temp2" }));
}

TEST_F (PresetStore, ListingChangesNoPermission)
{
    const auto file = presetFolder (home).getChildFile ("ro.xml");
    file.replaceWithText (presetText ("presetname=\"ro\""));
    chmod (file.getFullPathName().toRawUTF8(), 0444);

    Processor p;
    EXPECT_EQ (p.userPresetNames, juce::StringArray ({ "ro" }));
    // Reading the folder must leave the read-only mode unchanged; 0444u matches the unsigned
    // mode_t.
    EXPECT_EQ (modeOf (file), 0444u);
}

TEST_F (PresetStore, SavesAndLoadsPresetFiles)
{
    const auto folder = presetFolder (home);

    Processor source;
    setEverythingOffDefault (source);
    source.presetName = "Saved";
    const auto file = folder.getChildFile ("Saved.xml");
    ASSERT_TRUE (source.savePresetFile (file));

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (
        text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<OrvandellQARN presetname=\"Saved\""));
    EXPECT_TRUE (text.endsWith ("/>\r\n"));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1); // no temporary file left

    Processor target;
    target.loadPresetFromFile (file);
    EXPECT_EQ (target.presetName, "Saved");
    EXPECT_EQ (StateSnapshot (target).trims, StateSnapshot (source).trims);
    EXPECT_EQ (target.skin.load(), source.skin.load());
    // target was built after the save, so its scan already lists the new file.
    EXPECT_EQ (target.userPresetNames, juce::StringArray ({ "Saved" }));

    // A read-only preset in a writable folder is replaced without its permission being touched
    // first; the new file gets the ordinary mode.
    chmod (file.getFullPathName().toRawUTF8(), 0444);
    source.presetName = "Again";
    EXPECT_TRUE (source.savePresetFile (file));
    EXPECT_TRUE (file.loadFileAsString().contains ("presetname=\"Again\""));
}

// Each failed save returns false and leaves the file system as it was: a target that is a
// directory, empty or not, stays a directory with its content, a missing parent folder is not
// created, and an empty path or an unwritable folder fails.
TEST_F (PresetStore, FailedSavesSayPlainlyAndKeepWhatWasThere)
{
    const auto folder = presetFolder (home);
    Processor p;

    const auto dir = folder.getChildFile ("dir.xml");
    dir.createDirectory();
    dir.getChildFile ("keep.txt").replaceWithText ("keep");
    const auto emptyDir = folder.getChildFile ("emptydir.xml");
    emptyDir.createDirectory();

    EXPECT_FALSE (p.savePresetFile (dir));
    EXPECT_FALSE (p.savePresetFile (emptyDir));
    EXPECT_TRUE (emptyDir.isDirectory());
    EXPECT_EQ (dir.getChildFile ("keep.txt").loadFileAsString(), "keep");
    EXPECT_FALSE (p.savePresetFile (folder.getChildFile ("missing").getChildFile ("x.xml")));
    EXPECT_FALSE (folder.getChildFile ("missing").exists());
    EXPECT_FALSE (p.savePresetFile (juce::File()));
    EXPECT_FALSE (p.savePresetFile (juce::File ("/proc/qarn-preset.xml"))); // a folder nobody may write to
}

TEST_F (PresetStore, LoadingBadFilesChangesNothing)
{
    const auto folder = presetFolder (home);
    Processor p;
    setEverythingOffDefault (p);
    const StateSnapshot before (p);

    const auto big = folder.getChildFile ("big.xml");
    {
        juce::FileOutputStream out (big);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OrvandellQARN presetname=\"big\" x=\"";
        // 2 << 20 is 2097152 bytes of 'x' in a single attribute value, which makes the file over 2
        // MiB.
        out << juce::String::repeatedString ("x", 2 << 20) << "\"/>";
    }
    folder.getChildFile ("empty.xml").create();
    // JUCE's decoder read one byte past a text that is only a byte-order mark.
    folder.getChildFile ("mark.xml").replaceWithData ("\xef\xbb\xbf", 3);
    folder.getChildFile ("dir.xml").createDirectory();
    folder.getChildFile ("foreign.xml").replaceWithText (presetText ("presetname=\"f\"", "OrvandellQARNSettings"));
    ASSERT_EQ (mkfifo (folder.getChildFile ("pipe.xml").getFullPathName().toRawUTF8(), 0600), 0);

    // Each bad file is tried in turn against the same starting snapshot, so any one of them
    // changing the state is reported by name.
    for (const auto* name : { "big.xml", "empty.xml", "mark.xml", "dir.xml", "foreign.xml", "pipe.xml", "missing.xml" })
    {
        p.loadPresetFromFile (folder.getChildFile (name));
        EXPECT_EQ (StateSnapshot (p), before) << name;
    }
    p.loadPresetFromFile (juce::File());
    EXPECT_EQ (StateSnapshot (p), before);
}

TEST_F (PresetStore, UserPresetWithTheDeluxeTagLoadsFromFile)
{
    const auto file = presetFolder (home).getChildFile ("deluxe.xml");
    file.replaceWithText (presetText ("presetname=\"D\" MeterType=\"4\"", "OrvandellQARNdeluxe"));
    Processor p;
    // A deluxe tag is not listed from the folder, yet loading the file directly still applies it.
    EXPECT_TRUE (p.userPresetNames.isEmpty());
    p.loadPresetFromFile (file);
    EXPECT_EQ (p.presetName, "D");
    // Under the deluxe tag MeterType 4 maps to 1.
    EXPECT_EQ (p.meterType.load(), 1);
}

// Unlike a preset, default.xml drops a value it cannot use instead of clamping it: RiseVU 9999,
// nan and "abc" leave the built-in 300 and 0, while 500, -7 and "yes" take effect.
TEST_F (DefaultXml, OverlaysTheDefaultsDocument)
{
    struct Case
    {
        const char* attributes;
        float riseVU;
        bool holdNeedle;
        float redThreshold;
    };
    const Case cases[] = {
        { R"(RiseVU="9999")", 300.0f, false, 0.0f },
        { R"(RiseVU="500")", 500.0f, false, 0.0f },
        { R"(RmsRedThreshold="abc")", 300.0f, false, 0.0f },
        { R"(RmsRedThreshold="-7" ShowHoldNeedle="yes")", 300.0f, true, -7.0f },
        { R"(RiseVU="nan" RmsRedThreshold="1e40" ShowHoldNeedle="0")", 300.0f, false, 0.0f },
    };
    for (const auto& c : cases)
    {
        ScopedUserHome caseHome; // a fresh folder for each case
        writeDefaultXml (caseHome, presetText (c.attributes));
        Processor p;
        SCOPED_TRACE (c.attributes);
        EXPECT_FLOAT_EQ (p.setting (Setting::RiseVU), c.riseVU);
        // The parameter's own default takes the overlaid value too, so a reset returns to it.
        EXPECT_FLOAT_EQ (p.paramInfo[Setting::RiseVU].defaultValue, c.riseVU);
        EXPECT_EQ (p.settingOn (Setting::ShowHoldNeedle), c.holdNeedle);
        EXPECT_FLOAT_EQ (p.setting (Setting::RmsRedThreshold), c.redThreshold);
    }
}

TEST_F (DefaultXml, KeepsOutOfRangeTextAndClampsWhenApplied)
{
    // The tag of default.xml is not checked, and its text is kept as written, unknown attributes
    // included.
    writeDefaultXml (home, presetText (R"(RiseVU="5000" Extra="kept")", "SomethingElse"));
    Processor p;
    EXPECT_FLOAT_EQ (p.paramInfo[Setting::RiseVU].defaultValue, 300.0f);
    EXPECT_EQ (p.defaultsXml.getStringAttribute ("RiseVU"), "5000");
    EXPECT_EQ (p.defaultsXml.getStringAttribute ("Extra"), "kept");
    EXPECT_EQ (p.defaultsXml.getTagName(), "OrvandellQARN");

    // "Reset to default" applies the document like a preset.
    p.applyPresetXml (&p.defaultsXml);
    // Applied like a preset, the kept 5000 is clamped to 1500.
    EXPECT_FLOAT_EQ (p.setting (Setting::RiseVU), 1500.0f);
    EXPECT_EQ (p.presetName, "DEFAULT");
}

TEST_F (DefaultXml, TrimsAndIndicesStayInRange)
{
    // For trims and indices the defaults document clamps rather than drops: TrimL 60 gives 24,
    // -1e40 gives -24, "abc" gives 0 and 3.24 gives 3.2; GUIsize -3 gives 0, Skin 99 gives 7,
    // MeterType 5 gives 2, DisplaySolo 7 gives 2 and DisplayDuo 2 gives 1.
    writeDefaultXml (home, presetText (R"(TrimL="60" TrimR="-1e40" TrimMid="abc" TrimSide="3.24" Link="yes" )"
                                       R"(GUIsize="-3" Skin="99" MeterType="5" DisplaySolo="7" DisplayDuo="2" )"
                                       R"(InstanceLabel="Desk")"));
    Processor p;
    EXPECT_FLOAT_EQ (p.trimDefaults[0], 24.0f);
    EXPECT_FLOAT_EQ (p.trimDefaults[1], -24.0f);
    EXPECT_FLOAT_EQ (p.trimDefaults[2], 0.0f);
    EXPECT_FLOAT_EQ (p.trimDefaults[3], 3.2f); // on the 0.1 dB grid
    EXPECT_FLOAT_EQ (p.trimL->get(), 24.0f);
    EXPECT_FLOAT_EQ (p.trimSide->get(), 3.2f);
    EXPECT_TRUE (p.link->get());
    EXPECT_EQ (p.guiSize.load(), 0);
    EXPECT_EQ (p.skin.load(), 7);
    EXPECT_EQ (p.meterType.load(), 2);
    EXPECT_EQ (p.displaySolo.load(), 2);
    EXPECT_EQ (p.displayDuo.load(), 1);
    EXPECT_EQ (p.instanceLabel, "Desk");
    expectAllInRange (p);
}

TEST_F (DefaultXml, UnusableFilesLeaveTheBuiltInDefaults)
{
    // Empty, garbage, truncated, deeply nested, and an element with 5000 attributes ahead of a
    // usable one.
    const juce::String bad[] = { "", "garbage", presetText ("RiseVU=\"500\"").substring (0, 60),
                                 juce::String::repeatedString ("<a>", 100000),
                                 "<OrvandellQARN " + juce::String::repeatedString ("a=\"1\" ", 5000)
                                     + "RiseVU=\"500\"/>" };
    for (const auto& text : bad)
    {
        ScopedUserHome caseHome; // a fresh folder for each case
        writeDefaultXml (caseHome, text);
        Processor p;
        EXPECT_FLOAT_EQ (p.setting (Setting::RiseVU), 300.0f);
        // defaultsXml keeps just the built-in attributes, and RiseVU stays at 300.
        EXPECT_EQ (p.defaultsXml.getNumAttributes(), 28 + 10);
    }

    // A directory in place of default.xml is also passed over.
    productFolder (home).getChildFile ("default.xml").createDirectory();
    Processor p;
    EXPECT_EQ (p.defaultsXml.getNumAttributes(), 28 + 10);
}
