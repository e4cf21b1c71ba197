#include "FuzzSupport.h"

#include "engine/HostParameters.h"
#include "engine/SafeXml.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

namespace
{
// Documents of at most this many bytes are compared with JUCE's parser, and texts of at most this
// many are framed as documents.
constexpr size_t comparedBytes = 4096;
// A text of at most this many bytes is also repeated to longFormBytes. Under the sanitizers,
// JUCE's parser takes some 15 s on "&" repeated to 32 kB and 5 s on "& ", and about 10 ms on a
// text of that length that it reads in linear time.
constexpr size_t longFormUnitBytes = 32;
constexpr size_t longFormBytes = 32 * 1024;

// A character reference to no Unicode scalar value (a NUL, a surrogate, beyond U+10FFFF): our
// reader drops it, JUCE's parser keeps something of its own.
bool refersToNoCharacter (const std::string& text)
{
    for (auto at = text.find ("&#"); at != std::string::npos; at = text.find ("&#", at + 2))
    {
        auto i = at + 2;
        const bool hex = i < text.size() && text[i] == 'x';
        if (hex)
            ++i;
        uint64_t code = 0;
        size_t digits = 0;
        for (; i < text.size() && digits <= 12; ++i, ++digits)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue (
                static_cast<juce::juce_wchar> (static_cast<uint8_t> (text[i])));
            if (digit < 0 || (! hex && digit > 9))
                break;
            code = code * (hex ? 16 : 10) + static_cast<uint64_t> (digit);
        }
        const bool noCharacter = code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff);
        if (digits > 0 && i < text.size() && text[i] == ';' && noCharacter)
            return true;
    }
    return false;
}

// The attributes in order, of each name only the first: JUCE's parser keeps them all and its
// getters find the first, our reader keeps the first.
std::vector<std::pair<juce::String, juce::String>> firstOfEachName (const juce::XmlElement& element)
{
    std::vector<std::pair<juce::String, juce::String>> attributes;
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto name = element.getAttributeName (i);
        if (std::none_of (attributes.begin(), attributes.end(), [&] (const auto& a) { return a.first == name; }))
            attributes.emplace_back (name, element.getAttributeValue (i));
    }
    return attributes;
}

bool sameElement (const juce::XmlElement& ours, const juce::XmlElement& juces)
{
    if (ours.isTextElement() || juces.isTextElement())
        return ours.isTextElement() && juces.isTextElement() && ours.getText() == juces.getText();
    if (ours.getTagName() != juces.getTagName() || firstOfEachName (ours) != firstOfEachName (juces)
        || ours.getNumChildElements() != juces.getNumChildElements())
        return false;
    for (int i = 0; i < ours.getNumChildElements(); ++i)
        if (! sameElement (*ours.getChildElement (i), *juces.getChildElement (i)))
            return false;
    return true;
}

juce::String written (const juce::XmlElement* element)
{
    return element != nullptr ? element->toString (juce::XmlElement::TextFormat().withoutHeader()) : "(none)";
}

// As the program reads a document from outside: with our reader, and with JUCE's parser where
// isSafeForJuceParser admits it (the settings file and its values). On an admitted document of a
// few kB, both must build the same elements.
void readDocument (const juce::String& text)
{
    const auto ours = SafeXml::parse (text);
    if (! SafeXml::isSafeForJuceParser (text))
        return;
    const auto juces = juce::parseXML (text);
    if (text.getNumBytesAsUTF8() > comparedBytes || refersToNoCharacter (text.toStdString()))
        return;
    if (ours == nullptr ? juces == nullptr : juces != nullptr && sameElement (*ours, *juces))
        return;
    std::fprintf (stderr, "Our reader built:\n%s\nJUCE's parser built:\n%s\n", written (ours.get()).toRawUTF8(),
                  written (juces.get()).toRawUTF8());
    fail ("our reader builds what JUCE's parser builds", __FILE__, __LINE__);
}
} // namespace

juce::String textOfBytes (const uint8_t* data, size_t size)
{
    // With a zero after the bytes, as readTextFile reads them: JUCE's decoder reads one byte past
    // a text that is only a byte-order mark.
    const auto length = std::min (size, size_t { 1 } << 24);
    juce::MemoryBlock padded (data, length);
    padded.ensureSize (length + 1, true);
    return juce::String::createStringFromData (padded.getData(), static_cast<int> (length));
}

void checkDocumentReader (const juce::String& text)
{
    readDocument (text);

    // The text as an attribute value and as the root's content, where a fragment of markup needs
    // no document around it to reach the reader. A short text also repeated: the long form costs
    // more than the rest of an input, so it is read only when the guard admits two copies (a text
    // refused there is refused in the first copies of the long form too). Joined as
    // juce::Strings, never decoded and encoded again: JUCE sizes a string it makes from bytes
    // that are not strictly UTF-8 by what it decodes, and overruns it.
    const auto bytes = text.getNumBytesAsUTF8();
    if (bytes == 0 || bytes > comparedBytes)
        return;
    readDocument ("<OrvandellQARN presetname=\"" + text + "\"/>");
    const juce::String open ("<OrvandellQARN>"), close ("</OrvandellQARN>");
    readDocument (open + text + close);
    if (bytes <= longFormUnitBytes && SafeXml::isWithinBounds (open + text + text + close))
        readDocument (open + juce::String::repeatedString (text, static_cast<int> (longFormBytes / bytes + 1)) + close);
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
