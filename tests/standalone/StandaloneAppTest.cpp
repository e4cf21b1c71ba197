#include "TestSupport.h"

#include "standalone/SettingsFileGuard.h"
#include "standalone/StandaloneFilterApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

using juce::StandaloneFilterApp;

// Each test of these suites has its own empty user folder, `home`.
using StandaloneApp = qarn::test::WithOwnUserHome;

TEST_F (StandaloneApp, SettingsFileIsCaseSensitiveXmlInTheUsersQarnFolderSavedAfterThreeSeconds)
{
    const auto options = StandaloneFilterApp::settingsOptions();

    const auto expected = home.home().getChildFile (".QARN").getChildFile ("QARN.settings");
    EXPECT_EQ (options.getDefaultFile(), expected);
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_FALSE (options.doNotSave);

    {
        juce::PropertiesFile settings (options);
        settings.setValue ("windowX", 12);
        settings.setValue ("WindowX", 34);
        ASSERT_TRUE (settings.saveIfNeeded());
    }

    ASSERT_TRUE (expected.existsAsFile());
    const auto xml = juce::parseXML (expected);
    ASSERT_NE (xml, nullptr);

    juce::PropertiesFile reread (options);
    EXPECT_EQ (reread.getIntValue ("windowX"), 12);
    EXPECT_EQ (reread.getIntValue ("WindowX"), 34);
}

TEST_F (StandaloneApp, ReportsItsNameAndVersion)
{
    // JUCE asserts that an application object belongs to an application program, which a test
    // program is not.
    qarn::test::ScopedAllowJuceAssertions allow;
    StandaloneFilterApp app;
    EXPECT_EQ (app.getApplicationName(), "QARN");
    EXPECT_EQ (app.getApplicationVersion(), "2.6.0");
}

TEST (StandaloneAppQuit, SettingsThatCannotBeWrittenAreReportedInOneLine)
{
    // The store as the running program holds it.
    struct App : StandaloneFilterApp
    {
        using StandaloneFilterApp::guardSettingsFile;
        using StandaloneFilterApp::userSettings;
    };

    using Make = std::function<void (const juce::File& settingsFile)>;
    struct Case
    {
        const char* what;
        Make beforeStart, whileRunning;
        const char* cause; // null: the file is written and nothing is said
    };
    const Make nothing = [] (const juce::File&) {};
    const Case cases[] = {
        { "a writable folder", nothing, nothing, nullptr },
        { "~/.QARN is a file", [] (const juce::File& f) { f.getParentDirectory().replaceWithText ("x"); }, nothing,
          " is not a folder)" },
        // At the start the guard would move it aside.
        { "the file has become a folder", nothing,
          [] (const juce::File& f)
          {
              f.createDirectory();
              f.getChildFile ("inside").replaceWithText ("x");
          },
          " (it is a folder)" },
        // The guard has said at the start that this run saves nothing: no second line.
        { "an unreadable file that could not be moved aside",
          [] (const juce::File& f)
          {
              f.getParentDirectory().createDirectory();
              f.replaceWithText ("unreadable");
              for (int g = 1; g <= qarn::SettingsFileGuard::maxGenerations; ++g)
                  qarn::SettingsFileGuard::asideFile (f, g).createDirectory();
          },
          nothing, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const qarn::test::ScopedUserHome home;
        const auto settingsFile = StandaloneFilterApp::settingsOptions().getDefaultFile();
        c.beforeStart (settingsFile);

        qarn::test::ScopedAllowJuceAssertions notAnApplicationProgram;
        App app;
        qarn::test::ScopedStderrCapture stderrText;
        app.guardSettingsFile();
        const auto guardText = stderrText.text();
        app.userSettings()->setValue ("windowX", 12);
        c.whileRunning (settingsFile);
        app.shutdown();

        const auto text = stderrText.text().substr (guardText.size());
        if (c.cause == nullptr)
        {
            EXPECT_EQ (text, "");
            if (guardText.empty())
                EXPECT_EQ (juce::PropertiesFile (StandaloneFilterApp::settingsOptions()).getValue ("windowX"), "12");
            else
            {
                EXPECT_EQ (settingsFile.loadFileAsString(), "unreadable");
                // Kept in memory only: no file of its own, in the shared temporary folder or
                // anywhere else.
                EXPECT_EQ (app.userSettings()->getValue ("windowX"), "12");
                if (auto* store = dynamic_cast<juce::PropertiesFile*> (app.userSettings()))
                {
                    EXPECT_EQ (store->getFile(), juce::File()) << store->getFile().getFullPathName();
                }
            }
            continue;
        }
        EXPECT_EQ (text, (StandaloneFilterApp::notSavedMessage (settingsFile) + "\n").toStdString());
        EXPECT_EQ (std::count (text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE (text.find ("QARN: the settings file " + settingsFile.getFullPathName().toStdString()
                              + " cannot be written"),
                   std::string::npos)
            << text;
        EXPECT_NE (text.find (c.cause), std::string::npos) << text;
    }
}

TEST_F (StandaloneApp, AHomeThatIsNotUtf8IsReplacedBeforeJuceReadsIt)
{
    // The password database's folder is only named here, never read or written.
    const auto* entry = getpwuid (getuid());
    ASSERT_NE (entry, nullptr);
    const juce::String passwordHome (juce::CharPointer_UTF8 (entry->pw_dir));

    struct Case
    {
        std::string home;
        bool replaced;
    };
    const std::string folder = home.home().getFullPathName().toStdString();
    const Case cases[] = {
        { folder, false },
        { folder + "/caf\xc3\xa9", false },
        // JUCE reads an overlong 'A' as one byte but copies two, and stops at an overlong NUL.
        { folder + "/" + std::string (400, 'x') + "\xc1\x81\xc1\x81", true },
        { folder + "/a\xf0\x80\x80\x80" + std::string (100, 'b'), true },
        { folder + "/\xed\xa0\x80", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (c.home.data(), static_cast<int> (c.home.size())));
        setenv ("HOME", c.home.c_str(), 1);
        std::ostringstream messages;
        StandaloneFilterApp::replaceIllFormedHome (messages);
        const std::string now = std::getenv ("HOME");
        EXPECT_EQ (now == c.home, ! c.replaced);
        const auto text = messages.str();
        EXPECT_EQ (std::count (text.begin(), text.end(), '\n'), c.replaced ? 1 : 0);
        if (c.replaced)
        {
            EXPECT_EQ (juce::String (now), passwordHome);
            EXPECT_NE (text.find ("HOME is not well-formed UTF-8"), std::string::npos);
        }
        // JUCE's own home folder, and the settings file under it, are now safe to make.
        EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName(),
                   juce::String::fromUTF8 (now.data(), static_cast<int> (now.size())));
        EXPECT_EQ (StandaloneFilterApp::settingsOptions().getDefaultFile().getParentDirectory().getFileName(), ".QARN");
    }
}
