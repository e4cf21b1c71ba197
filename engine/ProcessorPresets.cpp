#include "engine/Processor.h"

#include "engine/FactoryPresets.h"
#include "engine/HostParameters.h"
#include "engine/PresetScreen.h"
#include "engine/SafeXml.h"
#include "engine/StateAttributes.h"
#include "engine/UserFolders.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Defaults document, default.xml, the preset list and preset files.

namespace
{
// JUCE's XML writer goes through "<name>_temp<hex>.<ext>" beside the target, the hex of a random
// 32-bit number (with a number appended should that name exist: "_2" after a digit, "2" after a
// letter); one left over from an interrupted write is not a preset. Fewer than five hex digits
// come up once in 65536 writes, so a name such as "Vocals_temp2" is taken for the user's own.
bool isLeftoverTemporaryFile (const juce::String& fileName)
{
    const auto name = fileName.upToLastOccurrenceOf (".", false, false);
    const auto marker = name.lastIndexOf ("_temp");
    if (marker < 0)
        return false;
    auto hex = name.substring (marker + 5);
    const auto underscore = hex.lastIndexOfChar ('_');
    if (underscore > 0 && underscore < hex.length() - 1 && hex.substring (underscore + 1).containsOnly ("0123456789"))
        hex = hex.substring (0, underscore);
    return hex.length() >= 5 && hex.length() <= 16 && hex.containsOnly ("0123456789abcdef");
}

// By name ignoring case, ties by name with case, so the menu order does not depend on the
// order in which the file system lists the folder.
bool comesBefore (const juce::String& a, const juce::String& b)
{
    const auto byName = a.compareIgnoreCase (b);
    if (byName != 0)
        return byName < 0;
    return a.compare (b) < 0;
}

bool hasXmlExtension (const std::string& name)
{
    const std::string extension (".xml");
    return name.size() > extension.size()
           && std::equal (extension.begin(), extension.end(),
                          name.end() - static_cast<std::ptrdiff_t> (extension.size()),
                          [] (char e, char c) { return e == std::tolower (static_cast<unsigned char> (c)); });
}

// Visits the name of each entry of the folder that may be a preset: ending in ".xml" in any
// case, not hidden, not a folder, named in UTF-8, not left over from a write. The type comes with the name on
// most file systems, so an entry costs no look at its file: a large folder is a long list, cut
// at maxEntries.
template <typename Visit>
void forEachPresetName (const juce::File& folder, Visit&& visit)
{
    std::error_code error;
    std::filesystem::directory_iterator entry (folder.getFullPathName().toStdString(), error);
    int entries = 0;
    for (; ! error && entry != std::filesystem::directory_iterator() && entries < PresetFolderBounds::maxEntries;
         entry.increment (error), ++entries)
    {
        const auto name = entry->path().filename().string();
        std::error_code typeError;
        if (name.front() == '.' || ! hasXmlExtension (name) || ! SafeXml::isWellFormedUtf8 (name.data(), name.size())
            || entry->is_directory (typeError))
            continue;
        const juce::String fileName (juce::CharPointer_UTF8 (name.c_str()));
        if (! isLeftoverTemporaryFile (fileName))
            visit (fileName);
    }
}

int32_t limitIndex (int value, int32_t maximum) noexcept
{
    return juce::jlimit (0, maximum, value);
}
} // namespace

void Processor::applyDefaults()
{
    for (size_t i = 0; i < 4; ++i)
        trimDefaults[i] =
            HostParameters::sanitiseTrimDefault (SafeXml::readDouble (defaultsXml, HostParameters::trimIds[i]));

    for (auto& info : paramInfo)
    {
        if (! SafeXml::hasNumber (defaultsXml, info.name))
            continue;
        const auto v = static_cast<float> (SafeXml::readDouble (defaultsXml, info.name));
        if (v >= info.minimum && v <= info.maximum)
            info.defaultValue = v;
    }

    if (SafeXml::hasInteger (defaultsXml, StateAttributes::guiSize))
        guiSize = limitIndex (SafeXml::readInt (defaultsXml, StateAttributes::guiSize), 5);
    if (defaultsXml.hasAttribute (StateAttributes::instanceLabel))
        instanceLabel = SafeXml::readText (defaultsXml, StateAttributes::instanceLabel, StateAttributes::maxTextLength);
    if (SafeXml::hasInteger (defaultsXml, StateAttributes::skin))
        skin = limitIndex (SafeXml::readInt (defaultsXml, StateAttributes::skin), 7);
    if (SafeXml::hasInteger (defaultsXml, StateAttributes::meterType))
        meterType = limitIndex (SafeXml::readInt (defaultsXml, StateAttributes::meterType), 2);
    if (SafeXml::hasInteger (defaultsXml, StateAttributes::displaySolo))
        displaySolo = limitIndex (SafeXml::readInt (defaultsXml, StateAttributes::displaySolo), 2);
    if (SafeXml::hasInteger (defaultsXml, StateAttributes::displayDuo))
        displayDuo = limitIndex (SafeXml::readInt (defaultsXml, StateAttributes::displayDuo), 1);
}

void Processor::loadDefaultXml()
{
    const auto file = UserFolders::defaultXmlFile();
    if (file == juce::File() || ! file.existsAsFile())
        return;

    // Any root tag will do; every attribute overlays the document, children are ignored.
    const auto xml = SafeXml::parseFile (file);
    if (xml == nullptr)
        return;

    // A number that cannot be read leaves the built-in default in place, as a missing one does;
    // the free texts are taken whatever they look like.
    for (int i = 0; i < xml->getNumAttributes(); ++i)
    {
        const auto& name = xml->getAttributeName (i);
        const auto& value = xml->getAttributeValue (i);
        const bool isText = name == StateAttributes::instanceLabel || name == StateAttributes::presetName;
        const bool isInteger = name == StateAttributes::guiSize || name == StateAttributes::skin
                               || name == StateAttributes::meterType || name == StateAttributes::displaySolo
                               || name == StateAttributes::displayDuo;
        if (isText || (isInteger ? SafeXml::isSaneIntegerText (value) : SafeXml::isSaneNumberText (value)))
            defaultsXml.setAttribute (name, value);
    }
}

void Processor::rebuildPresetList()
{
    presetList.clear();
    loadFactoryPresets();
    presetList.addArray (factoryPresetTexts);
    loadUserPresets();
    presetList.addArray (userPresetTexts);
    presetCount = presetList.size();
}

void Processor::loadFactoryPresets()
{
    factoryPresetTexts.clear();
    for (size_t i = 0; i < factoryPresets.size(); ++i)
    {
        factoryPresets[i] = juce::parseXML (factoryPresetXml[i]);
        jassert (factoryPresets[i] != nullptr);
        if (factoryPresets[i] != nullptr)
            factoryPresetTexts.add (factoryPresets[i]->toString());
    }
}

void Processor::loadUserPresets()
{
    userPresetNames.clear();
    userPresetTexts.clear();

    const auto folder = UserFolders::userPresetFolder();
    if (folder == juce::File() || ! folder.isDirectory())
        return;

    // The folder is read at every start, so what is read is bounded (PresetScreen.h): of all the
    // preset files there, only the first ones in menu order are kept while the names stream by,
    // whatever order the file system lists them in.
    // Permissions are left as they are: a read-only preset is still a preset.
    std::vector<juce::String> names; // a heap: the last one in menu order on top
    names.reserve (static_cast<size_t> (PresetFolderBounds::maxPresets));
    forEachPresetName (folder,
                       [&names] (const juce::String& name)
                       {
                           if (names.size() < static_cast<size_t> (PresetFolderBounds::maxPresets))
                           {
                               names.push_back (name);
                               std::push_heap (names.begin(), names.end(), comesBefore);
                           }
                           else if (comesBefore (name, names.front()))
                           {
                               std::pop_heap (names.begin(), names.end(), comesBefore);
                               names.back() = name;
                               std::push_heap (names.begin(), names.end(), comesBefore);
                           }
                       });
    std::sort_heap (names.begin(), names.end(), comesBefore);

    PresetScreen screen;
    auto bytesLeft = PresetFolderBounds::maxTotalBytes;
    for (const auto& name : names)
    {
        // Not getChildFile: it takes a name that starts with '~' for a path of its own.
        const auto file = juce::File::createFileWithoutCheckingPath (folder.getFullPathName() + "/" + name);
        const auto size = file.getSize();
        if (size > juce::jmin (bytesLeft, PresetFolderBounds::maxPresetBytes))
            continue;
        bytesLeft -= size;
        juce::String text;
        if (! SafeXml::readTextFile (file, text, PresetFolderBounds::maxPresetBytes))
            continue;

        // Before the parser interns any name the text carries.
        if (! screen.admits (text))
            continue;
        const auto xml = SafeXml::parse (text);
        if (xml == nullptr || xml->getTagName() != stateTagName())
            continue;

        userPresetNames.add (file.getFileNameWithoutExtension());
        userPresetTexts.add (text);
    }
}

void Processor::loadPresetFromString (const juce::String& text)
{
    if (const auto xml = SafeXml::parse (text))
        applyPresetXml (xml.get());
}

void Processor::loadPresetFromFile (const juce::File& file)
{
    if (const auto xml = SafeXml::parseFile (file))
        applyPresetXml (xml.get());
}

bool Processor::savePresetFile (const juce::File& file)
{
    juce::XmlElement xml (stateTagName());
    writeStateXml (xml);
    return SafeXml::writeDocument (xml, file, false);
}
