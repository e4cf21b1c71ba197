#include "TestSupport.h"

#include "engine/Processor.h"
#include "engine/SafeXml.h"
#include "engine/StateAttributes.h"
#include "standalone/DeviceSetupStore.h"
#include "standalone/SettingsFileGuard.h"
#include "standalone/SettingsValues.h"
#include "standalone/StandaloneFilterApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using qarn::SettingsFileGuard;
using Outcome = qarn::SettingsFileGuard::Outcome;

namespace
{
juce::String stateText()
{
    juce::MemoryBlock chunk (2400);
    for (size_t i = 0; i < chunk.getSize(); ++i)
        chunk[i] = static_cast<char> (i * 7);
    return chunk.toBase64Encoding();
}

// A settings file as the program leaves it: every key, the device setup as a child element;
// `change` may then set one key otherwise.
juce::MemoryBlock realSettingsFile (const juce::File& file, std::function<void (juce::PropertiesFile&)> change = {})
{
    {
        juce::PropertiesFile settings (file, juce::StandaloneFilterApp::settingsOptions());
        settings.setValue ("windowX", 210);
        settings.setValue ("windowY", 140);
        settings.setValue ("isAlwaysOnTop", true);
        settings.setValue ("filterState", stateText());
        juce::XmlElement setup ("DEVICESETUP");
        setup.setAttribute ("deviceType", "JACK");
        setup.setAttribute ("audioDeviceRate", 48000.0);
        setup.setAttribute ("audioDeviceInChans", "11");
        settings.setValue ("audioSetup", &setup);
        settings.setValue ("shouldMuteInput", false);
        if (change)
            change (settings);
        EXPECT_TRUE (settings.saveIfNeeded());
    }
    juce::MemoryBlock data;
    EXPECT_TRUE (file.loadFileAsData (data));
    return data;
}

// The stand-alone settings file in the user's folder of `home`, as the program writes it with
// the entries added by hand before its end.
juce::File realSettingsFileWith (const qarn::test::ScopedUserHome& home, const juce::String& entries)
{
    const auto file = home.home().getChildFile (".QARN/QARN.settings");
    EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    const auto real = realSettingsFile (file).toString();
    EXPECT_TRUE (file.replaceWithText (real.replace ("</PROPERTIES>", entries + "</PROPERTIES>")));
    return file;
}

// JUCE's property file loads the file and writes it back, as the program does at every save.
void writeBackWithJuce (const juce::File& file)
{
    juce::PropertiesFile settings (file, juce::StandaloneFilterApp::settingsOptions());
    settings.setNeedsToBeSaved (true);
    EXPECT_TRUE (settings.save());
}

juce::String contentOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data.toString();
}

// Values that JUCE writes back as an element each.
juce::String markupEntries (int count)
{
    juce::MemoryOutputStream entries;
    for (int i = 0; i < count; ++i)
        entries << "<VALUE name=\"m" << i << "\" val=\"&lt;a/&gt;\"/>";
    return entries.toString();
}

// Values of markup, each an element with `attributes` attributes of names of its own.
juce::String markupWithAttributes (int values, int attributes)
{
    juce::MemoryOutputStream entries;
    for (int v = 0; v < values; ++v)
    {
        entries << "<VALUE name=\"n" << v << "\" val=\"&lt;x";
        for (int a = 0; a < attributes; ++a)
            entries << " v" << v << "_" << a << "=''";
        entries << "/&gt;\"/>";
    }
    return entries.toString();
}

juce::String manyEntries (int count)
{
    juce::MemoryOutputStream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";
    for (int i = 0; i < count; ++i)
        text << "  <VALUE name=\"k" << i << "\" val=\"" << i << "\"/>\n";
    text << "</PROPERTIES>\n";
    return text.toString();
}

struct MidiInputEntry
{
    juce::String name, identifier;
};

// `count` MIDI inputs with names of `nameLength` characters.
std::vector<MidiInputEntry> midiInputs (int count, int nameLength)
{
    std::vector<MidiInputEntry> inputs;
    for (int i = 0; i < count; ++i)
    {
        const auto name = "Interface & Co. <" + juce::String (i) + "> MIDI In ";
        inputs.push_back (
            { name + juce::String::repeatedString ("x", nameLength - name.length()), juce::String (128 + i) + "-0" });
    }
    return inputs;
}

juce::StringArray identifiersOf (const std::vector<MidiInputEntry>& inputs, size_t count)
{
    juce::StringArray identifiers;
    for (size_t i = 0; i < std::min (count, inputs.size()); ++i)
        identifiers.add (inputs[i].identifier);
    return identifiers;
}

void addMidiInputs (juce::XmlElement& setup, const std::vector<MidiInputEntry>& inputs)
{
    for (const auto& input : inputs)
    {
        auto* child = setup.createNewChildElement ("MIDIINPUT");
        child->setAttribute ("name", input.name);
        child->setAttribute ("identifier", input.identifier);
    }
}

// The setup JUCE's device manager gives once a JACK device is chosen in the audio settings
// dialog, with the MIDI inputs as it lists them: the enabled ones, then the stored ones.
juce::XmlElement chosenSetup (const juce::String& deviceName, const std::vector<MidiInputEntry>& inputs)
{
    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", "JACK");
    setup.setAttribute ("audioOutputDeviceName", deviceName);
    setup.setAttribute ("audioInputDeviceName", deviceName);
    setup.setAttribute ("audioDeviceRate", 48000.0);
    setup.setAttribute ("audioDeviceBufferSize", 1024);
    setup.setAttribute ("audioDeviceInChans", "11");
    setup.setAttribute ("audioDeviceOutChans", "11");
    addMidiInputs (setup, inputs);
    return setup;
}

// The text juce::PropertySet::setValue stores for an element.
juce::String storedText (const juce::XmlElement& xml)
{
    return xml.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
} // namespace

TEST (SettingsFileGuard, KeepsWhatTheProgramWroteAndMovesAnythingElseAsideInOneLine)
{
    struct Case
    {
        const char* what;
        std::function<void (const juce::File&, const juce::MemoryBlock& real)> make;
        Outcome outcome;
    };
    auto text = [] (juce::String t)
    { return [t] (const juce::File& f, const juce::MemoryBlock&) { f.replaceWithText (t); }; };
    auto realWith = [] (std::function<juce::String (juce::String)> edit) {
        return [edit] (const juce::File& f, const juce::MemoryBlock& real)
        { f.replaceWithText (edit (real.toString())); };
    };
    auto withEntry = [realWith] (juce::String entry)
    { return realWith ([entry] (juce::String t) { return t.replace ("</PROPERTIES>", entry + "</PROPERTIES>"); }); };
    const Case cases[] = {
        { "missing", [] (const juce::File&, const juce::MemoryBlock&) {}, Outcome::absent },
        { "as the program writes it",
          [] (const juce::File& f, const juce::MemoryBlock& real)
          { f.replaceWithData (real.getData(), real.getSize()); },
          Outcome::readable },
        { "cut short", realWith ([] (juce::String t) { return t.substring (0, t.length() / 2); }),
          Outcome::movedAside },
        { "zeros in the middle, as a crash leaves them",
          [] (const juce::File& f, const juce::MemoryBlock& real)
          {
              auto data = real;
              data.fillWith (0);
              data.copyFrom (real.getData(), 0, real.getSize() / 3);
              f.replaceWithData (data.getData(), data.getSize());
          },
          Outcome::movedAside },
        { "empty", text (""), Outcome::movedAside },
        { "an instruction inside the element",
          realWith ([] (juce::String t) { return t.replace ("<VALUE", "<?x?>y<VALUE"); }), Outcome::movedAside },
        { "an insane number", realWith ([] (juce::String t) { return t.replace ("\"210\"", "\"1e99999999999\""); }),
          Outcome::movedAside },
        // A device name is free text; the rate is a number JUCE's device manager reads itself.
        { "a device name that starts like a number",
          realWith ([] (juce::String t)
                    { return t.replace ("deviceType=", "audioOutputDeviceName=\"1e99999999999 card\" deviceType="); }),
          Outcome::readable },
        { "a device rate JUCE cannot read",
          realWith ([] (juce::String t)
                    { return t.replace ("audioDeviceRate=\"48000.0\"", "audioDeviceRate=\"1e-99999999999\""); }),
          Outcome::movedAside },
        { "another root", text ("<SOMETHING><VALUE name=\"windowX\" val=\"1\"/></SOMETHING>"), Outcome::movedAside },
        { "JUCE's binary form",
          [] (const juce::File& f, const juce::MemoryBlock&)
          {
              juce::FileOutputStream out (f);
              out.writeInt (0x504f5250); // "PROP"
              out.writeInt (1);
              out.writeString ("windowX");
              out.writeString ("1");
          },
          Outcome::movedAside },
        // JUCE's parser looks for the ';' of every unknown entity up to the end of the text, reads
        // past the end of a copy it parses one from, and parses each value again at every save.
        { "ampersands in a value",
          withEntry ("<VALUE name=\"note\">" + juce::String::repeatedString ("&", 150000) + "</VALUE>"),
          Outcome::movedAside },
        { "an unknown entity that starts with '<'", withEntry ("<VALUE name=\"note\">&<b>&#x;</VALUE>"),
          Outcome::movedAside },
        { "markup with ampersands as a value's text",
          withEntry ("<VALUE name=\"note\" val=\"&lt;x&gt;" + juce::String::repeatedString ("&amp;", 150000) + "\"/>"),
          Outcome::movedAside },
        // JUCE's writer crashes on an element after text when it writes a value on one line.
        { "an element after text in a value", withEntry ("<VALUE name=\"k\"><X>t<Y><Z/></Y></X></VALUE>"),
          Outcome::movedAside },
        { "an element with long attributes after CDATA",
          withEntry ("<VALUE name=\"k\"><X><![CDATA[]]><Y a=\"" + juce::String::repeatedString ("a", 70)
                     + "\" b=\"1\"/></X></VALUE>"),
          Outcome::movedAside },
        // JUCE's property file first reads the root's start tag from the first 8 kB alone.
        { "the root after 9,000 spaces",
          realWith ([] (juce::String t)
                    { return t.replace ("<PROPERTIES>", juce::String::repeatedString (" ", 9000) + "<PROPERTIES>"); }),
          Outcome::movedAside },
        { "a long comment before the root",
          realWith (
              [] (juce::String t) {
                  return t.replace ("<PROPERTIES>",
                                    "<!--" + juce::String::repeatedString ("c", 9000) + "--><PROPERTIES>");
              }),
          Outcome::movedAside },
        { "a long attribute of the root",
          realWith (
              [] (juce::String t)
              {
                  return t.replace ("<PROPERTIES>",
                                    "<PROPERTIES a=\""
                                        + juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe2\x82\xac"), 3000)
                                        + "\">");
              }),
          Outcome::movedAside },
        { "only a byte-order mark",
          [] (const juce::File& f, const juce::MemoryBlock&) { f.replaceWithData ("\xef\xbb\xbf", 3); },
          Outcome::movedAside },
        // JUCE's parser interns every attribute name, with a linear insert.
        { "values of markup naming 60,000 attributes", withEntry (markupWithAttributes (60, 1000)),
          Outcome::movedAside },
        { "20000 entries", text (manyEntries (20000)), Outcome::movedAside },
        { "over 1 MiB", text (manyEntries (60000)), Outcome::movedAside },
        { "a folder", [] (const juce::File& f, const juce::MemoryBlock&) { f.getChildFile ("inner").create(); },
          Outcome::movedAside },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const qarn::test::ScopedUserHome home;
        const auto file = home.home().getChildFile (".QARN/QARN.settings");
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        const auto real = realSettingsFile (file);
        ASSERT_TRUE (file.deleteFile());
        // A file kept from an earlier start stays; this one goes to the next name.
        const auto older = SettingsFileGuard::asideFile (file);
        EXPECT_EQ (older.getFileName(), "QARN.settings.unreadable");
        ASSERT_TRUE (older.replaceWithText ("an older unreadable file"));
        const auto aside = SettingsFileGuard::asideFile (file, 2);

        c.make (file, real);
        juce::MemoryBlock before;
        file.loadFileAsData (before);

        std::ostringstream messages;
        EXPECT_EQ (SettingsFileGuard::check (file, messages), c.outcome);

        const auto message = messages.str();
        EXPECT_EQ (older.loadFileAsString(), "an older unreadable file");
        if (c.outcome != Outcome::movedAside)
        {
            EXPECT_EQ (message, "");
            EXPECT_FALSE (aside.exists());
            continue;
        }
        // One line naming both files; the user's file is kept whole beside the new one.
        EXPECT_EQ (std::count (message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE (message.find (file.getFullPathName().toStdString() + " cannot be read"), std::string::npos)
            << message;
        EXPECT_NE (message.find (aside.getFullPathName().toStdString()), std::string::npos) << message;
        EXPECT_FALSE (file.exists());
        if (! aside.isDirectory())
        {
            juce::MemoryBlock kept;
            aside.loadFileAsData (kept);
            // As bytes: JUCE's own comparison hands a null pointer to memcmp for an empty block.
            const auto bytes = [] (const juce::MemoryBlock& m)
            { return std::string (static_cast<const char*> (m.getData()), m.getSize()); };
            EXPECT_EQ (bytes (kept), bytes (before));
        }

        // The program then starts with defaults and writes a fresh file beside the kept one.
        juce::PropertiesFile settings (file, juce::StandaloneFilterApp::settingsOptions());
        EXPECT_EQ (settings.getAllProperties().size(), 0);
        settings.setValue ("windowX", 5);
        EXPECT_TRUE (settings.saveIfNeeded());
        EXPECT_TRUE (SettingsFileGuard::isReadable (file));
        EXPECT_TRUE (aside.exists());
    }
}

TEST (SettingsFileGuard, MovesAsideAFileWithAValueThatItsReaderDoesNotTake)
{
    struct Case
    {
        const char* key;
        juce::String value;
        bool readable;
    };
    const auto ones = juce::String::repeatedString ("1", 5000);
    const Case cases[] = {
        // JUCE's decoder would ask for 2^64 - 1 bytes (an abort), or reserve 2 GB.
        { "filterState", "-1.AAAA", false },
        { "filterState", "4294967295.AAAA", false },
        { "filterState", "2000000000.AAAA", false },
        { "filterState", "3000.AAAA", false }, // more bytes than the text carries
        { "filterState", "12.@@@@@@@@@@@@@@@@", true },
        { "filterState", "", false },
        { "windowX", "2147483647", false },
        { "windowY", "-2147483647", false },
        { "windowX", "70000", false },
        { "windowX", "1e3", false },
        { "windowX", "-100", true },
        { "windowY", "-3000", true },
        { "isAlwaysOnTop", "true", false },
        { "isAlwaysOnTop", "0", true },
        { "shouldMuteInput", "2", false },
        { "shouldMuteInput", "1", true },
        { "audioSetup", "", true },
        // JUCE reads a channel mask in quadratic time.
        { "audioSetup", "<DEVICESETUP deviceType=\"ALSA\" audioDeviceInChans=\"" + ones + "\"/>", false },
        { "audioSetup", "<DEVICESETUP deviceType=\"ALSA\" audioDeviceInChans=\"12\"/>", false },
        { "audioSetup", "<DEVICESETUP deviceType=\"ALSA\" audioDeviceRate=\"1e300\"/>", false },
        { "audioSetup", "<DEVICESETUP deviceType=\"ALSA\" audioDeviceBufferSize=\"-64\"/>", false },
        { "audioSetup", "<OTHER deviceType=\"ALSA\"/>", false },
        // The guard keeps room for the device setup the program writes back, which repeats the
        // MIDI inputs the file names.
        { "audioSetup",
          "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"" + juce::String::repeatedString ("x", 16400)
              + "\"/>",
          false },
        { "audioSetup", "not a device setup", false },
        { "aKeyNobodyReads", "any text at all", true },
        // A value of XML is read with the bound of any document, though the file may hold 256.
        { "note", "<a>" + juce::String::repeatedString ("<b/>", 30) + "</a>", true },
        { "note", "<a>" + juce::String::repeatedString ("<b/>", 40) + "</a>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key) + " = " + c.value.substring (0, 60));
        const qarn::test::ScopedUserHome home;
        const auto file = home.home().getChildFile (".QARN/QARN.settings");
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        realSettingsFile (file, [&] (juce::PropertiesFile& settings) { settings.setValue (c.key, c.value); });

        std::ostringstream messages;
        EXPECT_EQ (SettingsFileGuard::check (file, messages), c.readable ? Outcome::readable : Outcome::movedAside);
        const auto message = messages.str();
        if (c.readable)
        {
            EXPECT_EQ (message, "");
            continue;
        }
        EXPECT_NE (message.find ("bad value of \"" + std::string (c.key) + "\""), std::string::npos) << message;
        EXPECT_TRUE (SettingsFileGuard::asideFile (file).existsAsFile());
    }

    // A key nobody reads still goes through JUCE's parser when the file is written back, which
    // never returns from an instruction inside an element.
    const qarn::test::ScopedUserHome home;
    const auto file = home.home().getChildFile (".QARN/QARN.settings");
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    const auto real = realSettingsFile (file).toString();
    file.replaceWithText (
        real.replace ("</PROPERTIES>", "<VALUE name=\"note\" val=\"&lt;a&gt;&lt;?x?&gt;y&lt;/a&gt;\"/></PROPERTIES>"));
    std::ostringstream messages;
    EXPECT_EQ (SettingsFileGuard::check (file, messages), Outcome::movedAside);

    // A value JUCE writes back as an element holding text: the file it writes is one the guard
    // must refuse, so the value is refused here.
    file.replaceWithText (
        real.replace ("</PROPERTIES>", "<VALUE name=\"notes\" val=\"&lt;x&gt;a&lt;/x&gt;\"/></PROPERTIES>"));
    std::ostringstream text;
    EXPECT_EQ (SettingsFileGuard::check (file, text), Outcome::movedAside);
    EXPECT_NE (text.str().find ("bad value of \"notes\""), std::string::npos) << text.str();

    // JUCE writes a character beyond ASCII in an attribute as a reference: as a child element
    // the value may hold such characters as they stand, and JUCE's parser then copies the
    // value as written back once for each of them.
    for (const auto& [letters, readable] : { std::pair { 1000, true }, std::pair { 300000, false } })
    {
        SCOPED_TRACE (letters);
        const auto accents = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), letters);
        file.replaceWithText (
            real.replace ("</PROPERTIES>", "<VALUE name=\"note\"><x a=\"" + accents + "\"/></VALUE></PROPERTIES>"));
        std::ostringstream seen;
        EXPECT_EQ (SettingsFileGuard::check (file, seen), readable ? Outcome::readable : Outcome::movedAside);
        EXPECT_EQ (seen.str().find ("bad value of \"note\"") != std::string::npos, ! readable) << seen.str();
    }
}

TEST (SettingsFileGuard, TakesTheFirstFreeNameAndDeletesNothing)
{
    enum Kind
    {
        file,
        folder,
        danglingLink
    };
    struct Taken
    {
        int generation;
        Kind kind;
    };
    struct Case
    {
        const char* what;
        std::vector<Taken> taken;
        int expected; // 0: every name taken, nothing moved
    };
    std::vector<Taken> all;
    for (int g = 1; g <= SettingsFileGuard::maxGenerations; ++g)
        all.push_back ({ g, file });
    const Case cases[] = {
        { "a free name", {}, 1 },
        { "a file there", { { 1, file } }, 2 },
        { "a folder there", { { 1, folder } }, 2 },
        { "a dangling link there", { { 1, danglingLink } }, 2 },
        { "several generations", { { 1, file }, { 2, folder }, { 3, file }, { 5, danglingLink } }, 4 },
        { "every name taken", all, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const qarn::test::ScopedUserHome home;
        const auto settingsFile = home.home().getChildFile (".QARN/QARN.settings");
        ASSERT_TRUE (settingsFile.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (settingsFile.replaceWithText ("no settings file"));

        auto content = [] (int g) { return "kept from start " + juce::String (g); };
        for (const auto& t : c.taken)
        {
            const auto aside = SettingsFileGuard::asideFile (settingsFile, t.generation);
            if (t.kind == file)
                ASSERT_TRUE (aside.replaceWithText (content (t.generation)));
            else if (t.kind == folder)
                ASSERT_TRUE (aside.createDirectory().wasOk()
                             && aside.getChildFile ("inside").replaceWithText (content (t.generation)));
            else
                ASSERT_EQ (symlink ("nowhere", aside.getFullPathName().toRawUTF8()), 0);
        }

        std::ostringstream messages;
        const auto outcome = SettingsFileGuard::check (settingsFile, messages);
        const auto message = messages.str();
        EXPECT_EQ (std::count (message.begin(), message.end(), '\n'), 1) << message;

        // Nothing that was there is gone or changed.
        for (const auto& t : c.taken)
        {
            const auto aside = SettingsFileGuard::asideFile (settingsFile, t.generation);
            if (t.kind == file)
                EXPECT_EQ (aside.loadFileAsString(), content (t.generation));
            else if (t.kind == folder)
                EXPECT_EQ (aside.getChildFile ("inside").loadFileAsString(), content (t.generation));
            else
                EXPECT_TRUE (aside.isSymbolicLink());
        }

        if (c.expected == 0)
        {
            EXPECT_EQ (outcome, Outcome::notMoved);
            EXPECT_EQ (settingsFile.loadFileAsString(), "no settings file");
            continue;
        }
        const auto aside = SettingsFileGuard::asideFile (settingsFile, c.expected);
        EXPECT_EQ (outcome, Outcome::movedAside);
        EXPECT_FALSE (settingsFile.exists());
        EXPECT_EQ (aside.loadFileAsString(), "no settings file");
        EXPECT_NE (message.find ("moved it to " + aside.getFullPathName().toStdString() + " "), std::string::npos)
            << message;
    }
}

TEST (SettingsFileGuard, AFileAnotherCopyMovedAsideFirstCountsAsMoved)
{
    // Two copies started at once both find the file unreadable; the other one moves it away
    // between this one's check and its move, at the `at`-th name this one tries.
    enum Interference
    {
        movedByTheOtherCopy,
        goneButStillThere, // the rename says so, but the file is there
        cannotRename
    };
    struct Case
    {
        const char* what;
        Interference interference;
        int at;         // 1: at the first name this copy tries
        bool olderKept; // generation 1 is taken by an earlier start
        Outcome outcome;
    };
    const Case cases[] = {
        { "moved at the first name", movedByTheOtherCopy, 1, false, Outcome::absent },
        { "moved at the next free name", movedByTheOtherCopy, 2, true, Outcome::absent },
        { "said to be gone but there", goneButStillThere, 1, false, Outcome::notMoved },
        { "a read-only file system", cannotRename, 1, false, Outcome::notMoved },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const qarn::test::ScopedUserHome home;
        const auto file = home.home().getChildFile (".QARN/QARN.settings");
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText ("damaged"));
        if (c.olderKept)
        {
            ASSERT_TRUE (SettingsFileGuard::asideFile (file).replaceWithText ("older"));
        }
        const auto othersAside = SettingsFileGuard::asideFile (file, c.at);

        int calls = 0;
        const SettingsFileGuard::Rename rename =
            [&] (const juce::File& from, const juce::File& to, std::error_code& error)
        {
            if (++calls == c.at)
            {
                if (c.interference == cannotRename)
                {
                    error = std::make_error_code (std::errc::read_only_file_system);
                    return false;
                }
                if (c.interference == goneButStillThere)
                {
                    error = std::make_error_code (std::errc::no_such_file_or_directory);
                    return false;
                }
                std::error_code othersError;
                EXPECT_TRUE (SettingsFileGuard::renameWithoutReplacing (from, othersAside, othersError));
            }
            return SettingsFileGuard::renameWithoutReplacing (from, to, error);
        };

        std::ostringstream messages;
        EXPECT_EQ (SettingsFileGuard::check (file, messages, rename), c.outcome);
        const auto message = messages.str();
        EXPECT_EQ (calls, c.at);

        if (c.outcome == Outcome::notMoved)
        {
            // One line, and the file stays for the user, untouched.
            EXPECT_EQ (std::count (message.begin(), message.end(), '\n'), 1) << message;
            EXPECT_NE (message.find (", nor moved to "), std::string::npos) << message;
            EXPECT_EQ (file.loadFileAsString(), "damaged");
            continue;
        }

        // The other copy has said where the file went; this one starts as with no file, says
        // nothing, and saves as usual, leaving what the other copy moved aside as it is.
        EXPECT_EQ (message, "");
        EXPECT_EQ (othersAside.loadFileAsString(), "damaged");
        if (c.olderKept)
        {
            EXPECT_EQ (SettingsFileGuard::asideFile (file).loadFileAsString(), "older");
        }
        EXPECT_FALSE (SettingsFileGuard::asideFile (file, c.at + 1).exists());
        juce::PropertiesFile settings (file, juce::StandaloneFilterApp::settingsOptions());
        EXPECT_EQ (settings.getAllProperties().size(), 0);
        settings.setValue ("windowX", 5);
        EXPECT_TRUE (settings.saveIfNeeded());
        EXPECT_TRUE (SettingsFileGuard::isReadable (file));
        EXPECT_EQ (othersAside.loadFileAsString(), "damaged");
    }
}

TEST (SettingsFileGuard, AFileItTakesItTakesAgainOnceJuceHasWrittenItBack)
{
    // Each case is an entry (or several) added to a file as the program writes it. JUCE writes
    // every value back escaped: '>' as "&gt;", a TAB as "&#9;", "é" as "&#233;", and a value
    // that parses as XML as an element of the file.
    struct Case
    {
        const char* what;
        juce::String entries;
        Outcome outcome;
    };
    auto note = [] (const juce::String& value) { return "<VALUE name=\"note\" val=\"" + value + "\"/>"; };
    auto repeated = [] (const char* utf8, int n)
    { return juce::String::repeatedString (juce::CharPointer_UTF8 (utf8), n); };
    auto elementsWithRawGreaterThan = [&] (int values, int count)
    {
        juce::MemoryOutputStream entries;
        for (int i = 0; i < values; ++i)
            entries << "<VALUE name=\"n" << i << "\"><x a=\"" << repeated (">", count) << "\"/></VALUE>";
        return entries.toString();
    };
    const auto markupValues = markupEntries (250);
    const Case cases[] = {
        { "nothing added", "", Outcome::readable },
        { "2,000 '>'", note (repeated (">", 2000)), Outcome::readable },
        { "2,100 '>'", note (repeated (">", 2100)), Outcome::movedAside },
        { "2,000 TABs", note (repeated ("\t", 2000)), Outcome::readable },
        { "2,100 TABs", note (repeated ("\t", 2100)), Outcome::movedAside },
        { "1,600 accented letters", note (repeated ("\xc3\xa9", 1600)), Outcome::readable },
        { "1,700 accented letters", note (repeated ("\xc3\xa9", 1700)), Outcome::movedAside },
        { "one element with 2,000 raw '>' in an attribute", elementsWithRawGreaterThan (1, 2000), Outcome::readable },
        { "120 elements with 2,040 each", elementsWithRawGreaterThan (120, 2040), Outcome::movedAside },
        // Each is one element as it stands and two once JUCE has written it back as an element.
        { "250 values of markup", markupValues, Outcome::movedAside },
        // Two attributes each as they stand, 521 each once JUCE has written them back as elements.
        { "two values of markup with 520 attributes each", markupWithAttributes (2, 520), Outcome::movedAside },
        { "one value of markup with 900 attributes", markupWithAttributes (1, 900), Outcome::readable },
        { "line breaks and quotes", note ("a&#13;&#10;b&#10;&quot;c&quot; 'd'"), Outcome::readable },
        { "one name twice: the later value counts", note (repeated (">", 2100)) + note ("short"), Outcome::readable },
        { "markup in a value", note ("  &lt;a b=&quot;&amp;gt;&quot;  &gt;&lt;c/&gt;&lt;/a&gt;"), Outcome::readable },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const qarn::test::ScopedUserHome home;
        const auto file = realSettingsFileWith (home, c.entries);
        const auto copy = home.home().getChildFile ("copy.settings");
        ASSERT_TRUE (file.copyFileTo (copy));

        std::ostringstream messages;
        EXPECT_EQ (SettingsFileGuard::check (file, messages), c.outcome) << messages.str();

        // The file JUCE writes from it gets the same answer, and JUCE writes that one back
        // byte for byte.
        writeBackWithJuce (copy);
        EXPECT_EQ (SettingsFileGuard::isReadable (copy), c.outcome == Outcome::readable);
        const auto once = contentOf (copy);
        writeBackWithJuce (copy);
        EXPECT_EQ (contentOf (copy), once);
    }
}

TEST (SettingsFileGuard, TakesTheFilesJuceWritesWithNoValue)
{
    const juce::String files[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES/>\r\n",
        "<PROPERTIES/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES></PROPERTIES>\n",
    };
    for (const auto& text : files)
    {
        SCOPED_TRACE (text);
        const qarn::test::ScopedUserHome home;
        const auto file = home.home().getChildFile (".QARN/QARN.settings");
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (text));
        std::ostringstream messages;
        EXPECT_EQ (SettingsFileGuard::check (file, messages), Outcome::readable);
        EXPECT_EQ (messages.str(), "");
        writeBackWithJuce (file);
        EXPECT_EQ (contentOf (file), files[0]);
        EXPECT_TRUE (SettingsFileGuard::isReadable (file));
    }
}

TEST (SettingsFileGuard, AFileAtTheEdgeOfTheBoundsIsTakenAgainAfterTheProgramHasWrittenItsLargestValues)
{
    // The program's own values at their largest: the meter's state with both texts at their
    // longest, every character written as ten bytes; the largest device setups it stores.
    const auto largestState = []
    {
        Processor processor;
        const auto text =
            juce::String::repeatedString (juce::String::charToString (0x10ffff), StateAttributes::maxTextLength);
        processor.instanceLabel = text;
        processor.presetName = text;
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        return chunk.toBase64Encoding();
    }();
    // The largest device setups the program stores with all its MIDI inputs: as many enabled as
    // the reader allows, and a device name, of ASCII, of '"' and of a letter beyond ASCII, grown
    // as long as they are kept.
    const auto inputs = midiInputs (qarn::SettingsValues::maxMidiInputs, 60);
    const auto enabled = identifiersOf (inputs, inputs.size());
    std::vector<std::unique_ptr<juce::XmlElement>> largestSetups;
    for (const auto* character : { "a", "\"", "\xc3\x9c" })
    {
        auto storedWithName = [&] (int length)
        {
            auto setup = chosenSetup ("system", inputs);
            setup.setAttribute ("audioOutputDeviceName",
                                juce::String::repeatedString (juce::CharPointer_UTF8 (character), length));
            setup.setAttribute ("audioDeviceInChans", juce::String::repeatedString ("1", 64));
            setup.setAttribute ("audioDeviceOutChans", juce::String::repeatedString ("1", 64));
            setup.setAttribute ("defaultMidiOutput", "Synth & Co. \"Studio\" MIDI Out");
            setup.setAttribute ("defaultMidiOutputDevice", "hw:9,0,0");
            return qarn::DeviceSetupStore::setupToStore (&setup, enabled);
        };
        auto keepsInputs = [&] (int length)
        {
            const auto stored = storedWithName (length);
            return stored != nullptr && stored->getNumChildElements() == qarn::SettingsValues::maxMidiInputs;
        };
        int kept = 0, dropped = qarn::SettingsValues::maxDeviceSetupBytes;
        ASSERT_TRUE (keepsInputs (kept));
        ASSERT_FALSE (keepsInputs (dropped));
        while (dropped - kept > 1)
        {
            const auto n = (kept + dropped) / 2;
            (keepsInputs (n) ? kept : dropped) = n;
        }
        largestSetups.push_back (storedWithName (kept));
    }
    auto writeLargestOwnValues = [&] (juce::PropertiesFile& settings, const juce::XmlElement& setup)
    {
        settings.setValue ("filterState", largestState);
        settings.setValue ("audioSetup", &setup);
        settings.setValue ("windowX", -65536);
        settings.setValue ("windowY", -65536);
        settings.setValue ("isAlwaysOnTop", false);
        settings.setValue ("shouldMuteInput", false);
    };

    // A file of values of the user's, grown by `size` steps of one kind.
    struct Kind
    {
        const char* what;
        std::function<juce::String (int)> entries;
        int beyond; // a count the guard refuses
    };
    const Kind kinds[] = {
        { "bytes",
          [] (int n) { return "<VALUE name=\"note\" val=\"" + juce::String::repeatedString ("a", n) + "\"/>"; },
          1 << 21 },
        { "value copying",
          [] (int n) { return "<VALUE name=\"note\" val=\"" + juce::String::repeatedString (">", n) + "\"/>"; },
          1 << 21 },
        { "elements", markupEntries, 1000 },
        { "attributes", [] (int n) { return markupWithAttributes (1, n); }, 1100 },
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.what);
        const qarn::test::ScopedUserHome home;
        const auto file = home.home().getChildFile (".QARN/QARN.settings");
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        auto writeUserFile = [&] (int n)
        {
            return file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>" + kind.entries (n)
                                         + "</PROPERTIES>\n");
        };

        // The largest the guard takes.
        int taken = 0, refused = kind.beyond;
        while (refused - taken > 1)
        {
            const auto n = (taken + refused) / 2;
            ASSERT_TRUE (writeUserFile (n));
            (SettingsFileGuard::isReadable (file) ? taken : refused) = n;
        }
        ASSERT_GT (taken, 0);
        for (const auto& setup : largestSetups)
        {
            SCOPED_TRACE (setup->getStringAttribute ("audioOutputDeviceName").substring (0, 1));
            ASSERT_TRUE (writeUserFile (taken));
            {
                juce::PropertiesFile settings (file, juce::StandaloneFilterApp::settingsOptions());
                writeLargestOwnValues (settings, *setup);
                ASSERT_TRUE (settings.save());
            }
            std::ostringstream messages;
            EXPECT_EQ (SettingsFileGuard::check (file, messages), Outcome::readable) << messages.str();
            ASSERT_TRUE (file.existsAsFile());
            const juce::PropertiesFile settings (file, juce::StandaloneFilterApp::settingsOptions());
            EXPECT_EQ (settings.getValue ("filterState"), largestState);
            EXPECT_EQ (settings.getValue ("audioSetup"), storedText (*setup));
        }
    }
}

TEST (SettingsFileGuard, TheProgramStoresADeviceSetupItsReaderTakes)
{
    // JUCE's device manager lists the enabled MIDI inputs, then each stored one it has not found
    // connected: any number, of any length.
    const auto longInputs = midiInputs (31, 478);
    {
        // Taken before the dialog adds its attributes.
        juce::XmlElement before ("DEVICESETUP");
        addMidiInputs (before, longInputs);
        ASSERT_TRUE (SettingsFileGuard::fitsRoomKeptFor ("audioSetup", storedText (before)));
    }
    const auto manyInputs = midiInputs (40, 40);
    const std::vector<MidiInputEntry> twins { { "Controller", "20-0" }, { "Controller", "24-0" } };
    const std::vector<MidiInputEntry> renamed { { "Keys MkII", "20-0" }, { "Keys", "20-0" } };
    const std::vector<MidiInputEntry> moved { { "Keys", "24-0" }, { "Keys", "20-0" } };

    struct Case
    {
        const char* what;
        juce::String deviceName;
        std::vector<MidiInputEntry> inputs;
        juce::StringArray enabled;
        int kept; // the first listed inputs kept, or -1 for no setup stored
    };
    const Case cases[] = {
        { "no MIDI input", "system", {}, {}, 0 },
        { "two enabled inputs of one name", "system", twins, identifiersOf (twins, 2), 2 },
        { "an input renamed since it was stored", "system", renamed, identifiersOf (renamed, 1), 1 },
        { "an input found by its name, and its stored entry", "system", moved, identifiersOf (moved, 1), 2 },
        { "31 enabled inputs and 9 stored ones", "system", manyInputs, identifiersOf (manyInputs, 31), 31 },
        { "40 enabled inputs", "system", manyInputs, identifiersOf (manyInputs, 40), 0 },
        { "31 inputs of 478 characters, 3 enabled, once the dialog's attributes are added", "system", longInputs,
          identifiersOf (longInputs, 3), 30 },
        { "device names of 7,500 characters", juce::String::repeatedString ("a", 7500), manyInputs,
          identifiersOf (manyInputs, 31), 0 },
        { "a device name of 200 '\"'", juce::String::repeatedString ("\"", 200), twins, identifiersOf (twins, 2), -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto setup = chosenSetup (c.deviceName, c.inputs);
        const auto stored = qarn::DeviceSetupStore::setupToStore (&setup, c.enabled);
        ASSERT_EQ (stored == nullptr, c.kept < 0);
        if (stored != nullptr)
        {
            EXPECT_EQ (stored->getStringAttribute ("audioOutputDeviceName"), c.deviceName);
            ASSERT_EQ (stored->getNumChildElements(), c.kept);
            for (int i = 0; i < c.kept; ++i)
            {
                const auto* input = stored->getChildElement (i);
                EXPECT_EQ (input->getStringAttribute ("name"), c.inputs[static_cast<size_t> (i)].name);
                EXPECT_EQ (input->getStringAttribute ("identifier"), c.inputs[static_cast<size_t> (i)].identifier);
            }
            EXPECT_NE (qarn::SettingsValues::readDeviceSetup (storedText (*stored)), nullptr);
        }

        // The guard takes the file holding it once JUCE's property file has saved it (no setup is
        // stored as an empty value), and JUCE reads back what was stored.
        const qarn::test::ScopedUserHome home;
        const auto file = home.home().getChildFile (".QARN/QARN.settings");
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        realSettingsFile (file,
                          [&] (juce::PropertiesFile& settings) { settings.setValue ("audioSetup", stored.get()); });
        writeBackWithJuce (file);
        EXPECT_TRUE (SettingsFileGuard::isReadable (file));
        EXPECT_EQ (juce::PropertiesFile (file, juce::StandaloneFilterApp::settingsOptions()).getValue ("audioSetup"),
                   stored != nullptr ? storedText (*stored) : juce::String());
    }
    EXPECT_EQ (qarn::DeviceSetupStore::setupToStore (nullptr, {}), nullptr);
}

TEST (SettingsFileGuard, MovesAsideAtOnceAFileWithACharacterReferenceBeyondUnicode)
{
    // JUCE's parser writes a character of 0x200000 or more as four bytes that JUCE's own decoder
    // reads as another (0x400000 as an overlong NUL): a string holding them is measured shorter
    // than it is copied, and the program crashed at every start.
    const char* references[] = { "&#x200000;", "&#x400000;", "&#x400041;",    "&#x80000000;", "&#x7FFFFFFF;",
                                 "&#x110000;", "&#4194304;", "&#2147483648;", "&#x0400000;" };
    // Where the reference stands in the file: `escaped` when it is within a value of markup, so
    // that JUCE's parser meets it only when it reads that value.
    struct Context
    {
        const char* what;
        const char* entry; // % stands for the reference
        bool escaped;
    };
    const Context contexts[] = {
        { "a plain value", R"(<VALUE name="note" val="%AAAA"/>)", false },
        { "a plain value after a space", R"(<VALUE name="note" val=" %AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"/>)",
          false },
        { "a name", R"(<VALUE name="n%" val="1"/>)", false },
        { "an attribute of a child element", R"(<VALUE name="note"><a b="%"/></VALUE>)", false },
        { "an attribute within markup", R"(<VALUE name="note" val="&lt;a b=&quot;%&quot;/&gt;&lt;!--"/>)", false },
        { "text within markup", R"(<VALUE name="note" val="&lt;a&gt;%&lt;/a&gt;"/>)", false },
        { "an escaped attribute within markup", R"(<VALUE name="note" val="&lt;a b=&quot;&amp;#%&quot;/&gt;"/>)",
          true },
        { "escaped text within markup", R"(<VALUE name="note" val="&lt;a&gt;&amp;#%&lt;/a&gt;"/>)", true },
    };
    for (const auto* reference : references)
        for (const auto& context : contexts)
        {
            auto entry = juce::String (context.entry);
            // The escaped forms hold "&amp;#" before the rest of the reference.
            entry = entry.replace ("%", context.escaped ? juce::String (reference).substring (2) : reference);
            SCOPED_TRACE (entry);
            const qarn::test::ScopedUserHome home;
            const auto file = realSettingsFileWith (home, entry);
            const auto before = contentOf (file);

            std::ostringstream messages;
            EXPECT_EQ (SettingsFileGuard::check (file, messages), Outcome::movedAside);
            EXPECT_EQ (messages.str().find ("bad value of \"note\"") != std::string::npos, context.escaped)
                << messages.str();
            EXPECT_EQ (contentOf (SettingsFileGuard::asideFile (file)), before);
        }

    // The same text is refused for JUCE's parser on its own, and read by the program's own reader
    // without the character.
    for (const auto* reference : references)
    {
        SCOPED_TRACE (reference);
        const auto text = "<a b=\"x" + juce::String (reference) + "y\">z" + reference + "</a>";
        EXPECT_FALSE (SafeXml::isSafeForJuceParser (text));
        EXPECT_FALSE (SafeXml::measureJuceParserWork (text).has_value());
        const auto xml = SafeXml::parse (text);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("b"), "xy");
        EXPECT_EQ (xml->getAllSubText(), "z");
    }
}

TEST (SettingsFileGuard, NamesTheValueThatWeighsMostWhenOnlyTheFileWrittenBackIsTooLarge)
{
    auto greaterThan = [] (const char* name, int count) {
        return "<VALUE name=\"" + juce::String (name) + "\" val=\"" + juce::String::repeatedString (">", count)
               + "\"/>";
    };
    auto markupOf = [] (const char* name, int elements)
    {
        return "<VALUE name=\"" + juce::String (name) + "\" val=\"&lt;a&gt;"
               + juce::String::repeatedString ("&lt;b/&gt;", elements - 1) + "&lt;/a&gt;\"/>";
    };
    struct Case
    {
        const char* what;
        juce::String entries;
        const char* line; // what the line says of the file
    };
    const Case cases[] = {
        // Each within the work bound written back ('>' as "&gt;"), the two together beyond it.
        { "work", greaterThan ("b", 1600) + greaterThan ("a", 1500),
          "too large as JUCE writes it back, most of all the value of \"b\"" },
        { "elements",
          markupOf ("m1", 30) + markupOf ("heavy", 31) + markupOf ("m2", 30) + markupOf ("m3", 30) + markupOf ("m4", 30)
              + markupOf ("m5", 30) + markupOf ("m6", 30) + markupOf ("m7", 30) + markupOf ("m8", 30),
          "too large as JUCE writes it back, most of all the value of \"heavy\"" },
        // As JUCE's property file reads it, the child's text alone passes the bound.
        { "a child beyond the bound once escaped",
          "<VALUE name=\"huge\"><a b=\"" + juce::String::repeatedString (">", 300000) + "\"/></VALUE>",
          "bad value of \"huge\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const qarn::test::ScopedUserHome home;
        const auto file = realSettingsFileWith (home, c.entries);
        std::ostringstream messages;
        EXPECT_EQ (SettingsFileGuard::check (file, messages), Outcome::movedAside);
        EXPECT_NE (messages.str().find (c.line), std::string::npos) << messages.str();
    }
}

TEST (SettingsFileGuard, ShowsTheNameOfAValueInQuotesOnItsOneLine)
{
    // A value JUCE writes back as an element holding text, which the guard refuses.
    const juce::String refused = "val=\"&lt;x&gt;a&lt;/x&gt;\"";
    struct Case
    {
        const char* name; // as the file holds it
        const char* shown;
    };
    const Case cases[] = {
        { "plain", "\"plain\"" },
        { "&#13;&#10;tes", "\"\\r\\ntes\"" },
        { "a\r\nb", "\"a\\r\\nb\"" }, // raw, as the file holds them
        { "&#9;&#27;[2J&#127;", "\"\\t\\u001b[2J\\u007f\"" },
        { "&#x85;&#x2028;&#x2029;", "\"\\u0085\\u2028\\u2029\"" },
        { "say &quot;hi&quot; \\o/", "\"say \\\"hi\\\" \\\\o/\"" },
        { "caf\xc3\xa9", "\"caf\xc3\xa9\"" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const qarn::test::ScopedUserHome home;
        const auto file =
            realSettingsFileWith (home, "<VALUE name=\"" + juce::String::fromUTF8 (c.name) + "\" " + refused + "/>");
        std::ostringstream messages;
        ASSERT_EQ (SettingsFileGuard::check (file, messages), Outcome::movedAside);
        const auto message = messages.str();
        EXPECT_EQ (std::count (message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_EQ (message.back(), '\n');
        EXPECT_NE (message.find (std::string ("(bad value of ") + c.shown + ")"), std::string::npos) << message;
    }

    // The same when the file is refused as a whole and the line names its heaviest value.
    const qarn::test::ScopedUserHome home;
    const auto file = realSettingsFileWith (
        home, "<VALUE name=\"&#10;b\" val=\"" + juce::String::repeatedString (">", 1600)
                  + "\"/><VALUE name=\"a\" val=\"" + juce::String::repeatedString (">", 1500) + "\"/>");
    std::ostringstream messages;
    ASSERT_EQ (SettingsFileGuard::check (file, messages), Outcome::movedAside);
    const auto message = messages.str();
    EXPECT_EQ (std::count (message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE (message.find ("most of all the value of \"\\nb\")"), std::string::npos) << message;
}
