// Regenerates the embedded artwork.
//   qarn_artwork [--out <folder>] [--sheet <folder>]
// Without --out it rewrites resources/images/ of the source tree; the contact sheet and the
// skin previews go to the build tree's artwork/ folder unless --sheet names another.
#include "tools/artwork/Artwork.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    auto folderAfter = [&args] (const juce::String& flag, const juce::File& fallback)
    {
        const auto i = args.indexOf (flag);
        return i >= 0 && i + 1 < args.size() ? juce::File::getCurrentWorkingDirectory().getChildFile (args[i + 1])
                                             : fallback;
    };
    const auto out = folderAfter ("--out", qarn::artwork::defaultImageFolder());
    const auto sheetFolder = folderAfter ("--sheet", qarn::artwork::defaultBuildFolder());

    const auto written = qarn::artwork::writeAllArtwork (out);
    std::cout << "wrote " << written << " changed image files to " << out.getFullPathName() << "\n";
    if (written > 0)
        std::cout << "rebuild to embed them (re-run cmake first if files were added or removed)\n";

    sheetFolder.createDirectory();
    const auto sheetFile = sheetFolder.getChildFile ("contact-sheet.png");
    sheetFile.deleteFile();
    juce::FileOutputStream stream (sheetFile);
    juce::PNGImageFormat().writeImageToStream (qarn::artwork::makeContactSheet (qarn::artwork::renderAllArtwork()),
                                               stream);
    std::cout << "contact sheet: " << sheetFile.getFullPathName() << "\n";
    return stream.getStatus().wasOk() ? 0 : 1;
}
