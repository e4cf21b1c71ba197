#include "TestSupport.h"

#include "standalone/SettingsFileGuard.h"
#include "standalone/StandaloneFilterApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

using qarn::SettingsFileGuard;
using Outcome = qarn::SettingsFileGuard::Outcome;

namespace
{
// A settings file as the program leaves it: every key, the device setup as a child element.
juce::MemoryBlock realSettingsFile (const juce::File& file)
{
    {
        juce::PropertiesFile settings (file, juce::StandaloneFilterApp::settingsOptions());
        settings.setValue ("windowX", 210);
        settings.setValue ("windowY", 140);
        settings.setValue ("isAlwaysOnTop", true);
        settings.setValue ("filterState", juce::String::repeatedString ("AbCd", 800));
        juce::XmlElement setup ("DEVICESETUP");
        setup.setAttribute ("deviceType", "JACK");
        setup.setAttribute ("audioDeviceRate", 48000.0);
        settings.setValue ("audioSetup", &setup);
        settings.setValue ("shouldMuteInput", false);
        EXPECT_TRUE (settings.saveIfNeeded());
    }
    juce::MemoryBlock data;
    EXPECT_TRUE (file.loadFileAsData (data));
    return data;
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
} // namespace

TEST (SettingsFileGuard, KeepsWhatTheProgramWroteAndMovesAnythingElseAsideInOneLine)
{
    struct Case
    {
        const char* what;
        std::function<void (const juce::File&, const juce::MemoryBlock& real)> make;
        Outcome outcome;
    };
    auto text = [] (juce::String t) { return [t] (const juce::File& f, const juce::MemoryBlock&) { f.replaceWithText (t); }; };
    auto realWith = [] (std::function<juce::String (juce::String)> edit) {
        return [edit] (const juce::File& f, const juce::MemoryBlock& real) { f.replaceWithText (edit (real.toString())); };
    };
    const Case cases[] = {
        { "missing", [] (const juce::File&, const juce::MemoryBlock&) {}, Outcome::absent },
        { "as the program writes it", [] (const juce::File& f, const juce::MemoryBlock& real) { f.replaceWithData (real.getData(), real.getSize()); },
          Outcome::readable },
        { "cut short", realWith ([] (juce::String t) { return t.substring (0, t.length() / 2); }), Outcome::movedAside },
        { "zeros in the middle, as a crash leaves them", [] (const juce::File& f, const juce::MemoryBlock& real) {
              auto data = real;
              data.fillWith (0);
              data.copyFrom (real.getData(), 0, real.getSize() / 3);
              f.replaceWithData (data.getData(), data.getSize());
          }, Outcome::movedAside },
        { "empty", text (""), Outcome::movedAside },
        { "an instruction inside the element", realWith ([] (juce::String t) { return t.replace ("<VALUE", "<?x?>y<VALUE"); }),
          Outcome::movedAside },
        { "an insane number", realWith ([] (juce::String t) { return t.replace ("\"210\"", "\"1e99999999999\""); }),
          Outcome::movedAside },
        { "another root", text ("<SOMETHING><VALUE name=\"windowX\" val=\"1\"/></SOMETHING>"), Outcome::movedAside },
        { "JUCE's binary form", [] (const juce::File& f, const juce::MemoryBlock&) {
              juce::FileOutputStream out (f);
              out.writeInt (0x504f5250); // "PROP"
              out.writeInt (1);
              out.writeString ("windowX");
              out.writeString ("1");
          }, Outcome::movedAside },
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
        const auto aside = SettingsFileGuard::asideFile (file);
        EXPECT_EQ (aside.getFileName(), "QARN.settings.unreadable");
        ASSERT_TRUE (aside.replaceWithText ("an older unreadable file"));

        c.make (file, real);
        juce::MemoryBlock before;
        file.loadFileAsData (before);

        std::ostringstream messages;
        EXPECT_EQ (SettingsFileGuard::check (file, messages), c.outcome);

        const auto message = messages.str();
        if (c.outcome != Outcome::movedAside)
        {
            EXPECT_EQ (message, "");
            EXPECT_EQ (aside.loadFileAsString(), "an older unreadable file");
            continue;
        }
        // One line naming both files; the user's file is kept whole beside the new one.
        EXPECT_EQ (std::count (message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE (message.find (file.getFullPathName().toStdString() + " cannot be read"), std::string::npos) << message;
        EXPECT_NE (message.find (aside.getFullPathName().toStdString()), std::string::npos) << message;
        EXPECT_FALSE (file.exists());
        if (! aside.isDirectory())
        {
            juce::MemoryBlock kept;
            aside.loadFileAsData (kept);
            // As bytes: JUCE's own comparison hands a null pointer to memcmp for an empty block.
            const auto bytes = [] (const juce::MemoryBlock& m) {
                return std::string (static_cast<const char*> (m.getData()), m.getSize());
            };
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
