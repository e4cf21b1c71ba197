#include "engine/UserFolders.h"

#include "engine/SafeXml.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace UserFolders
{
namespace
{
// An absolute path in well-formed UTF-8 that is not the file-system root itself, or an empty
// File. JUCE would size a string of other bytes by the characters it decodes and overrun it.
juce::File usableFolder (const char* path)
{
    if (path == nullptr || path[0] != '/' || ! SafeXml::isWellFormedUtf8 (path))
        return {};
    const juce::File folder (juce::String::fromUTF8 (path));
    if (folder == juce::File ("/"))
        return {};
    return folder;
}

juce::File childOf (const juce::File& folder, const char* name)
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}
} // namespace

juce::File profileFolder()
{
    if (auto home = usableFolder (std::getenv ("HOME")); home != juce::File())
        return home;

    // No usable HOME: ask the password database, as login shells do.
    if (const auto* entry = getpwuid (getuid()))
        return usableFolder (entry->pw_dir);
    return {};
}

juce::File roamingAppData()
{
    if (auto config = usableFolder (std::getenv ("XDG_CONFIG_HOME")); config != juce::File())
        return config;
    return childOf (profileFolder(), ".config");
}

juce::File productFolder()
{
    return childOf (childOf (roamingAppData(), "Orvandell"), "QARN");
}

juce::String userProductFolder()
{
    const auto folder = productFolder();
    if (folder == juce::File())
        return {};
    return folder.getFullPathName() + juce::File::getSeparatorString();
}

juce::File defaultXmlFile()
{
    return childOf (productFolder(), "default.xml");
}
juce::File settingsXmlFile()
{
    return childOf (productFolder(), "settings.xml");
}
juce::File userPresetFolder()
{
    return childOf (productFolder(), "UserPresets");
}
} // namespace UserFolders
