#include "FuzzSupport.h"

#include "engine/HostParameters.h"
#include "engine/SafeXml.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace qarn::fuzz
{
namespace
{
juce::File temporaryHome;

void removeTemporaryHome()
{
    if (temporaryHome != juce::File())
        temporaryHome.deleteRecursively();
}
} // namespace

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    // No input ever reads or writes the real per-user folder.
    temporaryHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getNonexistentChildFile ("qarn-fuzz-home", {}, false);
    temporaryHome.createDirectory();
    setenv ("HOME", temporaryHome.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", temporaryHome.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    std::atexit (removeTemporaryHome);

    // JUCE's list of the objects it deletes at shutdown is a static made with the first such
    // object: make it before the initialiser, so it is still there when the initialiser walks
    // it at exit.
    struct First : juce::DeletedAtShutdown
    {
    };
    delete new First();
    static juce::ScopedJuceInitialiser_GUI juce;
}

void fail (const char* what, const char* file, int line)
{
    std::fprintf (stderr, "QARN fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::fflush (stderr);
    std::abort();
}

StateSnapshot::StateSnapshot (const Processor& p)
    : presetName (p.presetName),
      instanceLabel (p.instanceLabel),
      indices { p.lastPresetNumber, p.guiSize, p.skin, p.meterType, p.displaySolo, p.displayDuo, p.presetCount },
      trims { p.trimL->get(), p.trimR->get(), p.trimMid->get(), p.trimSide->get() },
      link (p.link->get())
{
    for (size_t i = 0; i < settings.size(); ++i)
        settings[i] = p.settingParams[i]->value;
}

bool StateSnapshot::operator== (const StateSnapshot& o) const
{
    // Bit patterns, so that a NaN compares equal to itself.
    auto same = [] (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; };
    for (size_t i = 0; i < trims.size(); ++i)
        if (! same (trims[i], o.trims[i]))
            return false;
    for (size_t i = 0; i < settings.size(); ++i)
        if (! same (settings[i], o.settings[i]))
            return false;
    return presetName == o.presetName && instanceLabel == o.instanceLabel && indices == o.indices && link == o.link;
}

void checkInRange (const Processor& p)
{
    QARN_FUZZ_CHECK (p.guiSize >= 0 && p.guiSize <= 5);
    QARN_FUZZ_CHECK (p.skin >= 0 && p.skin <= 7);
    QARN_FUZZ_CHECK (p.meterType >= 0 && p.meterType <= 2);
    QARN_FUZZ_CHECK (p.displaySolo >= 0 && p.displaySolo <= 2);
    QARN_FUZZ_CHECK (p.displayDuo >= 0 && p.displayDuo <= 1);
    for (const auto* trim : { p.trimL, p.trimR, p.trimMid, p.trimSide })
    {
        const auto db = HostParameters::trimDb (*trim);
        QARN_FUZZ_CHECK (db >= -24.0f && db <= 24.0f);
    }
    for (const auto db : p.trimDefaults)
        QARN_FUZZ_CHECK (db >= -24.0f && db <= 24.0f);
    for (const auto& param : p.settingParams)
        QARN_FUZZ_CHECK (param->value >= param->minimum && param->value <= param->maximum);
    for (size_t i = 0; i < p.paramInfo.size(); ++i)
        QARN_FUZZ_CHECK (p.paramInfo[i].defaultValue >= p.paramInfo[i].minimum
                         && p.paramInfo[i].defaultValue <= p.paramInfo[i].maximum);
}

void checkOwnStateReadable (Processor& p)
{
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    QARN_FUZZ_CHECK (SafeXml::parseStateChunk (chunk.getData(), static_cast<int> (chunk.getSize())) != nullptr);

    juce::XmlElement preset (stateTagName());
    p.writeStateXml (preset);
    QARN_FUZZ_CHECK (SafeXml::parse (preset.toString()) != nullptr);

    // The host form reads back to the same state (within about 2e-8 of zero many floats of a
    // setting may share one normalised value, so a setting may come back as another of them) and,
    // written again, is the same document. The preset form rounds each setting to its decimals, so it is written
    // again the same.
    static auto again = std::make_unique<Processor>();
    again->setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    auto read = StateSnapshot (*again);
    const StateSnapshot written (p);
    for (size_t i = 0; i < read.settings.size(); ++i)
        QARN_FUZZ_CHECK (std::abs (read.settings[i] - written.settings[i])
                         <= 1.0e-6f * std::max (1.0f, std::abs (written.settings[i])));
    read.settings = written.settings;
    QARN_FUZZ_CHECK (read == written);
    juce::MemoryBlock chunkAgain;
    again->getStateInformation (chunkAgain);
    QARN_FUZZ_CHECK (chunkAgain == chunk);
    again->loadPresetFromString (preset.toString());
    juce::XmlElement presetAgain (stateTagName());
    again->writeStateXml (presetAgain);
    QARN_FUZZ_CHECK (presetAgain.toString() == preset.toString());
}

uint8_t ByteReader::byte() noexcept
{
    if (remaining == 0)
        return 0;
    --remaining;
    return *bytes++;
}

uint16_t ByteReader::u16() noexcept
{
    const auto low = byte();
    return static_cast<uint16_t> (low | (byte() << 8));
}

uint32_t ByteReader::u32() noexcept
{
    const auto low = u16();
    return static_cast<uint32_t> (low) | (static_cast<uint32_t> (u16()) << 16);
}
} // namespace qarn::fuzz
