#include "FuzzSupport.h"

#include "../standalone/FakeAudioDevice.h"

#include "standalone/SettingsFileGuard.h"
#include "standalone/SettingsValues.h"
#include "standalone/StandaloneFilterApp.h"

#include <memory>
#include <sstream>
#include <string>

// The stand-alone settings file as the program reads it at start: the guard, then every key the
// holder and the window read, with any bytes as the file. The guard keeps the file or moves it
// aside whole, in one line, deleting nothing; the file JUCE's property file writes from a kept one
// is kept too; a kept file starts the holder (on a fake device) with every value within its
// reader's bounds and the processor in range; and the file the program writes back at quit is
// one the guard keeps.
namespace qarn::fuzz
{
namespace
{
std::vector<std::unique_ptr<juce::AudioIODeviceType>> fakeDevices()
{
    std::vector<std::unique_ptr<juce::AudioIODeviceType>> types;
    types.push_back (std::make_unique<test::FakeAudioDeviceType>());
    return types;
}

bool sameBytes (const juce::File& file, const uint8_t* data, size_t size)
{
    juce::MemoryBlock kept;
    return file.loadFileAsData (kept) && kept.getSize() == size
           && (size == 0 || std::memcmp (kept.getData(), data, size) == 0);
}
} // namespace

void settingsFile (const uint8_t* data, size_t size)
{
    const auto options = juce::StandaloneFilterApp::settingsOptions();
    const auto file = options.getDefaultFile();
    const auto folder = file.getParentDirectory();
    folder.deleteRecursively();
    QARN_FUZZ_CHECK (folder.createDirectory().wasOk());
    // An older file moved aside before, which must survive.
    QARN_FUZZ_CHECK (SettingsFileGuard::asideFile (file).replaceWithText ("older"));
    {
        juce::FileOutputStream out (file);
        QARN_FUZZ_CHECK (out.openedOk() && out.write (data, size));
    }

    std::ostringstream messages;
    const auto outcome = SettingsFileGuard::check (file, messages);
    QARN_FUZZ_CHECK (SettingsFileGuard::asideFile (file).loadFileAsString() == "older");
    if (outcome == SettingsFileGuard::Outcome::movedAside)
    {
        const auto text = messages.str();
        QARN_FUZZ_CHECK (std::count (text.begin(), text.end(), '\n') == 1);
        QARN_FUZZ_CHECK (! file.exists());
        QARN_FUZZ_CHECK (sameBytes (SettingsFileGuard::asideFile (file, 2), data, size));
        return;
    }
    QARN_FUZZ_CHECK (outcome == SettingsFileGuard::Outcome::readable);
    QARN_FUZZ_CHECK (messages.str().empty());

    // JUCE's property file alone, loading the file and writing it to a new one: the guard takes
    // that file too, and JUCE writes it back byte for byte.
    {
        const auto copy = folder.getChildFile ("copy.settings");
        QARN_FUZZ_CHECK (file.copyFileTo (copy));
        juce::MemoryBlock once, twice;
        for (auto* written : { &once, &twice })
        {
            juce::PropertiesFile settings (copy, options);
            settings.setNeedsToBeSaved (true);
            QARN_FUZZ_CHECK (settings.save());
            QARN_FUZZ_CHECK (copy.loadFileAsData (*written));
        }
        QARN_FUZZ_CHECK (once == twice);
        QARN_FUZZ_CHECK (SettingsFileGuard::isReadable (copy));
    }

    {
        juce::PropertiesFile settings (options);
        // JUCE's reading of the file gives the values the guard has looked at.
        const auto& keys = settings.getAllProperties().getAllKeys();
        const auto& values = settings.getAllProperties().getAllValues();
        for (int i = 0; i < keys.size(); ++i)
            QARN_FUZZ_CHECK (SettingsValues::isReadable (keys[i], values[i]));

        const auto placement = juce::StandaloneFilterWindowOrvandell::readPlacement (settings);
        if (placement.topLeft.has_value())
            QARN_FUZZ_CHECK (std::abs (placement.topLeft->x) <= SettingsValues::maxCoordinate
                             && std::abs (placement.topLeft->y) <= SettingsValues::maxCoordinate);

        {
            juce::StandalonePluginHolder holder (&settings, false, {}, nullptr, {}, false, fakeDevices());
            auto& processor = dynamic_cast<Processor&> (*holder.processor);
            checkInRange (processor);
            checkOwnStateReadable (processor);
            holder.savePluginState();
        }
        // As the window stores it at quit.
        settings.setValue (juce::StandalonePluginHolder::windowXKey,
                           placement.topLeft.has_value() ? placement.topLeft->x : -100);
        settings.setValue (juce::StandalonePluginHolder::windowYKey,
                           placement.topLeft.has_value() ? placement.topLeft->y : -100);
        settings.setValue (juce::StandalonePluginHolder::alwaysOnTopKey, placement.alwaysOnTop);
        QARN_FUZZ_CHECK (settings.save());
    }

    // What the program writes back, it takes at the next start.
    std::ostringstream again;
    QARN_FUZZ_CHECK (SettingsFileGuard::check (file, again) == SettingsFileGuard::Outcome::readable);
}
} // namespace qarn::fuzz
