/*
 * Keeps one fixed table that pairs each embedded file name with its file kind, a drawing function
 * and a palette flag, and builds the generator's public operations on that table. Rendering walks
 * the table, calls each draw function and quantises the palette entries. Encoding turns a rendered
 * image into JPEG or PNG bytes. Writing renders everything, encodes it and compares the bytes with
 * the files already on disk, so files that have not changed are left untouched. The table is built
 * once, on first use, as a function-local static.
 */
#include "tools/artwork/Artwork.h"

#include "tools/artwork/ArtworkFamilies.h"
#include "tools/artwork/ArtworkTools.h"
#include "tools/artwork/PalettePng.h"

#include "engine/SharedStaticData.h"

#include <functional>
#include <map>

namespace qarn::artwork
{
namespace
{
using juce::Colour;

// Every jpeg entry is encoded at this quality, so changing it changes the encoded bytes and makes
// the next run rewrite that file.
constexpr float jpegQuality = 0.92f;

// Lamp colours for lit glass; the fully transparent unlit colour is how drawGlass is told to draw
// the off state.
const Colour brightLamp (0xfff7e6a2);
const Colour jade (0xff37c79b);
const Colour amber (0xffffa82a);
const Colour blueLamp (0xff4aa9ff);
const Colour unlit (0x00000000);

// One table entry. The draw function runs again on every render, so an image is redrawn each time
// it is asked for rather than cached.
struct Recipe
{
    const char* fileName;
    FileKind kind;
    std::function<juce::Image()> draw;
    bool palette = false; // stored with at most 256 colours: the large filmstrips
};

// The static is built once, on the first call, and every function below shares it; this order is
// the order of artworkFileNames, renderAllArtwork and so of the contact sheet.
const std::vector<Recipe>& recipes()
{
    using F = GlassForm;
    using M = GlassMaterial;
    // Captures the drawGlass arguments by value and returns a function with no arguments, so
    // nothing is drawn while the table is being built.
    const auto glass = [] (F form, M material, Colour lamp)
    { return [=] { return drawGlass (form, material, lamp); }; };
    // File names must be unique: renderArtwork returns the first match, and writeAllArtwork would
    // write a repeated name twice, with the later entry left on disk.
    static const std::vector<Recipe> list {
        { "GlassBrightSquareOff.png", FileKind::png, glass (F::square, M::bright, unlit) },
        { "GlassBrightSquareOn.png", FileKind::png, glass (F::square, M::bright, brightLamp) },
        { "GlassBrownSquareOff.png", FileKind::png, glass (F::square, M::brown, unlit) },
        { "GlassBrownSquareOnJade.png", FileKind::png, glass (F::square, M::brown, jade) },
        { "GlassBrownSquareOnAmber.png", FileKind::png, glass (F::square, M::brown, amber) },
        { "GlassBrownSquareOnBlue.png", FileKind::png, glass (F::square, M::brown, blueLamp) },
        { "GlassBrownRoundOff.png", FileKind::png, glass (F::round, M::brown, unlit) },
        { "GlassBrightRoundOn.png", FileKind::png, glass (F::round, M::bright, brightLamp) },
        { "GlassBrownRoundOnJade.png", FileKind::png, glass (F::round, M::brown, jade) },
        { "GlassBrownRoundOnAmber.png", FileKind::png, glass (F::round, M::brown, amber) },
        { "GlassBrownRoundOnBlue.png", FileKind::png, glass (F::round, M::brown, blueLamp) },
        { "GlassBrightPillOff.png", FileKind::png, glass (F::pill, M::bright, unlit) },
        { "GlassBrightPillOn.png", FileKind::png, glass (F::pill, M::bright, brightLamp) },
        { "GlassBrownPillOff.png", FileKind::png, glass (F::pill, M::brown, unlit) },
        { "GlassBrownPillOnJade.png", FileKind::png, glass (F::pill, M::brown, jade) },
        { "GlassBrownPillOnAmber.png", FileKind::png, glass (F::pill, M::brown, amber) },
        { "GlassBrownPillOnBlue.png", FileKind::png, glass (F::pill, M::brown, blueLamp) },
        { "GlassBrightLargeFull.png", FileKind::png, glass (F::large, M::bright, unlit) },
        { "GlassBrownLargeFull.png", FileKind::png, glass (F::large, M::brown, unlit) },
        { "LED0_off.png", FileKind::png, [] { return drawLed (0, 0); } },
        { "LED0_yellow.png", FileKind::png, [] { return drawLed (0, 1); } },
        { "LED0_orange.png", FileKind::png, [] { return drawLed (0, 2); } },
        { "LED0_red.png", FileKind::png, [] { return drawLed (0, 3); } },
        { "LED1_off.png", FileKind::png, [] { return drawLed (1, 0); } },
        { "LED1_yellow.png", FileKind::png, [] { return drawLed (1, 1); } },
        { "LED1_orange.png", FileKind::png, [] { return drawLed (1, 2); } },
        { "LED1_red.png", FileKind::png, [] { return drawLed (1, 3); } },
        { "ButtonReflection.png", FileKind::png, [] { return drawButtonReflection(); } },
        { "BG1.png", FileKind::png, [] { return drawMeterGlass (0); } },
        { "BG2.png", FileKind::png, [] { return drawMeterGlass (1); } },
        { "BG3.png", FileKind::png, [] { return drawMeterGlass (2); } },
        { "BG4.png", FileKind::png, [] { return drawMeterGlass (3); } },
        { "BG1s.png", FileKind::png, [] { return drawMeterGlass (4); } },
        { "BG2s.png", FileKind::png, [] { return drawMeterGlass (5); } },
        { "BG3s.png", FileKind::png, [] { return drawMeterGlass (6); } },
        { "BG4s.png", FileKind::png, [] { return drawMeterGlass (7); } },
        { "VUreflection11.png", FileKind::png, [] { return drawPanel (0, false); } },
        { "VUreflection12.png", FileKind::png, [] { return drawPanel (0, true); } },
        { "VUreflection21.png", FileKind::png, [] { return drawPanel (1, false); } },
        { "VUreflection22.png", FileKind::png, [] { return drawPanel (1, true); } },
        { "VUreflection31.png", FileKind::png, [] { return drawPanel (2, false); } },
        { "VUreflection32.png", FileKind::png, [] { return drawPanel (2, true); } },
        { "VUreflection41.png", FileKind::png, [] { return drawPanel (3, false); } },
        { "VUreflection42.png", FileKind::png, [] { return drawPanel (3, true); } },
        { "Top1.png", FileKind::png, [] { return drawTopStrip (0); } },
        { "Top2.png", FileKind::png, [] { return drawTopStrip (1); } },
        { "Top3.png", FileKind::png, [] { return drawTopStrip (2); } },
        { "Top4.png", FileKind::png, [] { return drawTopStrip (3); } },
        { "BrushedAluSeamless.jpg", FileKind::jpeg, [] { return drawBrushedMetal(); } },
        { "KnobTCcremeDark.png", FileKind::png, [] { return drawKnobFilmstrip (0); }, true },
        { "GripSharpBlack.png", FileKind::png, [] { return drawKnobFilmstrip (1); }, true },
        { "Knob.Inner.2.png", FileKind::png, [] { return drawKnobInnerStrip (1); }, true },
        { "Knob.Inner.3.png", FileKind::png, [] { return drawKnobInnerStrip (2); }, true },
        { "Knob.Inner.4.png", FileKind::png, [] { return drawKnobInnerStrip (3); }, true },
        { "IndicatorCircleCreme.png", FileKind::png, [] { return drawKnobIndicator (0); } },
        { "IndicatorLineGold.png", FileKind::png, [] { return drawKnobIndicator (1); } },
        { "IndicatorLineSilver.png", FileKind::png, [] { return drawKnobIndicator (2); } },
        { "KnobShadow.png", FileKind::png, [] { return drawKnobShadow(); } },
        { "needleShadow.png", FileKind::png, [] { return drawNeedleImage (0); } },
        { "needleShadowSpitz.png", FileKind::png, [] { return drawNeedleImage (1); } },
        { "needleGlow.png", FileKind::png, [] { return drawNeedleImage (2); } },
    };
    return list;
}
} // namespace

// Reads names only, so no image is drawn.
juce::StringArray artworkFileNames()
{
    juce::StringArray names;
    for (const auto& r : recipes())
        names.add (r.fileName);
    return names;
}

// Searches the table linearly for the exact, case-sensitive name, and only the matching entry's
// draw function runs. An unknown name returns a default ArtworkImage with an empty name and a null
// image.
ArtworkImage renderArtwork (const juce::String& fileName)
{
    for (const auto& r : recipes())
        if (fileName == r.fileName)
            return { fileName, r.kind, r.palette ? quantise (r.draw()) : r.draw(), r.palette };
    return {};
}

// Redraws every entry in table order on each call; the result is one ArtworkImage per recipe.
std::vector<ArtworkImage> renderAllArtwork()
{
    std::vector<ArtworkImage> all;
    for (const auto& r : recipes())
        all.push_back ({ r.fileName, r.kind, r.palette ? quantise (r.draw()) : r.draw(), r.palette });
    return all;
}

// A jpeg kind always goes to the JPEG encoder. A palette PNG first tries writePalettePng, and if
// that returns false, JUCE's own PNG writer encodes it, as it does for every non-palette PNG.
juce::MemoryBlock encodeArtwork (const ArtworkImage& art)
{
    juce::MemoryOutputStream out;
    if (art.kind == FileKind::jpeg)
    {
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (jpegQuality);
        jpeg.writeImageToStream (art.image, out);
    }
    else if (! (art.palette && writePalettePng (art.image, out)))
    {
        juce::PNGImageFormat png;
        png.writeImageToStream (art.image, out);
    }
    return out.getMemoryBlock();
}

// JUCE picks the decoder from the data itself, and the result is a null image if no format can
// read it.
juce::Image decodeArtwork (const void* data, size_t size)
{
    return juce::ImageFileFormat::loadFrom (data, size);
}

// Counts only files that were actually replaced. For example, if only the JPEG's bytes differ from
// disk, the result is 1; matching files and failed writes are not counted.
int writeAllArtwork (const juce::File& folder)
{
    folder.createDirectory();
    int written = 0;
    for (const auto& art : renderAllArtwork())
    {
        const auto file = folder.getChildFile (art.fileName);
        const auto bytes = encodeArtwork (art);
        // If the old file cannot be loaded, the && chain stops before comparing, and the file is
        // rewritten.
        juce::MemoryBlock old;
        // Leave unchanged files alone, so the build does not re-embed them.
        if (file.existsAsFile() && file.loadFileAsData (old) && old == bytes)
            continue;
        if (file.replaceWithData (bytes.getData(), bytes.getSize()))
            ++written;
    }
    return written;
}

// Both folders come from compile-time macros, so they point at the source and build trees the tool
// was built with.
juce::File defaultImageFolder()
{
    return juce::File (QARN_ARTWORK_SOURCE_FOLDER);
}

juce::File defaultBuildFolder()
{
    return juce::File (QARN_ARTWORK_BUILD_FOLDER);
}
} // namespace qarn::artwork
