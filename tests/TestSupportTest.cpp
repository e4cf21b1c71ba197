/*
 * Checks the runner's own setup: an allowed JUCE assertion is still counted, and the process runs
 * with HOME and XDG_CONFIG_HOME inside the temporary folder, which ScopedUserHome replaces for its
 * lifetime and then restores.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The safety net itself: JUCE assertions must reach the test logger even in Release builds.
TEST (TestSupport, JuceAssertionsAreSeen)
{
    using qarn::test::ScopedAllowJuceAssertions;
    const auto before = ScopedAllowJuceAssertions::seen().load();
    {
        ScopedAllowJuceAssertions allow;
        jassertfalse;
    }
    // Exactly one assertion is counted; the guard only keeps it from failing the test.
    EXPECT_EQ (ScopedAllowJuceAssertions::seen().load(), before + 1);
}

TEST (TestSupport, TestsRunInATemporaryHome)
{
    const juce::String home (std::getenv ("HOME"));
    const juce::String config (std::getenv ("XDG_CONFIG_HOME"));
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName();
    EXPECT_TRUE (home.startsWith (temp)) << home;
    // The config folder must lie inside that temporary home.
    EXPECT_TRUE (config.startsWith (home)) << config;

    {
        qarn::test::ScopedUserHome scoped;
        EXPECT_EQ (juce::String (std::getenv ("HOME")), scoped.home().getFullPathName());
        EXPECT_TRUE (scoped.home().isDirectory());
    }
    // Both variables are back to the run's values once the guard has gone.
    EXPECT_EQ (juce::String (std::getenv ("HOME")), home);
    EXPECT_EQ (juce::String (std::getenv ("XDG_CONFIG_HOME")), config);
}
