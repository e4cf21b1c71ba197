#include "TestSupport.h"
#include "gui/editor/EditorFactory.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Turns JUCE assertion messages into test failures.
class AssertionLogger : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        using qarn::test::ScopedAllowJuceAssertions;
        if (! message.contains ("JUCE Assertion failure"))
            return;
        ++ScopedAllowJuceAssertions::seen();
        if (! ScopedAllowJuceAssertions::active())
            ADD_FAILURE() << message;
    }
};
} // namespace

int main (int argc, char** argv)
{
    // Never touch the real per-user folder: the whole run lives in a temporary home.
    qarn::test::TempFolder home;
    setenv ("HOME", home.get().getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", home.get().getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    // Without DISPLAY, JUCE connects to display :0. A run without a display of its own must not
    // borrow the Xvfb of a window test running beside it, which may take :0 and exit mid-run.
    if (std::getenv ("DISPLAY") == nullptr)
        setenv ("DISPLAY", ":none", 1);

    ::testing::InitGoogleTest (&argc, argv);

    juce::ScopedJuceInitialiser_GUI juce;
    // Tests make processors directly and ask them for editors, as a host would.
    registerEditorFactory();
    AssertionLogger logger;
    juce::Logger::setCurrentLogger (&logger);
    const auto result = RUN_ALL_TESTS();
    juce::Logger::setCurrentLogger (nullptr);
    return result;
}
