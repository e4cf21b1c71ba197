#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// Every document that comes from outside (host state, preset files and texts, the clipboard,
// default.xml, settings.xml) is read here, and the stand-alone settings file is checked here
// before JUCE's own reader sees it.
//
// JUCE's parser recurses once per nesting level (a few ten thousand levels overflow the
// stack), interns every attribute name in a global pool with a linear insert (a flood of
// names takes quadratic time), resolves entities from a DTD, loops for ever on a processing
// instruction inside an element, looks for the ';' of every unknown entity up to the end of the
// text (quadratic time), reads past the end of a copy it parses an unknown entity from, and
// copies an attribute value whole at each of its entities (quadratic time). So only text in the
// plain form JUCE's writer writes is read, and by our own reader, in time linear in the text:
// every document this program writes has that form. Our documents are one element with a few
// dozen attributes and no DTD, so a text outside the bounds below is treated as unparsable.
// What an attribute value holds never counts against the bounds: it is free text
// (a label "a = 'b'", a name in any script, every character escaped).
//
// JUCE's double reader overflows a signed int on an exponent of ten digits, and its integer
// reader (atoi) has no defined result beyond the int range (glibc wraps the value round). Any
// attribute may hold such a text as free text (a label "1e5000 take"), so the document stands
// and the numbers are read through readInt and readDouble below.
namespace SafeXml
{
constexpr int maxElements = 32;                   // opening tags in the whole text
constexpr int maxAttributes = 1024;               // in the whole text
constexpr juce::int64 maxDocumentBytes = 1 << 20; // as UTF-8, whatever the document comes from
constexpr juce::int64 maxFileBytes = maxDocumentBytes;
// For JUCE's parser: the entities of each attribute value times its length in bytes, summed.
// The largest value this program writes (256 characters written as ten bytes each) comes to
// 655,360. At the bound JUCE's parser spends about 1 ms on one long value, and up to about 7 ms
// on 1024 values of nothing but entities.
constexpr juce::uint64 maxJuceValueWork = juce::uint64 { 1 } << 24;
constexpr int maxExponentDigits = 3; // no double needs more (1e308)

// True for a text in the plain form JUCE writes, in strictly well-formed UTF-8, within the bounds
// above (a reader of a larger document may allow more elements): white space, the header,
// instructions and comments before the root element; elements whose attributes are quoted
// values with only the standard entities (&amp; &quot; &apos; &lt; &gt;) and character
// references (&#digits; up to twelve, &#xhex; up to eight); content of text with the same,
// comments, CDATA and elements; white space and comments after the root. False for anything
// else: a DTD, an instruction inside the root, an unknown entity, a '<' in a value.
bool isWithinBounds (const juce::String& text, int elementLimit = maxElements);

// What JUCE's parser does with a text in the plain form: the elements (opening tags) and
// attributes it reads, and its copying of attribute values (the entities of each value times
// its length in bytes, summed).
struct JuceParserWork
{
    int elements = 0;
    int attributes = 0;
    juce::uint64 valueCopying = 0;
};

// The work for a text that isWithinBounds takes, unless it holds a character reference beyond
// U+10FFFF (JUCE's parser writes such a character as bytes that JUCE's own decoder reads as
// another, often as an overlong NUL, and a string holding them overruns its memory when it is
// copied); nothing for any other.
std::optional<JuceParserWork> measureJuceParserWork (const juce::String& text, int elementLimit = maxElements);

// isWithinBounds, holds no character reference beyond U+10FFFF (above), and JUCE's parser reads
// the text in little more than linear time (maxJuceValueWork). For text that JUCE's own readers
// take, such as the stand-alone settings file and the values in it, which JUCE parses again
// whenever it saves the file. This says
// nothing of JUCE's writer: written on one line, as JUCE's property file writes each value it
// reads, an element that follows text dereferences a null line ending. Callers that let JUCE
// write such a text refuse text in it (the settings file's readers refuse all text).
bool isSafeForJuceParser (const juce::String& text, int elementLimit = maxElements);

// False when JUCE's number readers, given this text, would read an exponent of more than
// maxExponentDigits significant digits, or for a negative integer part beyond -2147483647 (no
// value of ours; such a text has always read as absent). Text that does not start like a number
// is sane: it reads as 0.
bool isSaneNumberText (const juce::String& text);

// As isSaneNumberText, and false too when the digits before any point or exponent lie beyond
// 2147483647 (JUCE's integer reader gives "2147483648" as -2147483648): every integer read is
// then one this program writes back as the same text.
bool isSaneIntegerText (const juce::String& text);

// The number readers for documents from outside. An attribute whose text is no sane number text
// (for readInt and hasInteger: no sane integer text) reads exactly as a missing one: hasNumber or
// hasInteger is false and the reads give their default.
bool hasNumber (const juce::XmlElement& xml, juce::StringRef name);
bool hasInteger (const juce::XmlElement& xml, juce::StringRef name);
int readInt (const juce::XmlElement& xml, juce::StringRef name, int defaultValue = 0);
double readDouble (const juce::XmlElement& xml, juce::StringRef name, double defaultValue = 0.0);

// Strictly well-formed UTF-8: no overlong forms, surrogates or values beyond U+10FFFF. JUCE
// decodes an overlong form ("\xc0\xbc" is '<'), so a reader of the bytes would see other
// markup than the parser; and JUCE sizes a string by the characters it decodes but copies the
// bytes, so an overlong NUL in a file name would overrun it.
bool isWellFormedUtf8 (const char* text, size_t size);

// The bytes up to the NUL are strictly well-formed UTF-8 (of a string: the bytes it holds).
bool isWellFormedUtf8 (const char* nulTerminated);
bool isWellFormedUtf8 (const juce::String& text);

// The root element of the text as JUCE's parser reads it (a character reference to no Unicode
// character is dropped; of attributes with the same name in one element, the first is kept),
// or null for a text that isWithinBounds refuses or of more than maxDocumentBytes.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int elementLimit = maxElements);

// Reads a regular file of at most maxFileBytes as text (a byte-order mark picks UTF-16; text
// that is not UTF-8 is read as Windows-1252, as juce::File::loadFileAsString does). False for
// anything else: a missing file, a folder, a device or pipe, an unreadable file, one of more
// than maxBytes, and one that JUCE reads as UTF-8 but is not strictly well-formed (overlong
// forms, surrogates, values beyond U+10FFFF).
bool readTextFile (const juce::File& file, juce::String& text, juce::int64 maxBytes = maxFileBytes);

// readTextFile, then parse.
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

// The first four bytes of a host state chunk, "VC2!" read as a little-endian integer.
constexpr juce::uint32 stateChunkMagic = 0x21324356;

// The XML text of a host state chunk as juce::AudioProcessor::copyXmlToBinary writes it
// ("VC2!", a little-endian length, the text), parsed. Null for a chunk that is too short, has
// the wrong magic, a length of 0 or below, text that is not UTF-8, or text that parse refuses
// (more than maxDocumentBytes among them). A length beyond the data is cut to the data.
std::unique_ptr<juce::XmlElement> parseStateChunk (const void* data, int sizeInBytes);

// The text without characters that are no Unicode scalar values (beyond U+10FFFF, surrogates)
// and without NULs. parse drops character references to such characters; an element built or
// read elsewhere may still hold one, and JUCE would write it as bytes that no UTF-8 reader
// takes, spoiling every later host state.
juce::String cleanText (const juce::String& text);

// The attribute's text as cleanText leaves it, cut to its first maxLength characters (an absent
// attribute reads as "").
juce::String readText (const juce::XmlElement& xml, juce::StringRef name, int maxLength);

// Writes the element in JUCE's default text format through a temporary file in the same
// folder, so a failed write leaves an existing file as it was. Creates the missing parent
// folders when asked (with the user's umask). Never loosens a permission: a file it replaces
// passes its permission bits on to the new one (a private file stays private, a read-only
// file in a writable folder is replaced and stays read-only); a new file gets JUCE's 0644
// less the umask. False for an empty File, for a folder and for a folder that cannot be written.
bool writeDocument (const juce::XmlElement& element, const juce::File& file, bool createParentFolders);
} // namespace SafeXml
