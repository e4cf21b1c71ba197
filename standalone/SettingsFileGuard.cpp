#include "standalone/SettingsFileGuard.h"

#include "engine/SafeXml.h"
#include "standalone/SettingsValues.h"
#include "standalone/StandaloneFilterApp.h"
#include "standalone/StandalonePluginHolder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <string>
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
// JUCE writes it: white space and perhaps the header, then the root (<PROPERTIES/> when it holds
// no value), well within those 8 kB.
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
    constexpr size_t firstRead = 8192;
    for (const std::string_view root : { "<PROPERTIES>", "<PROPERTIES/>" })
        if (text.substr (0, root.size()) == root && size - text.size() + root.size() <= firstRead)
            return true;
    return false;
}

// What a value adds to the file as JUCE's property file writes it back at a save, and to the
// work of JUCE's parser when it reads that file again.
struct Footprint
{
    juce::int64 bytes = 0;
    int elements = 0;
    int attributes = 0;
    juce::uint64 work = 0;

    Footprint& operator+= (const Footprint& other)
    {
        bytes += other.bytes;
        elements += other.elements;
        attributes += other.attributes;
        work += other.work;
        return *this;
    }

    Footprint& operator-= (const Footprint& other)
    {
        bytes -= other.bytes;
        elements -= other.elements;
        attributes -= other.attributes;
        work -= other.work;
        return *this;
    }

    static Footprint larger (const Footprint& a, const Footprint& b)
    {
        return { std::max (a.bytes, b.bytes), std::max (a.elements, b.elements), std::max (a.attributes, b.attributes),
                 std::max (a.work, b.work) };
    }

    bool isWithin (const Footprint& room) const
    {
        return bytes <= room.bytes && elements <= room.elements && attributes <= room.attributes && work <= room.work;
    }

    // Within the bounds the whole file is held to.
    bool fits() const
    {
        return bytes <= SafeXml::maxFileBytes && elements <= maxSettingsElements && attributes <= SafeXml::maxAttributes
               && work <= SafeXml::maxJuceValueWork;
    }
};

// The program writes its own keys at every quit, whatever the file held under them. So that a
// file taken now is taken again after any quit, each of them counts as the larger of what the
// file holds and the most the program writes there (tests hold the program to these).
struct OwnKey
{
    const char* key;
    Footprint most;
};
constexpr OwnKey ownKeys[] = {
    // The meter's state in base 64: about 8 kB with both texts at their longest.
    { juce::StandalonePluginHolder::filterStateKey, { 32 * 1024, 1, 2, 0 } },
    // The device setup: the room the program's store is measured against. DeviceSetupStore stores
    // only a setup that fitsRoomKeptFor takes here, dropping MIDI inputs (or the setup) to fit.
    // Twice what the reader takes, nine attributes and two for each MIDI input the reader allows,
    // and a sum that leaves device names of some 140 characters beyond ASCII each.
    { juce::StandalonePluginHolder::audioSetupKey,
      { 2 * SettingsValues::maxDeviceSetupBytes, 2 + SettingsValues::maxMidiInputs,
        1 + 9 + 2 * SettingsValues::maxMidiInputs, 1 << 18 } },
    { juce::StandalonePluginHolder::windowXKey, { 64, 1, 2, 0 } },
    { juce::StandalonePluginHolder::windowYKey, { 64, 1, 2, 0 } },
    { juce::StandalonePluginHolder::alwaysOnTopKey, { 64, 1, 2, 0 } },
    { juce::StandalonePluginHolder::muteInputKey, { 64, 1, 2, 0 } },
};

// A value's name as the line shows it, in quotes: the name is the file's own text, and a line
// break or a terminal's control character in it must neither split the line nor act.
juce::String quoted (const juce::String& name)
{
    juce::MemoryOutputStream shown;
    shown << '"';
    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c == '"' || c == '\\')
            shown << '\\' << static_cast<char> (c);
        else if (c == '\n')
            shown << "\\n";
        else if (c == '\r')
            shown << "\\r";
        else if (c == '\t')
            shown << "\\t";
        else if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029)
            shown << "\\u" << juce::String::toHexString (static_cast<int> (c)).paddedLeft ('0', 4);
        else
            shown.appendUTF8Char (c);
    }
    shown << '"';
    return shown.toString();
}

// The program's own key of that name, or null.
const OwnKey* ownKeyNamed (const juce::String& name)
{
    const auto k =
        std::find_if (std::begin (ownKeys), std::end (ownKeys), [&name] (const OwnKey& o) { return name == o.key; });
    return k != std::end (ownKeys) ? k : nullptr;
}

// Keeps what is written up to a bound, and notes that more came: a value JUCE writes back many
// times as long is known too large without holding or reading all of it.
class BoundedOutput final : public juce::OutputStream
{
public:
    explicit BoundedOutput (size_t bound)
        : limit (bound)
    {
    }

    bool write (const void* data, size_t bytes) override
    {
        if (bytes > limit - kept.size())
        {
            overflowed = true;
            return true;
        }
        kept.append (static_cast<const char*> (data), bytes);
        return true;
    }

    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return static_cast<juce::int64> (kept.size()); }

    // The text, or nothing when more came than the bound.
    std::optional<juce::String> text() const
    {
        if (overflowed)
            return {};
        return juce::String::fromUTF8 (kept.data(), static_cast<int> (kept.size()));
    }

private:
    const size_t limit;
    std::string kept;
    bool overflowed = false;
};

// The file JUCE's property file writes with one value in it: the header and the root framing
// every value, then the value as a VALUE element (a value that JUCE's parser reads as an element
// becomes its child, any other goes into "val", escaped). Nothing for a file beyond the bound.
std::optional<juce::String> fileWithOneValue (const juce::String& name, const juce::String& value,
                                              juce::String& readBack)
{
    juce::XmlElement file ("PROPERTIES");
    auto* entry = file.createNewChildElement ("VALUE");
    entry->setAttribute ("name", name);
    // JUCE's parser gives up at once on a text that does not start with '<'; one that does has
    // been held to isSafeToWriteBack before it gets here.
    auto element = value.trimStart().startsWithChar ('<') ? juce::parseXML (value) : nullptr;
    if (element != nullptr)
    {
        // As JUCE's property file reads the child back.
        readBack = element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
        entry->addChildElement (element.release());
    }
    else
    {
        readBack = value;
        entry->setAttribute ("val", value);
    }
    BoundedOutput out (static_cast<size_t> (SafeXml::maxFileBytes));
    file.writeTo (out, {});
    return out.text();
}

std::optional<Footprint> footprintOf (const std::optional<juce::String>& writtenFile)
{
    if (! writtenFile.has_value())
        return {};
    const auto work = SafeXml::measureJuceParserWork (*writtenFile, maxSettingsElements);
    if (! work.has_value())
        return {};
    return Footprint { static_cast<juce::int64> (writtenFile->getNumBytesAsUTF8()), work->elements, work->attributes,
                       work->valueCopying };
}

// The header and the root, which every file of one or more values shares.
Footprint framing()
{
    static const Footprint shared = []
    {
        juce::XmlElement one ("PROPERTIES"), two ("PROPERTIES");
        one.createNewChildElement ("VALUE");
        two.createNewChildElement ("VALUE");
        two.createNewChildElement ("VALUE");
        const auto bytes = [] (const juce::XmlElement& e)
        { return static_cast<juce::int64> (e.toString().getNumBytesAsUTF8()); };
        return Footprint { 2 * bytes (one) - bytes (two), 1, 0, 0 };
    }();
    return shared;
}

// Each value as JUCE's property file takes it: a child element as its text, else "val"; of two
// values with one name, the later one in the place of the first. Nothing when a child's text
// passes the file bound, which the file JUCE writes back from it then passes too: `tooLong`
// names that value.
std::optional<juce::StringPairArray> valuesOf (const juce::XmlElement& properties, juce::String& tooLong)
{
    juce::StringPairArray values (juce::StandaloneFilterApp::settingsOptions().ignoreCaseOfKeyNames);
    for (const auto* entry : properties.getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = entry->getStringAttribute ("name");
        if (name.isEmpty())
            continue;
        const auto* child = entry->getFirstChildElement();
        if (child == nullptr)
        {
            values.set (name, entry->getStringAttribute ("val"));
            continue;
        }
        BoundedOutput out (static_cast<size_t> (SafeXml::maxFileBytes));
        child->writeTo (out, juce::XmlElement::TextFormat().singleLine().withoutHeader());
        const auto text = out.text();
        if (! text.has_value())
        {
            tooLong = name;
            return {};
        }
        values.set (name, *text);
    }
    return values;
}

// JUCE's parser interns every element and attribute name it reads in a pool with a linear
// insert, and a value may hold markup of many names as escaped text. So before JUCE reads any
// value, the elements and attributes of all values together, as JUCE writes them back, are held
// to the file's bounds (each value of markup measured by the reader alone, in linear time).
// Beyond them, `heaviest` names the value of the most.
bool holdsFewNames (const juce::StringPairArray& values, juce::String& heaviest)
{
    int elements = 1, attributes = 0, most = 0;
    for (int i = 0; i < values.size(); ++i)
    {
        const auto& value = values.getAllValues()[i];
        const auto markup = value.trimStart().startsWithChar ('<');
        const auto work = markup ? SafeXml::measureJuceParserWork (value) : std::nullopt;
        const auto names = work.has_value() ? work->elements + work->attributes : 0;
        elements += 1 + (work.has_value() ? work->elements : 0);
        attributes += 1 + (work.has_value() ? work->attributes : 1);
        if (i == 0 || names > most)
        {
            most = names;
            heaviest = values.getAllKeys()[i];
        }
        if (elements > maxSettingsElements || attributes > SafeXml::maxAttributes)
            return false;
    }
    return true;
}

enum class Problem
{
    none,
    document, // not the property file this program writes
    value,    // a value no reader takes, as it stands or as JUCE writes it back; `key` names it
    tooLarge  // too large once JUCE writes it back; `key` names the value that weighs most
};

// The values of a file as JUCE writes them back, summed as they come, with the room kept for
// the program's own keys, so that reading stops at the first bound passed.
class WrittenBackFile
{
public:
    WrittenBackFile()
    {
        for (const auto& own : ownKeys)
            whole += own.most;
    }

    // False once the file passes a bound.
    bool add (const juce::String& name, const Footprint& share)
    {
        const auto* k = ownKeyNamed (name);
        if (k == nullptr)
            whole += share;
        else
        {
            whole += Footprint::larger (share, k->most);
            whole -= k->most;
        }
        note (heaviestBytes, share.bytes, name);
        note (heaviestElements, share.elements, name);
        note (heaviestAttributes, share.attributes, name);
        note (heaviestWork, share.work, name);
        return whole.fits();
    }

    // Of the values added, the one that weighs most in the first bound passed.
    juce::String heaviest() const
    {
        if (whole.bytes > SafeXml::maxFileBytes)
            return heaviestBytes.name;
        if (whole.elements > maxSettingsElements)
            return heaviestElements.name;
        if (whole.attributes > SafeXml::maxAttributes)
            return heaviestAttributes.name;
        return heaviestWork.name;
    }

private:
    struct Heaviest
    {
        double weight = -1.0;
        juce::String name;
    };

    template <typename Weight>
    static void note (Heaviest& heaviest, Weight weight, const juce::String& name)
    {
        if (static_cast<double> (weight) > heaviest.weight)
            heaviest = { static_cast<double> (weight), name };
    }

    Footprint whole = framing();
    Heaviest heaviestBytes, heaviestElements, heaviestAttributes, heaviestWork;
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

    const auto values = valuesOf (*xml, key);
    if (! values.has_value())
        return Problem::value;
    if (! holdsFewNames (*values, key))
        return Problem::tooLarge;

    // JUCE's property file writes every value back at each save, escaped, and the program
    // writes its own keys at the quit: the next start must take that file too. Each value is
    // weighed before its reader runs, so a file too large is refused at the first bound passed.
    WrittenBackFile writtenBack;
    for (int i = 0; i < values->size(); ++i)
    {
        const auto& name = values->getAllKeys()[i];
        const auto& value = values->getAllValues()[i];
        juce::String readBack;
        auto share = SettingsValues::isSafeToWriteBack (value) ? footprintOf (fileWithOneValue (name, value, readBack))
                                                               : std::nullopt;
        if (! share.has_value() || ! share->fits())
        {
            key = name;
            return Problem::value;
        }
        *share -= framing();
        if (! writtenBack.add (name, *share))
        {
            key = writtenBack.heaviest();
            return Problem::tooLarge;
        }
        // The value was found safe to write back above; what JUCE reads back is checked whole.
        if (! SettingsValues::isTakenByItsReader (name, value) || ! SettingsValues::isReadable (name, readBack))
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

bool SettingsFileGuard::fitsRoomKeptFor (const juce::String& ownKey, const juce::String& value)
{
    const auto* k = ownKeyNamed (ownKey);
    if (k == nullptr || ! SettingsValues::isReadable (ownKey, value))
        return false;
    juce::String readBack;
    auto share = footprintOf (fileWithOneValue (ownKey, value, readBack));
    if (! share.has_value() || ! SettingsValues::isReadable (ownKey, readBack))
        return false;
    *share -= framing();
    return share->isWithin (k->most);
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

    auto what = settingsFile.getFullPathName() + " cannot be read";
    if (problem == Problem::value)
        what << " (bad value of " << quoted (key) << ")";
    else if (problem == Problem::tooLarge)
        what << " (too large as JUCE writes it back, most of all the value of " << quoted (key) << ")";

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
