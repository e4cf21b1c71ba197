#pragma once

#include <juce_core/juce_core.h>

#include <iosfwd>

namespace qarn
{
// Looks at the stand-alone settings file before JUCE's property file reads it. JUCE's reader
// freezes on some texts, takes quadratic time over many entries, and a file it cannot read is
// silently overwritten with defaults at the next quit. A file this program did not write as it
// writes it is therefore moved aside, so the user keeps it, and the program starts with defaults.
class SettingsFileGuard
{
public:
    enum class Outcome
    {
        absent,     // no file: a first start
        readable,   // left as it is
        movedAside, // now at asideFile()
        notMoved    // unreadable, and it could not be moved: it must not be read or written
    };

    // Where an unreadable file goes ("QARN.settings.unreadable" beside it).
    static juce::File asideFile (const juce::File& settingsFile);

    // True for a regular file of at most 1 MiB that holds the XML property file this program
    // writes, within the bounds every outside document is held to.
    static bool isReadable (const juce::File& settingsFile);

    // Checks the file and moves an unreadable one aside (replacing an older one there), saying so
    // in one line on `messages`.
    static Outcome check (const juce::File& settingsFile, std::ostream& messages);
};
} // namespace qarn
