#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// The user preset folder is read whole every time the preset list is built, at every start. JUCE's
// parser interns every tag and attribute name it meets in one global pool, sorted, with a linear
// insert: a folder of presets that each bring a thousand names of their own took minutes to
// start. What is read of the folder is therefore bounded as a whole, and each preset text is
// screened before the parser sees it: it must be one element tagged "OrvandellQARN" with
// nothing inside it, carrying the attributes a preset can hold. Attributes the readers do not
// know are ignored by them, so a few are let through (a preset of a newer version), within one
// budget for the whole folder.
namespace PresetFolderBounds
{
constexpr int maxEntries = 250000;                // directory entries looked at (a quarter second)
constexpr int maxPresets = 512;                   // preset files read, in menu order
constexpr juce::int64 maxPresetBytes = 16 * 1024; // a preset is about 1 kB, 6 kB with the longest texts
constexpr juce::int64 maxTotalBytes = 4 << 20;    // read in one scan: maxPresets of the largest presets
constexpr int maxAttributes = 64;                 // in one preset, known or not
constexpr int maxUnknownNames = 16;               // distinct unknown names in the whole folder
} // namespace PresetFolderBounds

// Screens the preset texts of one scan of the folder.
class PresetScreen
{
public:
    // True when the text holds only what a preset can hold: an optional header and comments,
    // then one element tagged "OrvandellQARN", empty but for white space and comments, with at
    // most maxAttributes attributes whose values use only the standard entities; any name it
    // carries that no reader knows must fit this scan's budget of unknown names (a name already
    // let through costs nothing). What follows the element is left to the parser.
    bool admits (const juce::String& text);

    // The attribute names the readers of a preset know.
    static bool isKnownName (const char* name, size_t length);

private:
    std::vector<std::string> unknownNames;
};
