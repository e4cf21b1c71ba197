/*
 * Points HOME and XDG_CONFIG_HOME at a fresh folder under the current home while the object lives,
 * then restores HOME, unsets XDG_CONFIG_HOME and deletes the folder.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// A home of its own inside the run's temporary home, emptied again afterwards.
class BenchHome
{
public:
    explicit BenchHome (const char* name = "bench-home")
    {
        folder = juce::File (juce::String (std::getenv ("HOME"))).getChildFile (name);
        folder.deleteRecursively();
        folder.createDirectory();
        // Must be read before the setenv below, which replaces HOME.
        oldHome = std::getenv ("HOME");
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }
    ~BenchHome()
    {
        setenv ("HOME", oldHome.toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
        folder.deleteRecursively();
    }
    // A copy would restore HOME and delete the folder a second time.
    BenchHome (const BenchHome&) = delete;
    BenchHome& operator= (const BenchHome&) = delete;

    juce::File presetFolder() const { return folder.getChildFile (".config/Orvandell/QARN/UserPresets"); }

private:
    juce::File folder;
    juce::String oldHome;
};
