#include "standalone/SettingsFileGuard.h"

#include "engine/SafeXml.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace qarn
{
namespace
{
// A few keys of a few kilobytes each are all the file ever holds.
constexpr int maxSettingsElements = 256;

std::filesystem::path pathOf (const juce::File& file) { return std::filesystem::path (file.getFullPathName().toStdString()); }

bool existsOrDangles (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::symlink_status (pathOf (file), error).type() != std::filesystem::file_type::not_found;
}
} // namespace

juce::File SettingsFileGuard::asideFile (const juce::File& settingsFile)
{
    return settingsFile.getSiblingFile (settingsFile.getFileName() + ".unreadable");
}

bool SettingsFileGuard::isReadable (const juce::File& settingsFile)
{
    juce::String text;
    if (! SafeXml::readTextFile (settingsFile, text))
        return false;
    const auto xml = SafeXml::parse (text, maxSettingsElements);
    return xml != nullptr && xml->getTagName() == "PROPERTIES";
}

SettingsFileGuard::Outcome SettingsFileGuard::check (const juce::File& settingsFile, std::ostream& messages)
{
    if (! existsOrDangles (settingsFile))
        return Outcome::absent;
    if (isReadable (settingsFile))
        return Outcome::readable;

    const auto aside = asideFile (settingsFile);
    std::error_code error;
    if (existsOrDangles (aside))
        std::filesystem::remove_all (pathOf (aside), error);
    if (! error)
        std::filesystem::rename (pathOf (settingsFile), pathOf (aside), error);

    if (error)
    {
        messages << "QARN: the settings file " << settingsFile.getFullPathName() << " cannot be read, nor moved to "
                 << aside.getFullPathName() << " (" << error.message()
                 << "); starting with default settings, which this run does not save" << std::endl;
        return Outcome::notMoved;
    }

    messages << "QARN: the settings file " << settingsFile.getFullPathName() << " cannot be read; moved it to "
             << aside.getFullPathName() << " and started with default settings" << std::endl;
    return Outcome::movedAside;
}
} // namespace qarn
