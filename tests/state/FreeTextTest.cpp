#include "StateTestSupport.h"
#include "TestSupport.h"

#include "engine/PresetScreen.h"
#include "engine/StateAttributes.h"
#include "engine/UserFolders.h"
#include "standalone/SettingsFileGuard.h"
#include "standalone/SettingsValues.h"
#include "standalone/StandalonePluginHolder.h"

#include <functional>
#include <vector>

using namespace qarn::test;

// The instance label and the preset name are free text: whatever the user typed, pasted or a
// host sent, every document this program writes reads back to the same state, the texts cut to
// StateAttributes::maxTextLength characters and nothing else changed.
namespace
{
constexpr int limit = StateAttributes::maxTextLength;

// Markup, number and white-space characters, control characters and non-ASCII, singly and
// in the sequences a reader could mistake for structure.
juce::String randomText (juce::Random& random, int length)
{
    static const juce::StringArray pieces = []
    {
        juce::StringArray a { "=",     "'",    "\"",  "<",    ">",     "&",  "e",      "E",         "+",   "-",
                              ".",     ",",    " ",   "\t",   "\n",    "\r", "0",      "7",         "= '", "='",
                              "&amp;", "&#1;", "]]>", "<!--", "<?x?>", "/>", "1e5000", "2147483648" };
        for (const auto* utf8 : { "\xc3\xa4", "\xe2\x82\xac", "\xf0\x9d\x84\x9e", "\xf4\x8f\xbf\xbf", "\xef\xbf\xbf",
                                  "\xc2\xa0", "\xe3\x80\x80" })
            a.add (juce::String::fromUTF8 (utf8));
        for (const juce::juce_wchar c : { 0x01, 0x1f, 0x7f, 0x85 })
            a.add (juce::String::charToString (c));
        return a;
    }();
    juce::String text;
    while (text.length() < length)
        text += pieces[random.nextInt (pieces.size())];
    return text.substring (0, length);
}

// The texts as a state holds them.
juce::String held (const juce::String& text)
{
    return text.substring (0, limit);
}

juce::XmlElement presetForm (Processor& p)
{
    juce::XmlElement xml (stateTagName());
    p.writeStateXml (xml);
    return xml;
}

// The stand-alone program's settings file as it writes the state at quit and reads it at start.
juce::PropertiesFile::Options settingsOptions (const juce::File& folder)
{
    juce::PropertiesFile::Options o;
    o.applicationName = "QARN";
    o.filenameSuffix = ".settings";
    o.folderName = folder.getFullPathName();
    o.osxLibrarySubFolder = "Application Support";
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    return o;
}

// Everything but the two texts is as written.
void expectSameApartFromTexts (const StateSnapshot& read, const StateSnapshot& written)
{
    auto a = read;
    a.presetName = written.presetName;
    a.instanceLabel = written.instanceLabel;
    expectSameState (a, written);
}

} // namespace

using FreeText = WithOwnUserHome;

TEST_F (FreeText, RandomTextsReadBackThroughEveryDocumentTheProgramWrites)
{
    // The presets wait beside the folder until the end: every processor made reads the folder.
    const auto staged = home.home().getChildFile ("staged");
    ASSERT_TRUE (staged.createDirectory().wasOk());
    const auto settingsFolder = home.home().getChildFile (".QARN");

    juce::Random random (0x7e47);
    struct Written
    {
        juce::String label, name;
        StateSnapshot state;
    };
    std::vector<Written> saved;

    for (int round = 0; round < 300; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        const int lengths[] = { random.nextInt (limit + 1), limit, limit + 1, limit + random.nextInt (200) };
        Processor source;
        setEverythingOffDefault (source);
        source.instanceLabel = randomText (random, lengths[random.nextInt (4)]);
        source.presetName = randomText (random, lengths[random.nextInt (4)]);
        const auto label = held (source.instanceLabel), name = held (source.presetName);

        // The host state, and the stand-alone settings file that carries it.
        const auto chunk = stateOf (source);
        Processor fromChunk;
        setState (fromChunk, chunk);
        EXPECT_EQ (fromChunk.instanceLabel, label);
        EXPECT_EQ (fromChunk.presetName, name);
        expectSameApartFromTexts (StateSnapshot (fromChunk), StateSnapshot (source));
        // Read and written again: the same document.
        const auto rewritten = stateOf (fromChunk);
        Processor again;
        setState (again, rewritten);
        EXPECT_TRUE (stateOf (again) == rewritten);
        setState (source, chunk); // the source now holds the texts as cut

        if (round % 10 == 0)
        {
            {
                juce::PropertiesFile settings (settingsOptions (settingsFolder));
                settings.setValue (juce::StandalonePluginHolder::filterStateKey, chunk.toBase64Encoding());
                ASSERT_TRUE (settings.save());
            }
            const auto file = settingsFolder.getChildFile ("QARN.settings");
            ASSERT_TRUE (qarn::SettingsFileGuard::isReadable (file));
            juce::PropertiesFile settings (settingsOptions (settingsFolder));
            juce::MemoryBlock stored;
            ASSERT_TRUE (qarn::SettingsValues::decodeState (
                settings.getValue (juce::StandalonePluginHolder::filterStateKey), stored));
            Processor fromSettings;
            setState (fromSettings, stored);
            expectSameState (StateSnapshot (fromSettings), StateSnapshot (fromChunk));
        }

        // The preset text (the clipboard) and the preset file, kept for the list below.
        Processor fromText;
        fromText.loadPresetFromString (presetForm (source).toString());
        EXPECT_EQ (fromText.instanceLabel, label);
        EXPECT_EQ (fromText.presetName, name);
        expectSamePresetState (StateSnapshot (fromText), StateSnapshot (source));

        const auto file = staged.getChildFile ("p" + juce::String (round).paddedLeft ('0', 3) + ".xml");
        ASSERT_TRUE (source.savePresetFile (file));
        Processor fromFile;
        fromFile.loadPresetFromFile (file);
        EXPECT_EQ (fromFile.instanceLabel, label);
        EXPECT_EQ (fromFile.presetName, name);
        expectSamePresetState (StateSnapshot (fromFile), StateSnapshot (source));
        saved.push_back ({ label, name, StateSnapshot (source) });

        // default.xml, as "save as default" writes it: read at the next start.
        if (round % 10 == 0)
        {
            source.presetName = "DEFAULT";
            ASSERT_TRUE (SafeXml::writeDocument (presetForm (source), UserFolders::defaultXmlFile(), true));
            Processor started;
            EXPECT_EQ (started.instanceLabel, label);
            EXPECT_EQ (started.skin.load(), source.skin.load());
            EXPECT_EQ (started.guiSize.load(), source.guiSize.load());
            ASSERT_TRUE (UserFolders::defaultXmlFile().deleteFile());
        }
        if (HasFailure())
            break;
    }

    // Every preset saved is listed, each under its file's name and with its own texts.
    ASSERT_TRUE (UserFolders::userPresetFolder().getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (staged.moveFileTo (UserFolders::userPresetFolder()));
    Processor listing;
    ASSERT_EQ (listing.userPresetNames.size(), static_cast<int> (saved.size()));
    for (size_t i = 0; i < saved.size(); ++i)
    {
        SCOPED_TRACE ("preset " + juce::String (static_cast<int> (i)));
        const auto entry = listing.presetCount - static_cast<int> (saved.size()) + static_cast<int> (i);
        listing.loadPresetFromString (listing.presetList[entry]);
        EXPECT_EQ (listing.instanceLabel, saved[i].label);
        EXPECT_EQ (listing.presetName, saved[i].name);
        expectSamePresetState (StateSnapshot (listing), saved[i].state);
    }
}

// Long texts, and texts full of what looks like markup, never make a document that holds them
// unreadable: each reader cuts them to the limit and takes the rest of the document.
TEST_F (FreeText, LongTextsAreCutAndTheRestOfEveryDocumentStands)
{
    struct Case
    {
        const char* what;
        juce::String text;
    };
    const auto wide = juce::String::charToString (0x10ffff);
    const Case cases[] = {
        { "at the limit", juce::String::repeatedString ("a", limit) },
        { "one past the limit", juce::String::repeatedString ("b", limit + 1) },
        { "quotes and equals signs", juce::String::repeatedString ("a = 'b' ", 1300) },
        { "'=' with no space", juce::String::repeatedString ("x='y' ", 2000) },
        { "widest characters at the limit", juce::String::repeatedString (wide, limit) },
        { "widest characters past it", juce::String::repeatedString (wide, 20000) },
        { "20,000 characters", juce::String::repeatedString ("Long label ", 1819).substring (0, 20000) },
        // Both texts fill a host state to near its bound (SafeXml::maxDocumentBytes).
        { "0.48 MB", juce::String::repeatedString ("pasted text ", 40000) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto expected = c.text.substring (0, limit);
        ScopedUserHome caseHome;
        const auto presets = UserFolders::userPresetFolder();
        ASSERT_TRUE (presets.createDirectory().wasOk());

        // What a host, or an earlier version of this program, may hand over.
        Processor source;
        setEverythingOffDefault (source);
        source.skin = 5;
        source.guiSize = 2;
        source.instanceLabel = c.text;
        source.presetName = c.text;
        const StateSnapshot written (source);

        // A host state: the texts cut, everything else taken.
        Processor fromChunk;
        setState (fromChunk, stateOf (source));
        EXPECT_EQ (fromChunk.instanceLabel, expected);
        EXPECT_EQ (fromChunk.presetName, expected);
        expectSameApartFromTexts (StateSnapshot (fromChunk), written);

        // A preset file holding the whole text, loaded from its file (any file of up to 1 MB).
        const auto old = presets.getChildFile ("old.xml");
        ASSERT_TRUE (source.savePresetFile (old));
        if (old.getSize() <= SafeXml::maxFileBytes)
        {
            Processor fromOldFile;
            fromOldFile.loadPresetFromFile (old);
            EXPECT_EQ (fromOldFile.instanceLabel, expected);
            EXPECT_EQ (fromOldFile.presetName, expected);
            expectSamePresetState (StateSnapshot (fromOldFile), written);
        }
        ASSERT_TRUE (old.deleteFile());

        // What this program writes from there: a preset named by the save dialog, and
        // default.xml; both read at the next start, the preset listed.
        fromChunk.presetName = "Mix";
        ASSERT_TRUE (fromChunk.savePresetFile (presets.getChildFile ("Mix.xml")));
        fromChunk.presetName = "DEFAULT";
        ASSERT_TRUE (SafeXml::writeDocument (presetForm (fromChunk), UserFolders::defaultXmlFile(), true));

        Processor started;
        EXPECT_EQ (started.instanceLabel, expected);
        EXPECT_EQ (started.skin.load(), 5);
        EXPECT_EQ (started.guiSize.load(), 2);
        ASSERT_EQ (started.userPresetNames, juce::StringArray ({ "Mix" }));
        started.instanceLabel = "other";
        started.skin = 0;
        started.loadPresetFromString (started.presetList[started.presetCount - 1]);
        EXPECT_EQ (started.instanceLabel, expected);
        EXPECT_EQ (started.presetName, "Mix");
        expectSamePresetState (StateSnapshot (started), written);
    }
}

// The largest preset this program writes (both texts at the limit, in characters JUCE writes as
// ten bytes each) is well inside the bound of a listed preset, and a full folder of them is
// listed whole.
TEST_F (FreeText, AFolderOfTheLargestPresetsIsListedWhole)
{
    const auto presets = UserFolders::userPresetFolder();
    ASSERT_TRUE (presets.createDirectory().wasOk());
    Processor source;
    setEverythingOffDefault (source);
    source.instanceLabel = juce::String::repeatedString (juce::String::charToString (0x10ffff), limit);
    source.presetName = source.instanceLabel;
    for (int i = 0; i < PresetFolderBounds::maxPresets; ++i)
        ASSERT_TRUE (source.savePresetFile (presets.getChildFile ("p" + juce::String (i) + ".xml")));
    const auto size = presets.getChildFile ("p0.xml").getSize();
    EXPECT_LT (size, PresetFolderBounds::maxPresetBytes / 2);

    Processor listing;
    EXPECT_EQ (listing.userPresetNames.size(), PresetFolderBounds::maxPresets);
}
