#include "engine/SafeXml.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <utility>
#include <vector>

namespace SafeXml
{
namespace
{
bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    const auto path = std::filesystem::path (file.getFullPathName().toStdString());
    return std::filesystem::is_regular_file (path, error) && ! error;
}
} // namespace

namespace
{
void appendUtf8 (std::string& out, juce::juce_wchar c)
{
    char bytes[4];
    juce::CharPointer_UTF8 writer (bytes);
    writer.write (c);
    out.append (bytes, static_cast<size_t> (writer.getAddress() - bytes));
}

bool isScalarValue (juce::uint64 c) noexcept
{
    return c != 0 && c <= 0x10ffff && (c < 0xd800 || c > 0xdfff);
}

// Reads a text in the plain form JUCE writes, as JUCE's parser reads it: white space, comments
// and instructions before the root element, then elements whose attributes are quoted values
// with the standard entities and character references, and content of text, comments, CDATA and
// elements. Anything else (an unknown entity, which JUCE's parser reads up to the next ';' past
// any quote; a '<' in a value; a stray character in a tag; an instruction inside the root) is
// "not plain". Every byte is looked at a bounded number of times, so the time is linear in the
// text, and on request the elements are built as JUCE's parser builds them, but that a character
// reference to no Unicode character is dropped and of attributes with the same name in one
// element the first is kept (the one JUCE's getters find).
class PlainXmlReader
{
public:
    enum class Result
    {
        withinBounds,
        outOfBounds,
        notPlain
    };

    struct Outcome
    {
        Result result = Result::notPlain;
        // JUCE's parser appends each entity of an attribute value, and each run of text between
        // them, to the value read so far, measuring and copying it whole each time: about the
        // entities of each value times its length, summed.
        juce::uint64 juceValueWork = 0;
        int elements = 0, attributes = 0;
        // A character reference beyond U+10FFFF, which JUCE's parser writes into its string as
        // bytes that JUCE's own decoder reads otherwise (0x400000 as an overlong NUL).
        bool referencesBeyondUnicode = false;
        std::unique_ptr<juce::XmlElement> root; // when built
    };

    // `text` ends with a NUL at `text + size`.
    static Outcome read (const char* text, size_t size, int elementLimit, bool build)
    {
        PlainXmlReader reader { text, size, build };
        Outcome outcome;
        outcome.result = reader.document (elementLimit);
        outcome.juceValueWork = reader.juceValueWork;
        outcome.elements = reader.elements;
        outcome.attributes = reader.attributes;
        outcome.referencesBeyondUnicode = reader.referencesBeyondUnicode;
        if (outcome.result == Result::withinBounds && build)
            outcome.root = std::move (reader.root);
        return outcome;
    }

private:
    PlainXmlReader (const char* text, size_t size, bool buildElements)
        : p (text),
          end (text + size),
          build (buildElements)
    {
    }

    static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
               || c == ':' || c == '.';
    }
    bool startsWith (const char* s) const noexcept { return std::strncmp (p, s, std::strlen (s)) == 0; }
    static juce::String::CharPointerType pointer (const char* c) noexcept { return juce::String::CharPointerType (c); }

    enum class Block
    {
        none,    // the text here does not start with the opener
        skipped, // now past the block's end
        unclosed // the end never comes
    };

    // A block (comment, instruction, CDATA) that starts here: past its end, with `inside`
    // pointing at what it holds. The parser looks for the end only behind the opener.
    Block skipBlock (const char* opener, const char* close, const char** inside = nullptr) noexcept
    {
        if (! startsWith (opener))
            return Block::none;
        const auto* start = p + std::strlen (opener);
        // Searched within the known length: strstr under AddressSanitizer measures the whole
        // rest of the text at every call.
        const auto found = rest (start).find (close);
        if (found == std::string_view::npos)
            return Block::unclosed;
        if (inside != nullptr)
            *inside = start;
        p = start + found + std::strlen (close);
        return Block::skipped;
    }

    void skipSpace() noexcept
    {
        while (isSpace (*p))
            ++p;
    }

    bool skipName() noexcept
    {
        const auto* start = p;
        while (isNameChar (*p))
            ++p;
        return p != start;
    }

    // One of the entities JUCE writes and reads back exactly: &amp; &quot; &apos; &lt; &gt;,
    // &#digits; (up to twelve) and &#xhex; (up to eight). Its character goes to `out`, unless
    // it is none (a NUL, a surrogate, beyond U+10FFFF).
    bool readEntity (std::string* out)
    {
        static constexpr std::pair<const char*, char> named[] = { { "&amp;", '&' },
                                                                  { "&quot;", '"' },
                                                                  { "&apos;", '\'' },
                                                                  { "&lt;", '<' },
                                                                  { "&gt;", '>' } };
        for (const auto& [entity, character] : named)
            if (startsWith (entity))
            {
                p += std::strlen (entity);
                if (out != nullptr)
                    *out += character;
                return true;
            }
        if (! startsWith ("&#"))
            return false;
        const bool hex = p[2] == 'x';
        const auto* q = p + (hex ? 3 : 2);
        const auto* digits = q;
        juce::uint64 code = 0;
        for (;; ++q)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (*q));
            if (digit < 0 || (! hex && digit > 9))
                break;
            if (q - digits == (hex ? 8 : 12))
                return false;
            code = code * (hex ? 16 : 10) + static_cast<juce::uint64> (digit);
        }
        if (*q != ';' || q == digits)
            return false;
        p = q + 1;
        referencesBeyondUnicode = referencesBeyondUnicode || code > 0x10ffff;
        if (out != nullptr && isScalarValue (code))
            appendUtf8 (*out, static_cast<juce::juce_wchar> (code));
        return true;
    }

    bool readQuotedValue()
    {
        const auto quote = *p++;
        const auto* start = p;
        juce::uint64 entities = 0;
        auto* out = build ? &value : nullptr;
        value.clear();
        // Grown as it is read, a long value would be copied into twice its size at an entity.
        if (build)
            value.reserve (std::min (rest (p).find (quote), rest (p).size()));
        for (;;)
        {
            const auto* run = p;
            while (*p != quote && *p != 0 && *p != '<' && *p != '&')
                ++p;
            if (out != nullptr)
                out->append (run, static_cast<size_t> (p - run));

            const auto c = *p;
            if (c == quote)
                break;
            if (c == 0 || c == '<' || ! readEntity (out))
                return false;
            ++entities;
        }
        juceValueWork += entities * static_cast<juce::uint64> (p - start);
        ++p;
        return true;
    }

    // Text between the tags, as JUCE's parser gathers it: comments are left out, a CR LF or a
    // lone CR becomes LF, and a run that is all white space makes no text element.
    void addText()
    {
        if (content.empty())
            return;
        const auto gathered = juce::String::fromUTF8 (content.data(), static_cast<int> (content.size()));
        content.clear();
        if (gathered.containsNonWhitespaceChars())
            open.back().children.emplace_back (juce::XmlElement::createTextElement (gathered));
    }

    void addTextCharacter (char c)
    {
        if (c == '\r')
        {
            if (p[1] == '\n')
                return;
            c = '\n';
        }
        content += c;
    }

    // Hands each open element its children in one go: adding them one by one walks the list.
    void close()
    {
        auto& element = open.back();
        for (auto child = element.children.rbegin(); child != element.children.rend(); ++child)
            element.element->prependChildElement (child->release());
        element.children.clear();
        open.pop_back();
    }

    Result document (int elementLimit)
    {
        // Before the root: the header, other instructions, comments.
        for (;;)
        {
            skipSpace();
            auto block = skipBlock ("<?", "?>");
            if (block == Block::none)
                block = skipBlock ("<!--", "-->");
            if (block == Block::unclosed)
                return Result::notPlain;
            if (block == Block::none)
                break;
        }

        int depth = 0;
        do
        {
            // At a '<' that opens an element.
            if (*p != '<')
                return Result::notPlain;
            const auto* name = ++p;
            if (! skipName())
                return Result::notPlain;
            if (++elements > elementLimit)
                return Result::outOfBounds;
            juce::XmlElement* element = nullptr;
            if (build)
            {
                auto made = std::make_unique<juce::XmlElement> (pointer (name), pointer (p));
                element = made.get();
                if (open.empty())
                    root = std::move (made);
                else
                    open.back().children.push_back (std::move (made));
                names.clear();
            }

            // The attributes, up to the end of the tag.
            for (;;)
            {
                const auto* beforeSpace = p;
                skipSpace();
                if (startsWith ("/>"))
                {
                    p += 2;
                    break;
                }
                if (*p == '>')
                {
                    ++p;
                    ++depth;
                    if (build)
                        open.push_back ({ element, {} });
                    break;
                }
                const auto* attributeName = p;
                if (p == beforeSpace || ! skipName())
                    return Result::notPlain;
                const auto* attributeNameEnd = p;
                skipSpace();
                if (*p != '=')
                    return Result::notPlain;
                ++p;
                skipSpace();
                if (*p != '"' && *p != '\'')
                    return Result::notPlain;
                if (++attributes > maxAttributes)
                    return Result::outOfBounds;
                if (! readQuotedValue())
                    return Result::notPlain;
                if (build)
                {
                    const juce::Identifier id (pointer (attributeName), pointer (attributeNameEnd));
                    if (std::find (names.begin(), names.end(), id) == names.end())
                    {
                        names.push_back (id);
                        element->setAttribute (id,
                                               juce::String::fromUTF8 (value.data(), static_cast<int> (value.size())));
                    }
                }
            }

            // Content up to the next element, or closing tags until the root is closed.
            while (depth > 0)
            {
                const auto c = *p;
                if (c == 0)
                    return Result::notPlain;
                if (c == '&')
                {
                    if (! readEntity (build ? &content : nullptr))
                        return Result::notPlain;
                    continue;
                }
                if (c != '<')
                {
                    if (build)
                        addTextCharacter (c);
                    ++p;
                    continue;
                }
                const auto comment = skipBlock ("<!--", "-->");
                if (comment == Block::unclosed)
                    return Result::notPlain;
                if (comment == Block::skipped)
                    continue;

                if (build)
                    addText();
                const char* cdata = nullptr;
                const auto cdataBlock = skipBlock ("<![CDATA[", "]]>", &cdata);
                if (cdataBlock == Block::unclosed)
                    return Result::notPlain;
                if (cdataBlock == Block::skipped)
                {
                    if (build)
                        open.back().children.emplace_back (
                            juce::XmlElement::createTextElement (juce::String (pointer (cdata), pointer (p - 3))));
                    continue;
                }
                if (! startsWith ("</"))
                    break; // an element

                // The parser closes at the next '>', whatever the name.
                p += 2;
                if (! skipName())
                    return Result::notPlain;
                skipSpace();
                if (*p != '>')
                    return Result::notPlain;
                ++p;
                --depth;
                if (build)
                    close();
            }
        } while (depth > 0);

        // The parser stops after the root; only white space and comments may follow.
        for (;;)
        {
            skipSpace();
            if (*p == 0)
                return Result::withinBounds;
            if (skipBlock ("<!--", "-->") != Block::skipped)
                return Result::notPlain;
        }
    }

    struct OpenElement
    {
        juce::XmlElement* element; // owned by its parent's list, or the root
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    std::string_view rest (const char* from) const noexcept { return { from, static_cast<size_t> (end - from) }; }

    const char* p;
    const char* const end;
    const bool build;
    juce::uint64 juceValueWork = 0;
    int elements = 0, attributes = 0;
    bool referencesBeyondUnicode = false;
    std::unique_ptr<juce::XmlElement> root;
    std::vector<OpenElement> open;
    std::vector<juce::Identifier> names; // of the element being read
    std::string value, content;          // being read
};

PlainXmlReader::Outcome readPlain (const juce::String& text, int elementLimit, bool build)
{
    // The reader reads bytes; on strictly well-formed UTF-8 every byte of markup is the character
    // the parser decodes (JUCE decodes overlong forms: "\xc0\xbc" is '<').
    if (! isWellFormedUtf8 (text))
        return {};
    const auto* bytes = text.toRawUTF8();
    return PlainXmlReader::read (bytes, std::strlen (bytes), elementLimit, build);
}
} // namespace

bool isWithinBounds (const juce::String& text, int elementLimit)
{
    return readPlain (text, elementLimit, false).result == PlainXmlReader::Result::withinBounds;
}

std::optional<JuceParserWork> measureJuceParserWork (const juce::String& text, int elementLimit)
{
    const auto outcome = readPlain (text, elementLimit, false);
    if (outcome.result != PlainXmlReader::Result::withinBounds || outcome.referencesBeyondUnicode)
        return {};
    return JuceParserWork { outcome.elements, outcome.attributes, outcome.juceValueWork };
}

bool isSafeForJuceParser (const juce::String& text, int elementLimit)
{
    const auto work = measureJuceParserWork (text, elementLimit);
    return work.has_value() && work->valueCopying <= maxJuceValueWork;
}

namespace
{
struct NumberTextScan
{
    bool sane = true;           // for the double reader
    bool integerInRange = true; // the digits before a point or exponent, with the sign, fit an int
};

NumberTextScan scanNumberText (const juce::String& text)
{
    // Follows what JUCE's readers take as a number: white space, a sign, digits with a point,
    // then an exponent.
    auto p = text.getCharPointer();
    p.incrementToEndOfWhitespace();
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;

    bool anyDigit = false;
    int integerDigits = 0;
    juce::uint64 integerValue = 0;
    for (; p.isDigit(); ++p)
    {
        anyDigit = true;
        const auto digit = static_cast<juce::uint64> (*p - '0');
        if (integerDigits > 0 || digit != 0)
            if (++integerDigits <= 18)
                integerValue = integerValue * 10 + digit;
    }
    if (*p == '.')
        for (++p; p.isDigit(); ++p)
            anyDigit = true;
    if (! anyDigit)
        return {};

    constexpr juce::uint64 largestInt = 2147483647;
    const bool beyondInt = integerDigits > 10 || integerValue > largestInt;
    NumberTextScan scan;
    scan.integerInRange = ! beyondInt;
    if (negative && beyondInt)
        scan.sane = false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '-' || *p == '+')
            ++p;
        int exponentDigits = 0;
        for (; p.isDigit(); ++p)
            if (exponentDigits > 0 || *p != '0')
                ++exponentDigits;
        if (exponentDigits > maxExponentDigits)
            scan.sane = false;
    }
    return scan;
}
} // namespace

bool isSaneNumberText (const juce::String& text)
{
    return scanNumberText (text).sane;
}

bool isSaneIntegerText (const juce::String& text)
{
    const auto scan = scanNumberText (text);
    return scan.sane && scan.integerInRange;
}

bool hasNumber (const juce::XmlElement& xml, juce::StringRef name)
{
    return xml.hasAttribute (name) && isSaneNumberText (xml.getStringAttribute (name));
}

bool hasInteger (const juce::XmlElement& xml, juce::StringRef name)
{
    return xml.hasAttribute (name) && isSaneIntegerText (xml.getStringAttribute (name));
}

int readInt (const juce::XmlElement& xml, juce::StringRef name, int defaultValue)
{
    return hasInteger (xml, name) ? xml.getIntAttribute (name) : defaultValue;
}

double readDouble (const juce::XmlElement& xml, juce::StringRef name, double defaultValue)
{
    return hasNumber (xml, name) ? xml.getDoubleAttribute (name) : defaultValue;
}

bool isWellFormedUtf8 (const char* text, size_t size)
{
    for (size_t i = 0; i < size;)
    {
        const auto lead = static_cast<unsigned char> (text[i]);
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        size_t extra = 0;
        unsigned char low = 0x80, high = 0xbf; // the range of the byte after the lead
        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return false;

        if (size - i <= extra)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char> (text[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf))
                return false;
        }
        i += extra + 1;
    }
    return true;
}

bool isWellFormedUtf8 (const char* nulTerminated)
{
    return isWellFormedUtf8 (nulTerminated, std::strlen (nulTerminated));
}

bool isWellFormedUtf8 (const juce::String& text)
{
    // Measured in bytes: JUCE measures a string by the characters it decodes, and stops early at
    // an overlong NUL.
    return isWellFormedUtf8 (text.toRawUTF8());
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int elementLimit)
{
    if (text.getNumBytesAsUTF8() > static_cast<size_t> (maxDocumentBytes))
        return {};
    return readPlain (text, elementLimit, true).root;
}

bool readTextFile (const juce::File& file, juce::String& text, juce::int64 maxBytes)
{
    text.clear();
    maxBytes = juce::jmin (maxBytes, maxFileBytes);
    if (file == juce::File() || ! isRegularFile (file) || file.getSize() > maxBytes)
        return false;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    // The file may have grown since its size was checked: read no more than the bound.
    juce::MemoryBlock data;
    if (in.readIntoMemoryBlock (data, maxBytes + 1) > static_cast<size_t> (maxBytes))
        return false;
    if (in.getStatus().failed())
        return false;

    // JUCE's decoder reads one byte past a text that is only a byte-order mark.
    const auto size = data.getSize();
    data.ensureSize (size + 1, true);
    text = juce::String::createStringFromData (data.getData(), static_cast<int> (size));
    // JUCE takes overlong forms, surrogates and values beyond U+10FFFF as UTF-8 and keeps their
    // bytes, which its string functions then measure otherwise than they copy.
    if (! isWellFormedUtf8 (text))
    {
        text.clear();
        return false;
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    juce::String text;
    if (! readTextFile (file, text))
        return {};
    return parse (text);
}

std::unique_ptr<juce::XmlElement> parseStateChunk (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};
    if (juce::ByteOrder::littleEndianInt (data) != stateChunkMagic)
        return {};

    const auto length = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (length <= 0)
        return {};

    const auto* text = static_cast<const char*> (data) + 8;
    const auto bytes = juce::jmin (sizeInBytes - 8, static_cast<int> (length));
    if (bytes > maxDocumentBytes)
        return {};

    // JUCE's decoder reads past the end of a sequence cut short, and a string holding bytes that
    // JUCE decodes otherwise is measured otherwise than copied, so check first. Up to a NUL, as
    // the string will hold.
    if (! isWellFormedUtf8 (text, static_cast<size_t> (std::find (text, text + bytes, '\0') - text)))
        return {};

    return parse (juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + bytes)));
}

namespace
{
// The first maxLength characters of the text that are scalar values. Gathered as UTF-8 and made
// into a string once: appending to a juce::String measures and copies it whole each time.
juce::String scalarValuesUpTo (const juce::String& text, int maxLength)
{
    auto isCharacter = [] (juce::juce_wchar c) { return isScalarValue (static_cast<juce::uint32> (c)); };

    // Well-formed UTF-8 holds scalar values alone. Any other is made anew from the characters
    // JUCE decodes, so bytes it would measure otherwise than it copies are gone.
    if (isWellFormedUtf8 (text))
        return text.substring (0, maxLength);

    std::string kept;
    kept.reserve (std::min (text.getNumBytesAsUTF8(), static_cast<size_t> (std::max (maxLength, 0)) * 4));
    int count = 0;
    for (auto p = text.getCharPointer(); count < maxLength && ! p.isEmpty();)
        if (const auto c = p.getAndAdvance(); isCharacter (c))
        {
            appendUtf8 (kept, c);
            ++count;
        }
    return juce::String::fromUTF8 (kept.data(), static_cast<int> (kept.size()));
}
} // namespace

juce::String cleanText (const juce::String& text)
{
    return scalarValuesUpTo (text, std::numeric_limits<int>::max());
}

juce::String readText (const juce::XmlElement& xml, juce::StringRef name, int maxLength)
{
    return scalarValuesUpTo (xml.getStringAttribute (name), maxLength);
}

bool writeDocument (const juce::XmlElement& element, const juce::File& file, bool createParentFolders)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory())
    {
        if (! createParentFolders || ! folder.createDirectory().wasOk())
            return false;
    }

    // A file the user has kept private (0600, say) must not come back readable by everyone:
    // the new file gets no permission the old one lacked.
    const auto path = file.getFullPathName();
    struct stat old
    {
    };
    const bool replacing = ::stat (path.toRawUTF8(), &old) == 0 && S_ISREG (old.st_mode);

    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;

        // Before any content is in it. The stream is open already, so a read-only mode does not
        // keep it from being written.
        if (replacing)
        {
            const auto temporaryPath = temporary.getFile().getFullPathName();
            struct stat created
            {
            };
            if (::stat (temporaryPath.toRawUTF8(), &created) != 0)
                return false;
            const auto mode = static_cast<mode_t> (created.st_mode & old.st_mode & 0777);
            if (::chmod (temporaryPath.toRawUTF8(), mode) != 0)
                return false;
        }

        element.writeTo (out, juce::XmlElement::TextFormat());
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace SafeXml
