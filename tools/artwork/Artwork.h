#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The generator of every embedded image. Each image is drawn in code with JUCE's software
// renderer, fixed random seeds and only our embedded typefaces, so the same build draws the
// same pixels on every machine and every run.
namespace qarn::artwork
{
enum class FileKind
{
    png,
    jpeg
};

struct ArtworkImage
{
    juce::String fileName; // as stored in resources/images/ (and so the BinaryData name)
    FileKind kind = FileKind::png;
    juce::Image image;    // the drawn pixels before encoding
    bool palette = false; // reduced to 256 colours and stored as a palette PNG
};

// Every file the generator writes, in a fixed order.
juce::StringArray artworkFileNames();

// Draws one image by file name; an invalid image for an unknown name.
ArtworkImage renderArtwork (const juce::String& fileName);

// Draws all of them.
std::vector<ArtworkImage> renderAllArtwork();

// The encoded file contents (PNG, or JPEG at the fixed quality).
juce::MemoryBlock encodeArtwork (const ArtworkImage& art);

// Decodes encoded file contents back to pixels (JUCE's decoders, as the program uses them).
juce::Image decodeArtwork (const void* data, size_t size);

// Writes every image into the folder; returns the number of files written.
int writeAllArtwork (const juce::File& folder);

// A sheet showing every image (filmstrips as a row of sampled frames) over a checkerboard,
// plus a composed panel preview per image skin.
juce::Image makeContactSheet (const std::vector<ArtworkImage>& all);

// Where the generator writes by default: the source tree's resources/images/, and the
// build tree's artwork/ folder for the contact sheet.
juce::File defaultImageFolder();
juce::File defaultBuildFolder();
} // namespace qarn::artwork
