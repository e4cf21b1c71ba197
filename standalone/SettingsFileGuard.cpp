#include "standalone/SettingsFileGuard.h"

#include "engine/SafeXml.h"
#include "standalone/SettingsValues.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <system_error>

namespace qarn
{
namespace
{
// A few keys of a few kilobytes each are all the file ever holds.
constexpr int maxSettingsElements = 256;

std::filesystem::path pathOf (const juce::File& file)
{
    return std::filesystem::path (file.getFullPathName().toStdString());
}

bool existsOrDangles (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::symlink_status (pathOf (file), error).type() != std::filesystem::file_type::not_found;
}

// JUCE's property file reads the file twice: first the root's start tag from the first 8 kB
// alone (a start tag cut there, it reads past the end of), then the whole file; when the first
// read fails it starts with nothing and later writes over the file. So the file must start as
// JUCE writes it: white space and the header, then <PROPERTIES>, well within those 8 kB.
bool startsAsJuceWritesIt (const juce::MemoryBlock& bytes)
{
    std::string_view text (static_cast<const char*> (bytes.getData()), bytes.getSize());
    const auto size = text.size();
    if (text.substr (0, 3) == "\xef\xbb\xbf")
        text.remove_prefix (3);
    auto skipSpace = [&text] { text.remove_prefix (std::min (text.find_first_not_of (" \t\r\n"), text.size())); };
    skipSpace();
    if (text.substr (0, 5) == "<?xml")
    {
        const auto end = text.find ("?>");
        if (end == std::string_view::npos)
            return false;
        text.remove_prefix (end + 2);
        skipSpace();
    }
    constexpr std::string_view root = "<PROPERTIES>";
    constexpr size_t firstRead = 8192;
    return text.substr (0, root.size()) == root && size - text.size() + root.size() <= firstRead;
}

enum class Problem
{
    none,
    document, // not the property file this program writes
    value     // a value no reader takes; `key` names it
};

Problem findProblem (const juce::File& settingsFile, juce::String& key)
{
    juce::String text;
    if (! SafeXml::readTextFile (settingsFile, text))
        return Problem::document;
    // The program writes UTF-8; JUCE's property file decodes other bytes otherwise than the
    // reader above, so it would see other values than those checked here.
    juce::MemoryBlock bytes;
    if (! settingsFile.loadFileAsData (bytes)
        || ! SafeXml::isWellFormedUtf8 (static_cast<const char*> (bytes.getData()), bytes.getSize())
        || ! startsAsJuceWritesIt (bytes))
        return Problem::document;
    // JUCE's property file reads the file with JUCE's parser: read it here the same way, once
    // it is known to be read safely and promptly, so that the values checked are the ones it
    // gets.
    if (! SafeXml::isSafeForJuceParser (text, maxSettingsElements))
        return Problem::document;
    const auto xml = juce::parseXML (text);
    if (xml == nullptr || xml->getTagName() != "PROPERTIES" || SettingsValues::holdsText (*xml))
        return Problem::document;

    // Each value as JUCE's property file takes it: a child element as its text, else "val".
    for (const auto* entry : xml->getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = entry->getStringAttribute ("name");
        if (name.isEmpty())
            continue;
        const auto* child = entry->getFirstChildElement();
        const auto value = child != nullptr
                               ? child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                               : entry->getStringAttribute ("val");
        if (! SettingsValues::isReadable (name, value))
        {
            key = name;
            return Problem::value;
        }
    }
    return Problem::none;
}
} // namespace

juce::File SettingsFileGuard::asideFile (const juce::File& settingsFile, int generation)
{
    const auto name = settingsFile.getFileName() + ".unreadable";
    return settingsFile.getSiblingFile (generation <= 1 ? name : name + "-" + juce::String (generation));
}

bool SettingsFileGuard::renameWithoutReplacing (const juce::File& from, const juce::File& to, std::error_code& error)
{
    error.clear();
    if (::renameat2 (AT_FDCWD, from.getFullPathName().toRawUTF8(), AT_FDCWD, to.getFullPathName().toRawUTF8(),
                     RENAME_NOREPLACE)
        == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
    {
        error.assign (errno, std::generic_category());
        return false;
    }

    // A file system without that kind of rename: look first.
    if (existsOrDangles (to))
    {
        error.assign (EEXIST, std::generic_category());
        return false;
    }
    std::filesystem::rename (pathOf (from), pathOf (to), error);
    return ! error;
}

bool SettingsFileGuard::isReadable (const juce::File& settingsFile)
{
    juce::String key;
    return findProblem (settingsFile, key) == Problem::none;
}

SettingsFileGuard::Outcome SettingsFileGuard::check (const juce::File& settingsFile, std::ostream& messages,
                                                     const Rename& rename)
{
    if (! existsOrDangles (settingsFile))
        return Outcome::absent;
    juce::String key;
    const auto problem = findProblem (settingsFile, key);
    if (problem == Problem::none)
        return Outcome::readable;

    const auto what =
        settingsFile.getFullPathName()
        + (problem == Problem::value ? " cannot be read (bad value of \"" + key + "\")" : " cannot be read");

    std::error_code error;
    for (int generation = 1; generation <= maxGenerations; ++generation)
    {
        const auto aside = asideFile (settingsFile, generation);
        if (rename (settingsFile, aside, error))
        {
            messages << "QARN: the settings file " << what << "; moved it to " << aside.getFullPathName()
                     << " and started with default settings" << std::endl;
            return Outcome::movedAside;
        }
        if (error != std::errc::file_exists)
            break;
    }

    // Gone when it was to be moved: another copy started at the same time has moved it aside
    // and said so. This one starts as with no file, and saves as usual.
    if (error == std::errc::no_such_file_or_directory && ! existsOrDangles (settingsFile))
        return Outcome::absent;

    messages << "QARN: the settings file " << what << ", nor moved to " << asideFile (settingsFile).getFullPathName()
             << " or a free name after it (" << error.message()
             << "); starting with default settings, which this run does not save" << std::endl;
    return Outcome::notMoved;
}
} // namespace qarn
