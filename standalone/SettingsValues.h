#pragma once

#include "engine/SafeXml.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// The readers of the values in the stand-alone settings file. Each takes a value only in the
// form this program writes it, within bounds, and gives nothing for anything else, so the
// caller uses its default. JUCE's own readers trust the text: a state of "-1.AAAA" asks for
// 2^64 - 1 bytes, a channel mask of a million digits takes minutes, a coordinate near the int
// limit overflows the window arithmetic. The settings-file guard holds every value to the same
// readers before the program starts.
namespace qarn::SettingsValues
{
// A state chunk is a few kilobytes; the settings file itself is at most 1 MiB.
constexpr int maxStateBytes = 1 << 20;
// Far beyond any desktop (X11 coordinates are 16-bit), far from overflowing an int.
constexpr int maxCoordinate = 1 << 16;
// One binary digit per channel; JUCE reads these in quadratic time.
constexpr int maxChannelDigits = 1024;
// A device setup is a few hundred bytes, a few kilobytes with MIDI inputs; the guard keeps room
// for twice this in the file the program writes back.
constexpr int maxDeviceSetupBytes = 16 * 1024;

// "filterState": JUCE's base-64 form, the byte count, a ".", then the characters. True, with
// the bytes, for a count of 1 to maxStateBytes that the characters carry in full.
bool decodeState (const juce::String& text, juce::MemoryBlock& chunk);

// "windowX", "windowY": a decimal integer within +-maxCoordinate.
std::optional<int> readCoordinate (const juce::String& text);

// "isAlwaysOnTop", "shouldMuteInput": "1" or "0", as a bool is written.
std::optional<bool> readSwitch (const juce::String& text);

// The most MIDI inputs a device setup holds within the elements its reader allows.
constexpr int maxMidiInputs = SafeXml::maxElements - 1;

// "audioSetup": the device manager's DEVICESETUP element within bounds (at most
// maxDeviceSetupBytes as UTF-8); null for an empty, broken or out-of-bounds text.
std::unique_ptr<juce::XmlElement> readDeviceSetup (const juce::String& text);

// True when the element holds text (or CDATA) at any depth. Neither JUCE nor this program writes
// text into the settings file, and JUCE's writer, writing a value back on one line when it
// reads the file, crashes on an element that follows text (it indents it as if on lines of its
// own, with no line ending to hand).
bool holdsText (const juce::XmlElement& xml);

// True when JUCE can safely read the value as XML when it writes the file back (a value that
// does not start with '<' it gives up on at once), and, when that makes an element of the file,
// the element holds no text.
bool isSafeToWriteBack (const juce::String& value);

// True when the reader of the key takes the value ("audioSetup" may also be empty); any value
// of a key the program does not read.
bool isTakenByItsReader (const juce::String& key, const juce::String& value);

// True when the value can be taken by the reader of its key ("audioSetup" may also be empty,
// as it is stored without an explicit setup), and isSafeToWriteBack. Keys the program does not
// read may hold any such value.
bool isReadable (const juce::String& key, const juce::String& value);
} // namespace qarn::SettingsValues
