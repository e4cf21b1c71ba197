#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <sstream>
#include <string>

namespace qarn::test
{
// A fresh, empty folder under the system's temporary folder, removed again at the end.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder (const TempFolder&) = delete;
    TempFolder& operator= (const TempFolder&) = delete;

    const juce::File& get() const noexcept { return folder; }

private:
    juce::File folder;
};

// Points HOME and XDG_CONFIG_HOME at a fresh empty folder for one test, and back afterwards.
// The test runner already does this once for the whole process, so no test ever sees the
// real per-user folder; use this where a test needs a folder of its own.
class ScopedUserHome
{
public:
    ScopedUserHome();
    ~ScopedUserHome();
    ScopedUserHome (const ScopedUserHome&) = delete;
    ScopedUserHome& operator= (const ScopedUserHome&) = delete;

    const juce::File& home() const noexcept { return temp.get(); }
    juce::File configHome() const { return temp.get().getChildFile (".config"); }

private:
    TempFolder temp;
    juce::String oldHome, oldConfig;
    bool hadConfig = false;
};

// A fixture whose every test has its own empty user folder, `home`.
class WithOwnUserHome : public testing::Test
{
protected:
    ScopedUserHome home;
};

// JUCE assertions fail the running test. A test that provokes one on purpose holds this.
class ScopedAllowJuceAssertions
{
public:
    ScopedAllowJuceAssertions() noexcept { ++depth(); }
    ~ScopedAllowJuceAssertions() { --depth(); }
    static bool active() noexcept { return depth() > 0; }

    // How many JUCE assertions the run has seen so far, allowed or not.
    static std::atomic<int>& seen() noexcept;

private:
    static std::atomic<int>& depth() noexcept;
};
// Collects what is written to std::cerr while it lives.
class ScopedStderrCapture
{
public:
    ScopedStderrCapture()
        : old (std::cerr.rdbuf (buffer.rdbuf()))
    {
    }
    ~ScopedStderrCapture() { std::cerr.rdbuf (old); }
    ScopedStderrCapture (const ScopedStderrCapture&) = delete;
    ScopedStderrCapture& operator= (const ScopedStderrCapture&) = delete;

    std::string text() const { return buffer.str(); }

private:
    std::ostringstream buffer;
    std::streambuf* old;
};
} // namespace qarn::test
