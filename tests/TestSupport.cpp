#include "TestSupport.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace qarn::test
{
TempFolder::TempFolder()
{
    // mkdtemp picks and creates the name in one step: ctest runs many test processes at once,
    // and a name that is merely free now may be taken by another process a moment later.
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("qarn-test-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    if (mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot create a temporary folder");
    folder = juce::File (pattern);
}

TempFolder::~TempFolder()
{
    folder.deleteRecursively();
}

ScopedUserHome::ScopedUserHome()
{
    oldHome = juce::String (std::getenv ("HOME"));
    hadConfig = std::getenv ("XDG_CONFIG_HOME") != nullptr;
    oldConfig = juce::String (std::getenv ("XDG_CONFIG_HOME"));
    setenv ("HOME", temp.get().getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", configHome().getFullPathName().toRawUTF8(), 1);
}

ScopedUserHome::~ScopedUserHome()
{
    setenv ("HOME", oldHome.toRawUTF8(), 1);
    if (hadConfig)
        setenv ("XDG_CONFIG_HOME", oldConfig.toRawUTF8(), 1);
    else
        unsetenv ("XDG_CONFIG_HOME");
}

std::atomic<int>& ScopedAllowJuceAssertions::depth() noexcept
{
    static std::atomic<int> d { 0 };
    return d;
}

std::atomic<int>& ScopedAllowJuceAssertions::seen() noexcept
{
    static std::atomic<int> n { 0 };
    return n;
}
} // namespace qarn::test
