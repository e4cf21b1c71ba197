#include "engine/PresetScreen.h"

#include "engine/HostParameters.h"
#include "engine/SafeXml.h"
#include "engine/SettingsTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace
{
// Follows JUCE's XmlDocument far enough to see every name it would intern, and refuses whatever
// it does not follow exactly. Works on the UTF-8 bytes: the structure is ASCII, and any byte of
// a multi-byte character is taken as part of a name, so such a name is never a known one.
class Scanner
{
public:
    explicit Scanner (const char* text)
        : p (text)
    {
    }

    bool atEnd() const noexcept { return *p == 0; }
    bool startsWith (const char* s) const noexcept { return std::strncmp (p, s, std::strlen (s)) == 0; }
    void skip (size_t n) noexcept { p += n; }

    static bool isSpace (char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }
    static bool isNameByte (char c) noexcept
    {
        const auto u = static_cast<unsigned char> (c);
        return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
               || u == '-' || u == ':' || u == '.';
    }

    // White space and comments, as the parser skips them between the parts of a tag. False
    // for an unclosed comment or an instruction, which the outer checks refuse inside an element.
    bool skipSpaceAndComments() noexcept
    {
        for (;;)
        {
            while (isSpace (*p))
                ++p;
            if (startsWith ("<!--"))
            {
                if (! skipPast ("-->", 4))
                    return false;
                continue;
            }
            return ! startsWith ("<?");
        }
    }

    // Skips `offset` bytes and then past the next `end`; false when it never comes.
    bool skipPast (const char* end, size_t offset) noexcept
    {
        const auto* found = std::strstr (p + offset, end);
        if (found == nullptr)
            return false;
        p = found + std::strlen (end);
        return true;
    }

    std::string_view readName() noexcept
    {
        const auto* start = p;
        while (isNameByte (*p))
            ++p;
        return { start, static_cast<size_t> (p - start) };
    }

    // A quoted value in which every '&' starts a standard entity: the parser reads any other
    // one up to the next ';', past the closing quote if need be.
    bool skipQuotedValue() noexcept
    {
        const auto quote = *p++;
        for (;; ++p)
        {
            if (*p == 0)
                return false;
            if (*p == quote)
            {
                ++p;
                return true;
            }
            if (*p == '&' && ! skipEntity())
                return false;
        }
    }

private:
    // At an '&': moves to the entity's ';'.
    bool skipEntity() noexcept
    {
        for (const auto* name : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
            if (startsWith (name))
            {
                p += std::strlen (name) - 1;
                return true;
            }
        if (p[1] != '#')
            return false;

        const bool hex = p[2] == 'x';
        const auto* digits = p + (hex ? 3 : 2);
        auto* q = digits;
        while (hex ? std::isxdigit (static_cast<unsigned char> (*q)) != 0 : (*q >= '0' && *q <= '9'))
            ++q;
        const auto count = q - digits;
        if (*q != ';' || count == 0 || count > (hex ? 8 : 12))
            return false;
        p = q;
        return true;
    }

    const char* p;
};
} // namespace

bool PresetScreen::isKnownName (const char* name, size_t length)
{
    static const auto known = []
    {
        std::vector<std::string_view> names { "presetname", "GUIsize",        "InstanceLabel",       "Skin",
                                              "MeterType",  "DisplayDuo",     "DisplaySolo",         "lastpresetnumber",
                                              "RMSplus3",   "presetcategory", HostParameters::linkId };
        for (const auto* id : HostParameters::trimIds)
            names.emplace_back (id);
        for (const auto& row : settingsTable)
            names.emplace_back (row.id);
        std::sort (names.begin(), names.end());
        return names;
    }();
    return std::binary_search (known.begin(), known.end(), std::string_view (name, length));
}

bool PresetScreen::admits (const juce::String& text)
{
    // The scanner reads bytes: an overlong form would be markup to the parser but not to it.
    if (! SafeXml::isWellFormedUtf8 (text))
        return false;
    Scanner in (text.toRawUTF8());

    // Before the element: white space, comments, the header and other instructions.
    for (;;)
    {
        if (! in.skipSpaceAndComments())
        {
            if (! in.startsWith ("<?") || ! in.skipPast ("?>", 2))
                return false;
            continue;
        }
        break;
    }
    if (! in.startsWith ("<"))
        return false;
    in.skip (1);

    const auto tag = in.readName();
    if (tag != "OrvandellQARN")
        return false;

    // Checked as a whole once the element is read, so a refused preset spends no budget.
    std::vector<std::string_view> newNames;
    int attributes = 0;
    for (;;)
    {
        if (! in.skipSpaceAndComments())
            return false;
        if (in.startsWith ("/>"))
            break;
        if (in.startsWith (">"))
        {
            // Nothing inside but white space and comments, then the closing tag.
            in.skip (1);
            if (! in.skipSpaceAndComments() || ! in.startsWith ("</"))
                return false;
            break;
        }

        const auto name = in.readName();
        if (name.empty() || ++attributes > PresetFolderBounds::maxAttributes)
            return false;
        if (! in.skipSpaceAndComments() || ! in.startsWith ("="))
            return false;
        in.skip (1);
        if (! in.skipSpaceAndComments() || ! (in.startsWith ("\"") || in.startsWith ("'")))
            return false;
        if (! in.skipQuotedValue())
            return false;

        if (! isKnownName (name.data(), name.size())
            && std::find (unknownNames.begin(), unknownNames.end(), name) == unknownNames.end()
            && std::find (newNames.begin(), newNames.end(), name) == newNames.end())
        {
            newNames.push_back (name);
            if (unknownNames.size() + newNames.size() > static_cast<size_t> (PresetFolderBounds::maxUnknownNames))
                return false;
        }
    }

    for (const auto& name : newNames)
        unknownNames.emplace_back (name);
    return true;
}
