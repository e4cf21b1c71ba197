#pragma once

#include <juce_core/juce_core.h>

// Where the per-user files live. On this platform the roaming application-data folder is
// $XDG_CONFIG_HOME when that is an absolute path, else ~/.config. Every lookup gives an empty
// result (never a path at the file-system root) when the folder cannot be determined, and
// callers then read and write nothing.
namespace UserFolders
{
// The user's home folder, or an empty File when HOME (or the password database) gives no
// usable absolute path.
juce::File profileFolder();

// $XDG_CONFIG_HOME, or ~/.config; an empty File when neither can be determined.
juce::File roamingAppData();

// The product folder as text, ending in a separator: ".../Orvandell/QARN/", or "" when the
// roaming folder is unknown.
juce::String userProductFolder();

// The files and folders inside it; empty Files when the product folder is unknown.
juce::File productFolder();
juce::File defaultXmlFile();
juce::File settingsXmlFile();
juce::File userPresetFolder();
} // namespace UserFolders
