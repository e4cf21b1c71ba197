#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <iosfwd>
#include <system_error>

namespace qarn
{
// Looks at the stand-alone settings file before JUCE's property file reads it. JUCE's reader
// freezes on some texts, takes quadratic time over many entries, and a file it cannot read is
// silently overwritten with defaults at the next quit. A file this program did not write as it
// writes it, or with a value that the program's readers do not take, is therefore moved aside,
// so the user keeps it, and the program starts with defaults. Nothing is ever deleted.
class SettingsFileGuard
{
public:
    enum class Outcome
    {
        absent,     // no file: a first start, or another copy has just moved it aside
        readable,   // left as it is
        movedAside, // now at asideFile()
        notMoved    // unreadable, and it could not be moved: it must not be read or written
    };

    // The names an unreadable file may go to, beside it: generation 1 is
    // "QARN.settings.unreadable", generation n > 1 "QARN.settings.unreadable-n".
    static juce::File asideFile (const juce::File& settingsFile, int generation = 1);
    static constexpr int maxGenerations = 1000;

    // True for a regular file of at most 1 MiB that holds the XML property file this program
    // writes, within the bounds every outside document is held to, each of whose values the
    // program's readers take (SettingsValues); and the file JUCE's property file writes back from
    // it, whatever the program writes under its own keys, is one this takes too.
    static bool isReadable (const juce::File& settingsFile);

    // True when the value, stored under one of the program's own keys (the meter's state, the
    // audio setup, the window and input-mute keys), is taken by that key's reader as it stands
    // and as JUCE's property file writes it back, and written back fits the room isReadable keeps
    // for that key. False for any other key. The program stores nothing that this refuses.
    static bool fitsRoomKeptFor (const juce::String& ownKey, const juce::String& value);

    // Moves `from` to `to` unless something is at `to`: false with the error (EEXIST when
    // something is there).
    using Rename = std::function<bool (const juce::File& from, const juce::File& to, std::error_code& error)>;
    static bool renameWithoutReplacing (const juce::File& from, const juce::File& to, std::error_code& error);

    // Checks the file and moves an unreadable one aside with `rename`, to the first free name
    // of asideFile(); what is already there is kept. Says so in one line on `messages`.
    static Outcome check (const juce::File& settingsFile, std::ostream& messages,
                          const Rename& rename = renameWithoutReplacing);
};
} // namespace qarn
