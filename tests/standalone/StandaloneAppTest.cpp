#include "TestSupport.h"

#include "standalone/StandaloneFilterApp.h"

#include <gtest/gtest.h>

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
