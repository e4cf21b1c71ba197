#include "engine/SafeXml.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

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
// Counts the elements and attributes of a text in the plain form JUCE writes, reading it as
// JUCE's parser does: white space, comments and instructions before the root element, then
// elements whose attributes are quoted values with the standard entities only, and content of
// text, comments, CDATA and elements. On that form the parser takes exactly the path followed
// here; anything else (an unknown entity, which the parser reads up to the next ';' past any
// quote; a '<' in a value; a stray character in a tag) ends the walk as "not plain".
class PlainXmlWalk
{
public:
    enum class Result
    {
        withinBounds,
        outOfBounds,
        notPlain
    };

    static Result walk (const char* text, int elementLimit)
    {
        PlainXmlWalk w { text };
        return w.document (elementLimit);
    }

private:
    explicit PlainXmlWalk (const char* text)
        : p (text)
    {
    }

    static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
               || c == ':' || c == '.';
    }
    bool startsWith (const char* s) const noexcept { return std::strncmp (p, s, std::strlen (s)) == 0; }

    enum class Block
    {
        none,    // the text here does not start with the opener
        skipped, // now past the block's end
        unclosed // the end never comes
    };

    // A block (comment, instruction, CDATA) that starts here: past its end. The parser looks for
    // the end only behind the opener.
    Block skipBlock (const char* opener, const char* end) noexcept
    {
        if (! startsWith (opener))
            return Block::none;
        const auto* found = std::strstr (p + std::strlen (opener), end);
        if (found == nullptr)
            return Block::unclosed;
        p = found + std::strlen (end);
        return Block::skipped;
    }

    // The first of two kinds of block that starts here.
    Block skipEither (const char* opener, const char* end, const char* otherOpener, const char* otherEnd) noexcept
    {
        const auto block = skipBlock (opener, end);
        return block != Block::none ? block : skipBlock (otherOpener, otherEnd);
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
    // &#digits; (up to twelve) and &#xhex; (up to eight).
    bool skipEntity() noexcept
    {
        for (const auto* named : { "&amp;", "&quot;", "&apos;", "&lt;", "&gt;" })
            if (startsWith (named))
            {
                p += std::strlen (named);
                return true;
            }
        if (! startsWith ("&#"))
            return false;
        const bool hex = p[2] == 'x';
        const auto* q = p + (hex ? 3 : 2);
        const auto* digits = q;
        while (hex ? std::isxdigit (static_cast<unsigned char> (*q)) != 0 : (*q >= '0' && *q <= '9'))
            ++q;
        const auto count = q - digits;
        if (*q != ';' || count == 0 || count > (hex ? 8 : 12))
            return false;
        p = q + 1;
        return true;
    }

    bool skipQuotedValue() noexcept
    {
        const auto quote = *p++;
        for (;;)
        {
            const auto c = *p;
            if (c == quote)
            {
                ++p;
                return true;
            }
            if (c == 0 || c == '<')
                return false;
            if (c == '&')
            {
                if (! skipEntity())
                    return false;
            }
            else
            {
                ++p;
            }
        }
    }

    Result document (int elementLimit)
    {
        // Before the root: the header, other instructions, comments.
        for (;;)
        {
            skipSpace();
            const auto block = skipEither ("<?", "?>", "<!--", "-->");
            if (block == Block::unclosed)
                return Result::notPlain;
            if (block == Block::none)
                break;
        }

        int elements = 0, attributes = 0, depth = 0;
        do
        {
            // At a '<' that opens an element.
            if (*p != '<')
                return Result::notPlain;
            ++p;
            if (! skipName())
                return Result::notPlain;
            if (++elements > elementLimit)
                return Result::outOfBounds;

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
                    break;
                }
                if (p == beforeSpace || ! skipName())
                    return Result::notPlain;
                skipSpace();
                if (*p != '=')
                    return Result::notPlain;
                ++p;
                skipSpace();
                if (*p != '"' && *p != '\'')
                    return Result::notPlain;
                if (++attributes > maxAttributes)
                    return Result::outOfBounds;
                if (! skipQuotedValue())
                    return Result::notPlain;
            }

            // Content up to the next element, or closing tags until the root is closed.
            for (; depth > 0;)
            {
                const auto c = *p;
                if (c == 0)
                    return Result::notPlain;
                if (c == '&')
                {
                    if (! skipEntity())
                        return Result::notPlain;
                    continue;
                }
                if (c != '<')
                {
                    ++p;
                    continue;
                }
                const auto block = skipEither ("<!--", "-->", "<![CDATA[", "]]>");
                if (block == Block::unclosed)
                    return Result::notPlain;
                if (block == Block::skipped)
                    continue;
                if (startsWith ("</"))
                {
                    // The parser closes at the next '>', whatever the name.
                    p += 2;
                    if (! skipName())
                        return Result::notPlain;
                    skipSpace();
                    if (*p != '>')
                        return Result::notPlain;
                    ++p;
                    --depth;
                }
                else
                {
                    break; // an element
                }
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

    const char* p;
};

// Any text: quotes are not followed, so every '<' counts as an element and every '=' before
// a quote as an attribute, wherever they stand.
bool isWithinBoundsUnfollowed (const juce::String& text, int elementLimit)
{
    // Counting every opening tag bounds the nesting from above without having to follow
    // quotes or comments the way the parser does.
    int elements = 0, equals = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c == '=')
        {
            // JUCE's parser takes a value only when a quote follows the '=' (white space or a
            // comment may come between). Any other '=' is text, such as in a label "a = b".
            auto next = p;
            next.incrementToEndOfWhitespace();
            const auto n = *next;
            const bool mayStartValue = n == '"' || n == '\'' || n == '<' || n == 0;
            if (mayStartValue && ++equals > maxAttributes)
                return false;
        }
        else if (c == '<')
        {
            const auto next = *p;
            if (next == '/')
                continue;
            if (next == '?')
            {
                // Before the root it is the header (or an instruction JUCE skips); inside an
                // element JUCE's parser never gets past it.
                if (elements > 0)
                    return false;
                continue;
            }
            if (next == '!')
            {
                if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("!DOCTYPE"), 8) == 0)
                    return false;
                if (p.compareUpTo (juce::CharPointer_ASCII ("!--"), 3) == 0
                    || p.compareUpTo (juce::CharPointer_ASCII ("![CDATA["), 8) == 0)
                    continue;
            }
            if (++elements > elementLimit)
                return false;
        }
    }
    return true;
}

} // namespace

bool isWithinBounds (const juce::String& text, int elementLimit)
{
    // The walk reads bytes; on strictly well-formed UTF-8 every byte of markup is the character
    // the parser decodes.
    const auto* bytes = text.toRawUTF8();
    if (! isWellFormedUtf8 (bytes, text.getNumBytesAsUTF8()))
        return isWithinBoundsUnfollowed (text, elementLimit);

    switch (PlainXmlWalk::walk (bytes, elementLimit))
    {
        case PlainXmlWalk::Result::withinBounds: return true;
        case PlainXmlWalk::Result::outOfBounds: return false;
        case PlainXmlWalk::Result::notPlain: break;
    }
    return isWithinBoundsUnfollowed (text, elementLimit);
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

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int elementLimit)
{
    if (! isWithinBounds (text, elementLimit))
        return {};

    // JUCE takes an element whose text simply stops (a truncated chunk or file) as complete.
    if (! text.trimEnd().endsWithChar ('>'))
        return {};

    return juce::XmlDocument (text).getDocumentElement();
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

    text = juce::String::createStringFromData (data.getData(), static_cast<int> (data.getSize()));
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

    // JUCE's decoder reads past the end of a sequence cut short, so check first.
    if (! juce::CharPointer_UTF8::isValidString (text, bytes))
        return {};

    return parse (juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + bytes)));
}

juce::String cleanText (const juce::String& text)
{
    auto isScalarValue = [] (juce::juce_wchar c)
    {
        const auto u = static_cast<juce::uint32> (c);
        return u != 0 && u <= 0x10ffff && (u < 0xd800 || u > 0xdfff);
    };

    bool clean = true;
    for (auto p = text.getCharPointer(); clean && ! p.isEmpty();)
        clean = isScalarValue (p.getAndAdvance());
    if (clean)
        return text;

    juce::String result;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (const auto c = p.getAndAdvance(); isScalarValue (c))
            result += c;
    return result;
}

juce::String readText (const juce::XmlElement& xml, juce::StringRef name, int maxLength)
{
    return cleanText (xml.getStringAttribute (name)).substring (0, maxLength);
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
