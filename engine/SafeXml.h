#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Every document that comes from outside (host state, preset files and texts, the clipboard,
// default.xml, settings.xml) goes through here before it reaches juce::XmlDocument.
//
// JUCE's parser recurses once per nesting level (a few ten thousand levels overflow the
// stack), interns every attribute name in a global pool with a linear insert (a flood of
// names takes quadratic time), and resolves entities from a DTD. Our documents are one element
// with a few dozen attributes and no DTD, so a text outside those bounds is treated as
// unparsable.
namespace SafeXml
{
constexpr int maxElements = 32;      // opening tags in the whole text
constexpr int maxAttributes = 1024;  // '=' that may start a value (a quote follows) in the whole text
constexpr juce::int64 maxFileBytes = 1 << 20;

// True when the text stays within the bounds above and carries no DTD.
bool isWithinBounds (const juce::String& text);

// The root element of the text, or null when it is out of bounds, does not end with a closed
// tag (it was cut short), or does not parse.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

// Reads a regular file of at most maxFileBytes as text (a byte-order mark picks UTF-16; text
// that is not UTF-8 is read as Windows-1252, as juce::File::loadFileAsString does). False for
// anything else: a missing file, a folder, a device or pipe, an unreadable or oversized file.
bool readTextFile (const juce::File& file, juce::String& text);

// readTextFile, then parse.
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

// The XML text of a host state chunk as juce::AudioProcessor::copyXmlToBinary writes it
// ("VC2!", a little-endian length, the text), parsed. Null for a chunk that is too short, has
// the wrong magic, a length of 0 or below, text that is not UTF-8, or text that is out of
// bounds or does not parse. A length beyond the data is cut to the data.
std::unique_ptr<juce::XmlElement> parseStateChunk (const void* data, int sizeInBytes);

// The text without characters that are no Unicode scalar values (beyond U+10FFFF, surrogates)
// and without NULs. A character reference such as "&#x110000;" yields such a character, and JUCE
// would write it as bytes that no UTF-8 reader takes, spoiling every later host state.
juce::String cleanText (const juce::String& text);

// Writes the element in JUCE's default text format through a temporary file in the same
// folder, so a failed write leaves an existing file as it was. Creates the missing parent
// folders when asked. Never changes a permission: a target that cannot be written fails.
// False for an empty File and for a folder.
bool writeDocument (const juce::XmlElement& element, const juce::File& file, bool createParentFolders);
} // namespace SafeXml
