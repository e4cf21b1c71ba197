#include "FuzzSupport.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

// Runs every file of the given folders (or the given files) through one fuzz target, as libFuzzer
// would run them; any failed check aborts with the file's name printed first. This is how the
// regression corpus runs in the ordinary test suite, and it needs no libFuzzer.
//   qarn_fuzz_replay TARGET PATH...     TARGET: stateChunk, presetText, audioBlock, settingsFile or
//                                       documentText
int main (int argc, char** argv)
{
    struct Target
    {
        const char* name;
        void (*run) (const uint8_t*, size_t);
    };
    const Target targets[] = { { "stateChunk", qarn::fuzz::stateChunk },
                               { "presetText", qarn::fuzz::presetText },
                               { "audioBlock", qarn::fuzz::audioBlock },
                               { "settingsFile", qarn::fuzz::settingsFile },
                               { "documentText", qarn::fuzz::documentText } };

    const Target* target = nullptr;
    for (const auto& t : targets)
        if (argc > 1 && std::strcmp (argv[1], t.name) == 0)
            target = &t;
    if (target == nullptr || argc < 3)
    {
        std::fprintf (stderr, "usage: %s stateChunk|presetText|audioBlock|settingsFile|documentText PATH...\n",
                      argv[0]);
        return 2;
    }

    qarn::fuzz::setUp();

    std::vector<juce::File> files;
    for (int i = 2; i < argc; ++i)
    {
        const juce::File path (juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]));
        if (path.isDirectory())
            for (const auto& f : path.findChildFiles (juce::File::findFiles, true, "*"))
                files.push_back (f);
        else if (path.existsAsFile())
            files.push_back (path);
        else
        {
            std::fprintf (stderr, "no such file or folder: %s\n", argv[i]);
            return 2;
        }
    }
    std::sort (files.begin(), files.end());

    for (const auto& file : files)
    {
        juce::MemoryBlock data;
        if (! file.loadFileAsData (data))
        {
            std::fprintf (stderr, "cannot read %s\n", file.getFullPathName().toRawUTF8());
            return 2;
        }
        std::fprintf (stderr, "%s\n", file.getFullPathName().toRawUTF8());
        target->run (static_cast<const uint8_t*> (data.getData()), data.getSize());
    }
    std::printf ("%s: %d inputs replayed, none failed\n", target->name, static_cast<int> (files.size()));
    return files.empty() ? 1 : 0;
}
