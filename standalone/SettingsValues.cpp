/*
 * Implements the strict readers for each value the stand-alone settings file holds, and the check
 * that combines them. isReadable asks two things of a value: that JUCE's write-back, which parses
 * any value starting with '<' as XML, can handle it and finds no text inside it, and that the
 * key's own reader (state chunk, coordinate, switch or device setup) takes it. Keys the program
 * does not read pass the second test with any value. The window reads its placement through these
 * same readers, so the guard and the window agree on what is taken.
 */
#include "standalone/SettingsValues.h"

#include "engine/SafeXml.h"
#include "standalone/StandalonePluginHolder.h"

#include <cstdlib>

namespace qarn::SettingsValues
{
namespace
{
// Beyond what any audio interface offers.
constexpr double maxSampleRate = 10'000'000.0;
constexpr int maxBufferSize = 1 << 20;

// Empty text is refused, so a missing value never reads as zero; maxDigits bounds the value, e.g.
// 7 digits keep a byte count below 10,000,000.
bool isDecimal (const juce::String& text, int maxDigits)
{
    return text.isNotEmpty() && text.length() <= maxDigits && text.containsOnly ("0123456789");
}

// Unlike isDecimal, an empty mask is taken; only the length bound and the 0/1 alphabet are
// checked.
bool isChannelMask (const juce::String& text)
{
    return text.length() <= maxChannelDigits && text.containsOnly ("01");
}
} // namespace

bool decodeState (const juce::String& text, juce::MemoryBlock& chunk)
{
    // Cleared first, so every refusal below leaves an empty chunk.
    chunk.reset();
    const auto dot = text.indexOfChar ('.');
    // The count before the dot must be plain digits, so a signed count such as "-1.AAAA" is
    // refused before getIntValue reads it.
    if (dot < 0 || ! isDecimal (text.substring (0, dot), 7))
        return false;

    const auto bytes = text.substring (0, dot).getIntValue();
    if (bytes < 1 || bytes > maxStateBytes)
        return false;

    // Six bits a character: no more bytes than the text carries.
    const auto characters = static_cast<juce::int64> (text.length() - dot - 1);
    // Example: a count of 4 needs 32 bits, so at least 6 characters (36 bits); "4.AAAAA", with 5
    // characters (30 bits), is refused. The int64 widening keeps a long text from overflowing the
    // product.
    if (characters * 6 < static_cast<juce::int64> (bytes) * 8)
        return false;

    // The decoded size must equal the stated count exactly; on any mismatch the chunk is reset, so
    // the caller never sees partial bytes.
    if (! chunk.fromBase64Encoding (text) || chunk.getSize() != static_cast<size_t> (bytes))
    {
        chunk.reset();
        return false;
    }
    return true;
}

std::optional<int> readCoordinate (const juce::String& text)
{
    // Only one leading minus is allowed: "--5" leaves "-5" and "+5" stays as it is, and both fail
    // the digit test.
    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;
    if (! isDecimal (digits, 6))
        return {};
    // Six digits can still reach 999999, so the magnitude is checked after parsing; the sign comes
    // from the full text.
    const auto value = text.getIntValue();
    if (std::abs (value) > maxCoordinate)
        return {};
    return value;
}

std::optional<bool> readSwitch (const juce::String& text)
{
    // Only the exact texts "1" and "0" are taken; "true" or " 1" give nothing, and the caller
    // falls back to its default.
    if (text == "1")
        return true;
    if (text == "0")
        return false;
    return {};
}

std::unique_ptr<juce::XmlElement> readDeviceSetup (const juce::String& text)
{
    // The byte bound is checked before parsing, so an oversized text never reaches the XML parser.
    if (text.getNumBytesAsUTF8() > static_cast<size_t> (maxDeviceSetupBytes))
        return {};
    auto xml = SafeXml::parse (text);
    if (xml == nullptr || ! xml->hasTagName ("DEVICESETUP"))
        return {};

    // A missing attribute reads as an empty string, which passes the mask test.
    if (! isChannelMask (xml->getStringAttribute ("audioDeviceInChans"))
        || ! isChannelMask (xml->getStringAttribute ("audioDeviceOutChans")))
        return {};

    // JUCE's device manager reads these two itself, so a text its readers cannot take is refused
    // like a value out of range.
    if (! SafeXml::isSaneNumberText (xml->getStringAttribute ("audioDeviceRate"))
        || ! SafeXml::isSaneIntegerText (xml->getStringAttribute ("audioDeviceBufferSize")))
        return {};
    const auto rate = xml->getDoubleAttribute ("audioDeviceRate");
    const auto bufferSize = xml->getIntAttribute ("audioDeviceBufferSize");
    // Written as a negated range so that a NaN rate, which fails every comparison, is refused too.
    if (! (rate >= 0.0 && rate <= maxSampleRate) || bufferSize < 0 || bufferSize > maxBufferSize)
        return {};

    return xml;
}

bool holdsText (const juce::XmlElement& xml)
{
    // Depth-first walk that stops at the first text element found at any depth.
    for (const auto* child : xml.getChildIterator())
        if (child->isTextElement() || holdsText (*child))
            return true;
    return false;
}

bool isSafeToWriteBack (const juce::String& value)
{
    // JUCE parses every value as XML when it writes the file back, and writes what parses as an
    // element of the file.
    if (! value.trimStart().startsWithChar ('<'))
        return true;
    if (! SafeXml::isSafeForJuceParser (value))
        return false;
    const auto xml = juce::parseXML (value);
    // A value that begins with '<' but does not parse gives null and is accepted; only a parsed
    // element holding text is refused.
    return xml == nullptr || ! holdsText (*xml);
}

bool isTakenByItsReader (const juce::String& key, const juce::String& value)
{
    using Holder = juce::StandalonePluginHolder;

    if (key == Holder::filterStateKey)
    {
        juce::MemoryBlock chunk;
        return decodeState (value, chunk);
    }
    if (key == Holder::windowXKey || key == Holder::windowYKey)
        return readCoordinate (value).has_value();
    if (key == Holder::alwaysOnTopKey || key == Holder::muteInputKey)
        return readSwitch (value).has_value();
    if (key == Holder::audioSetupKey)
        return value.isEmpty() || readDeviceSetup (value) != nullptr;
    // Any other key is taken here; through isReadable it still has to pass isSafeToWriteBack.
    return true;
}

bool isReadable (const juce::String& key, const juce::String& value)
{
    // The write-back check runs first, so an unsafe '<' value is refused whatever its key.
    return isSafeToWriteBack (value) && isTakenByItsReader (key, value);
}
} // namespace qarn::SettingsValues
