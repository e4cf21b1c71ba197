#include "engine/SafeXml.h"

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

bool isWithinBounds (const juce::String& text, int elementLimit)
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

bool isSaneNumberText (const juce::String& text)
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
        return true;

    constexpr juce::uint64 largestNegatedInt = 2147483647;
    if (negative && (integerDigits > 10 || integerValue > largestNegatedInt))
        return false;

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
            return false;
    }
    return true;
}

bool hasNumber (const juce::XmlElement& xml, juce::StringRef name)
{
    return xml.hasAttribute (name) && isSaneNumberText (xml.getStringAttribute (name));
}

int readInt (const juce::XmlElement& xml, juce::StringRef name, int defaultValue)
{
    return hasNumber (xml, name) ? xml.getIntAttribute (name) : defaultValue;
}

double readDouble (const juce::XmlElement& xml, juce::StringRef name, double defaultValue)
{
    return hasNumber (xml, name) ? xml.getDoubleAttribute (name) : defaultValue;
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
