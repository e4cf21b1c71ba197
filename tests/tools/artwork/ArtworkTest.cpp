/*
 * Checks the artwork generator against what the program embeds and what its widgets expect. Every
 * image is rendered once and shared by all tests. Each fresh image is compared with the committed
 * resource of the same file name after going through the same encoder and decoder. Other tests
 * check each image's pixel size and alpha roles, that knob strip frames point at the vector knobs'
 * angles, that the metal texture tiles without a seam, and that the contact sheet written to the
 * build folder shows the plain images pixel for pixel.
 */
#include "tools/artwork/Artwork.h"
#include "tools/artwork/ArtworkFamilies.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>

namespace
{
using qarn::artwork::ArtworkImage;

// Rendering everything takes seconds: do it once for all tests here.
const std::vector<ArtworkImage>& allArtwork()
{
    // A function-local static is built on the first call only, and C++ makes that first
    // initialisation thread-safe; every later call and every test get the same vector by const
    // reference.
    static const auto all = qarn::artwork::renderAllArtwork();
    return all;
}

// Turns a file name into the resource name looked up in BinaryData by replacing every character
// that is not a letter or digit with an underscore, for example "Knob.Inner.2.png" becomes
// "Knob_Inner_2_png".
juce::String resourceName (const juce::String& fileName)
{
    juce::String name;
    for (auto c : fileName)
        name << (juce::CharacterFunctions::isLetterOrDigit (c) ? juce::String::charToString (c) : juce::String ("_"));
    return name;
}

// Yields an invalid, empty image when no resource has that name, which the regeneration test
// reports as not embedded.
juce::Image committedImage (const juce::String& fileName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName (fileName).toRawUTF8(), size);
    if (data == nullptr)
        return {};
    return qarn::artwork::decodeArtwork (data, static_cast<size_t> (size));
}

// Largest absolute channel difference and the pixel where it first occurs, the mean absolute
// difference over all channel values, and the share of channel values that differ at all.
struct Difference
{
    int largest = 0;
    double mean = 0.0;
    double changedShare = 0.0; // of all channel values
    juce::Point<int> where;
};

// Walks the bounds of a and reads b at the same places, so b must be at least as large; the caller
// asserts equal bounds first. Example: two 2x2 images that differ only by 3 in one red value give
// sum 3, mean 3/16 = 0.1875, changedShare 1/16 and largest 3.
Difference compare (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    double sum = 0.0;
    for (int y = 0; y < da.height; ++y)
        for (int x = 0; x < da.width; ++x)
        {
            const auto pa = da.getPixelColour (x, y), pb = db.getPixelColour (x, y);
            const int diffs[] = { pa.getAlpha() - pb.getAlpha(), pa.getRed() - pb.getRed(),
                                  pa.getGreen() - pb.getGreen(), pa.getBlue() - pb.getBlue() };
            for (auto v : diffs)
            {
                sum += std::abs (v);
                d.changedShare += v != 0 ? 1.0 : 0.0;
                // Strictly greater, so where keeps the first pixel in row order to reach the
                // largest difference.
                if (std::abs (v) > d.largest)
                {
                    d.largest = std::abs (v);
                    d.where = { x, y };
                }
            }
        }
    d.mean = sum / (4.0 * da.width * da.height);
    d.changedShare /= 4.0 * da.width * da.height;
    return d;
}

// Scans every pixel for its alpha, returning the highest and writing the lowest through minAlpha
// when given. An empty image yields 0 and 255.
int maxAlpha (const juce::Image& image, int* minAlpha = nullptr)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    int hi = 0, lo = 255;
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const int a = data.getPixelColour (x, y).getAlpha();
            hi = std::max (hi, a);
            lo = std::min (lo, a);
        }
    if (minAlpha != nullptr)
        *minAlpha = lo;
    return hi;
}
} // namespace

TEST (Artwork, RegeneratingReproducesTheCommittedFiles)
{
    for (const auto& art : allArtwork())
    {
        SCOPED_TRACE (art.fileName.toStdString());
        const auto committed = committedImage (art.fileName);
        ASSERT_TRUE (committed.isValid()) << "not embedded; run qarn_artwork and commit resources/images";

        // Compare what the program would decode: the fresh image through the same encoder and decoder.
        const auto bytes = qarn::artwork::encodeArtwork (art);
        // Decoding the freshly encoded bytes puts the fresh image through the same lossy path as
        // the committed file, so only differences in the drawing itself remain.
        const auto fresh = qarn::artwork::decodeArtwork (bytes.getData(), bytes.getSize());
        ASSERT_EQ (fresh.getBounds(), committed.getBounds());
        const auto d = compare (fresh, committed);
        // Identical on the machine that drew them; elsewhere a different maths library may still
        // round a handful of values the other way, never more.
        const auto hint = "; run qarn_artwork, re-run cmake and rebuild";
        // PNGs may differ by at most 2 in any channel and in under 0.1 % of channel values; JPEGs
        // by at most 3 with a mean below 0.5.
        if (art.kind == qarn::artwork::FileKind::png)
            EXPECT_TRUE (d.largest <= 2 && d.changedShare < 0.001)
                << "largest difference " << d.largest << " at " << d.where.toString() << ", " << d.changedShare * 100.0
                << " % of values differ" << hint;
        else // a different JPEG library may also round its transforms differently
            EXPECT_TRUE (d.largest <= 3 && d.mean < 0.5) << d.largest << " " << d.mean << hint;
    }
}

TEST (Artwork, EveryImageHasItsStoredSizeAndRole)
{
    // Every stored image at its pixel size; layout code elsewhere places them by these sizes.
    const std::map<juce::String, std::pair<int, int>> sizes {
        { "GlassBrightSquareOff.png", { 110, 110 } },
        { "GlassBrightSquareOn.png", { 110, 110 } },
        { "GlassBrownSquareOff.png", { 110, 110 } },
        { "GlassBrownSquareOnJade.png", { 110, 110 } },
        { "GlassBrownSquareOnAmber.png", { 110, 110 } },
        { "GlassBrownSquareOnBlue.png", { 110, 110 } },
        { "GlassBrownRoundOff.png", { 40, 40 } },
        { "GlassBrightRoundOn.png", { 40, 40 } },
        { "GlassBrownRoundOnJade.png", { 40, 40 } },
        { "GlassBrownRoundOnAmber.png", { 40, 40 } },
        { "GlassBrownRoundOnBlue.png", { 40, 40 } },
        { "GlassBrightPillOff.png", { 110, 62 } },
        { "GlassBrightPillOn.png", { 110, 62 } },
        { "GlassBrownPillOff.png", { 110, 62 } },
        { "GlassBrownPillOnJade.png", { 110, 62 } },
        { "GlassBrownPillOnAmber.png", { 110, 62 } },
        { "GlassBrownPillOnBlue.png", { 110, 62 } },
        { "GlassBrightLargeFull.png", { 300, 56 } },
        { "GlassBrownLargeFull.png", { 300, 56 } },
        { "LED0_off.png", { 75, 75 } },
        { "LED0_yellow.png", { 75, 75 } },
        { "LED0_orange.png", { 75, 75 } },
        { "LED0_red.png", { 75, 75 } },
        { "LED1_off.png", { 75, 75 } },
        { "LED1_yellow.png", { 75, 75 } },
        { "LED1_orange.png", { 75, 75 } },
        { "LED1_red.png", { 75, 75 } },
        { "ButtonReflection.png", { 50, 50 } },
        { "BG1.png", { 450, 222 } },
        { "BG2.png", { 450, 222 } },
        { "BG3.png", { 450, 222 } },
        { "BG4.png", { 450, 222 } },
        { "BG1s.png", { 450, 222 } },
        { "BG2s.png", { 450, 222 } },
        { "BG3s.png", { 450, 222 } },
        { "BG4s.png", { 450, 222 } },
        { "VUreflection11.png", { 477, 619 } },
        { "VUreflection21.png", { 477, 619 } },
        { "VUreflection31.png", { 477, 619 } },
        { "VUreflection41.png", { 477, 619 } },
        { "VUreflection12.png", { 918, 653 } },
        { "VUreflection22.png", { 918, 652 } },
        { "VUreflection32.png", { 918, 652 } },
        { "VUreflection42.png", { 918, 652 } },
        { "Top1.png", { 918, 12 } },
        { "Top2.png", { 918, 12 } },
        { "Top3.png", { 918, 11 } },
        { "Top4.png", { 918, 11 } },
        { "KnobTCcremeDark.png", { 125, 18000 } },
        { "GripSharpBlack.png", { 125, 18000 } },
        { "Knob.Inner.2.png", { 125, 18000 } },
        { "Knob.Inner.3.png", { 125, 18000 } },
        { "Knob.Inner.4.png", { 125, 18000 } },
        { "IndicatorCircleCreme.png", { 125, 125 } },
        { "IndicatorLineGold.png", { 125, 125 } },
        { "IndicatorLineSilver.png", { 125, 125 } },
        { "KnobShadow.png", { 220, 220 } },
        { "needleGlow.png", { 32, 320 } },
        { "needleShadow.png", { 32, 320 } },
        { "needleShadowSpitz.png", { 32, 320 } },
        { "BrushedAluSeamless.jpg", { 600, 600 } },
    };
    // Every listed name must be drawn, and below every drawn image must be listed, so the map and
    // the rendered set hold the same names.
    juce::StringArray drawn;
    for (const auto& art : allArtwork())
        drawn.add (art.fileName);
    for (const auto& [name, size] : sizes)
        EXPECT_TRUE (drawn.contains (name)) << name;
    for (const auto& art : allArtwork())
    {
        SCOPED_TRACE (art.fileName.toStdString());
        const auto& img = art.image;
        const auto expected = sizes.find (art.fileName);
        ASSERT_NE (expected, sizes.end());
        EXPECT_EQ (img.getBounds(), juce::Rectangle<int> (expected->second.first, expected->second.second));

        int lowest = 0;
        const auto highest = maxAlpha (img, &lowest);
        // Background glass must stay slightly see-through everywhere, so its highest alpha stays
        // below 255.
        if (art.fileName.startsWith ("BG"))
        {
            EXPECT_LT (highest, 255) << "meter glass must never hide the needle completely";
        }
        if (art.fileName == "ButtonReflection.png")
        {
            EXPECT_LE (highest, 111);
        }
        // Top strips and the JPEG texture must be fully opaque, so even their lowest alpha is 255.
        if (art.fileName.startsWith ("Top") || art.fileName.endsWith (".jpg"))
        {
            EXPECT_EQ (lowest, 255);
        }
        if (art.fileName.startsWith ("VUreflection"))
        {
            // Opaque plate around a clear window where the meter sits.
            const auto sx = img.getWidth() / (art.fileName.endsWith ("2.png") ? 1312.0 : 682.0);
            const auto sy = img.getHeight() / (art.fileName.endsWith ("2.png") ? 933.0 : 886.0);
            const auto alphaAt = [&] (double x, double y)
            { return img.getPixelAt (juce::roundToInt (x * sx), juce::roundToInt (y * sy)).getAlpha(); };
            EXPECT_EQ (alphaAt (341, 560), 255);
            EXPECT_EQ (alphaAt (40, 100), 255);
            EXPECT_LT (alphaAt (341, 300), 40);
            EXPECT_LT (alphaAt (60, 137), 120);
            if (art.fileName.endsWith ("2.png"))
            {
                EXPECT_EQ (alphaAt (656, 300), 255) << "bar between the two windows";
                EXPECT_LT (alphaAt (960, 300), 40);
            }
        }
    }
}

TEST (Artwork, RolesThatTheWidgetsRelyOn)
{
    // Looks an image up by file name in the shared render; a name that is not found gives an empty
    // image.
    const auto image = [] (const char* name)
    {
        for (const auto& art : allArtwork())
            if (art.fileName == name)
                return art.image;
        return juce::Image();
    };
    // Average alpha from 0 to 1 over all pixels.
    const auto meanAlpha = [] (const juce::Image& img)
    {
        double sum = 0.0;
        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = 0; x < img.getWidth(); ++x)
                sum += img.getPixelAt (x, y).getFloatAlpha();
        return sum / (img.getWidth() * img.getHeight());
    };

    // The light glass is more transparent than the dark, and lit glass is denser than unlit.
    EXPECT_LT (meanAlpha (image ("GlassBrightSquareOff.png")), meanAlpha (image ("GlassBrownSquareOff.png")) - 0.1);
    EXPECT_LT (meanAlpha (image ("GlassBrightPillOff.png")), meanAlpha (image ("GlassBrightPillOn.png")));

    // The vector skins' unlit lamp is almost invisible; the lit lamps are not.
    EXPECT_LT (maxAlpha (image ("LED1_off.png")), 64);
    EXPECT_EQ (maxAlpha (image ("LED1_red.png")), 255);

    // The brushed metal tiles without a seam: across the wrap-around edge the texture changes no
    // more than between any two neighbouring columns or rows.
    {
        const auto metal = image ("BrushedAluSeamless.jpg");
        const auto size = metal.getWidth();
        // Mean absolute brightness difference between two columns (alongX) or two rows, taken over
        // size pixels. It uses the width as the length both ways, so it relies on the texture
        // being square, which the size test checks at 600x600.
        const auto step = [&metal, size] (bool alongX, int a, int b)
        {
            double sum = 0.0;
            for (int i = 0; i < size; ++i)
                sum += std::abs ((alongX ? metal.getPixelAt (a, i) : metal.getPixelAt (i, a)).getBrightness()
                                 - (alongX ? metal.getPixelAt (b, i) : metal.getPixelAt (i, b)).getBrightness());
            return sum / size;
        };
        for (bool alongX : { true, false })
        {
            double inside = 0.0;
            for (int i = 0; i < size - 1; ++i)
                inside += step (alongX, i, i + 1);
            inside /= size - 1;
            // The wrap-around pair, the last column or row against the first, must differ by less
            // than 1.5 times the average step between neighbouring ones.
            EXPECT_LT (step (alongX, size - 1, 0), inside * 1.5) << (alongX ? "columns" : "rows");
        }
    }

    // Needle images run from the pivot (row 0) to the tip (last row), centred across the width.
    for (const auto* name : { "needleShadow.png", "needleShadowSpitz.png", "needleGlow.png" })
    {
        const auto needle = image (name);
        const auto rowAlpha = [&needle] (int y)
        {
            int hi = 0;
            for (int x = 0; x < needle.getWidth(); ++x)
                hi = std::max (hi, static_cast<int> (needle.getPixelAt (x, y).getAlpha()));
            return hi;
        };
        // Row 12 lies near the pivot and row 305 near the tip; both must be visibly drawn. The
        // outermost columns 0 and 31 at mid length must be fully transparent, which keeps the
        // needle away from the edges.
        EXPECT_GT (rowAlpha (12), 40) << name;
        EXPECT_GT (rowAlpha (305), 20) << name;
        EXPECT_EQ (needle.getPixelAt (0, 160).getAlpha() + needle.getPixelAt (31, 160).getAlpha(), 0) << name;
    }
}

TEST (Artwork, KnobFramesTurnThroughTheVectorKnobsSweep)
{
    // The pointer of each rotating cap strip must point where the vector knobs point for the
    // same value: frame i at (i / 143) * 4.28 - 2.14 radians clockwise from twelve o'clock.
    for (const auto* name : { "Knob.Inner.2.png", "Knob.Inner.3.png", "Knob.Inner.4.png" })
    {
        SCOPED_TRACE (name);
        const auto strip = qarn::artwork::renderArtwork (name).image;
        for (int frame : { 0, 36, 72, 100, 143 })
        {
            // Each frame is a 125x125 square stacked vertically, so frame i occupies rows i*125 to
            // i*125+124. The alpha-weighted centroid is taken relative to the frame centre at
            // 62.5.
            double sx = 0, sy = 0, weight = 0;
            for (int y = 0; y < 125; ++y)
                for (int x = 0; x < 125; ++x)
                {
                    const auto a = strip.getPixelAt (x, frame * 125 + y).getFloatAlpha();
                    sx += a * (x + 0.5 - 62.5);
                    sy += a * (y + 0.5 - 62.5);
                    weight += a;
                }
            // Requires enough drawn alpha for the centroid to mean something before an angle is
            // taken from it.
            ASSERT_GT (weight, 10.0);
            // Rows grow downward, so the negated y makes the angle run clockwise from twelve
            // o'clock. A centroid straight right of centre (sx > 0, sy = 0) gives pi/2; for frame
            // 143 the expected angle is 2.14.
            const auto angle = std::atan2 (sx / weight, -sy / weight);
            EXPECT_NEAR (angle, qarn::artwork::knobAngleForFrame (frame), 0.05) << frame;
        }
    }
}

namespace
{
// Where the opaque pixels of `image` appear unchanged in `sheet`, if it has any and anywhere.
struct Found
{
    // anyOpaque false means the image has no fully opaque pixel to look for; otherwise at holds
    // the sheet origin where all of them match, or nothing.
    bool anyOpaque = false;
    std::optional<juce::Point<int>> at;
};

// Keeps the first opaque pixel in row order at the front as an anchor and shuffles the rest with a
// fixed seed, so runs repeat. The scan covers each sheet place where the anchor could sit with the
// whole image inside the sheet, and it checks every opaque pixel only where the anchor's ARGB word
// matches. It returns the first full match in row order.
Found findOpaquePixels (const juce::Image& sheet, const juce::Image& image)
{
    // Both as ARGB (the sheet is converted once by the caller), so that an opaque pixel is the
    // same 32-bit word in each.
    jassert (sheet.getFormat() == juce::Image::ARGB);
    const auto imageArgb = image.convertedToFormat (juce::Image::ARGB);
    const juce::Image::BitmapData s (sheet, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData m (imageArgb, juce::Image::BitmapData::readOnly);
    // The reinterpret cast relies on both bitmaps being ARGB, which the jassert and the conversion
    // above ensure.
    const auto pixel = [] (const juce::Image::BitmapData& d, int x, int y)
    { return reinterpret_cast<const juce::PixelARGB*> (d.getPixelPointer (x, y)); };

    std::vector<std::pair<juce::Point<int>, juce::uint32>> opaque;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (const auto* p = pixel (m, x, y); p->getAlpha() == 255)
                opaque.push_back ({ { x, y }, p->getNativeARGB() });
    if (opaque.empty())
        return {};
    // In a scattered order, so that a wrong place is given up after a few pixels even where the
    // image and the sheet share a plain area.
    std::shuffle (opaque.begin() + 1, opaque.end(), std::mt19937 (1));

    const auto first = opaque.front();
    // Origins run from 0 to s.height - m.height and 0 to s.width - m.width. When the image is
    // larger than the sheet the loops never run, and the result is found-opaque with no place.
    for (int y = first.first.y; y <= s.height - m.height + first.first.y; ++y)
        for (int x = first.first.x; x <= s.width - m.width + first.first.x; ++x)
        {
            if (pixel (s, x, y)->getNativeARGB() != first.second)
                continue;
            const auto origin = juce::Point<int> (x, y) - first.first;
            const auto all = std::all_of (opaque.begin(), opaque.end(),
                                          [&] (const auto& px)
                                          {
                                              const auto at = origin + px.first;
                                              return pixel (s, at.x, at.y)->getNativeARGB() == px.second;
                                          });
            if (all)
                return { true, origin };
        }
    return { true, std::nullopt };
}
} // namespace

TEST (Artwork, ContactSheetIsWrittenToTheBuildFolderAndShowsTheImages)
{
    const auto folder = qarn::artwork::defaultBuildFolder();
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("contact-sheet.png");
    // A juce::FileOutputStream on an existing file writes after its current end, so the old sheet
    // is removed first to leave only this PNG in the file.
    file.deleteFile();
    const auto sheet = qarn::artwork::makeContactSheet (allArtwork());
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }

    // What was written is the sheet itself ...
    const auto written = juce::ImageFileFormat::loadFrom (file);
    ASSERT_EQ (written.getBounds(), sheet.getBounds());
    // Samples every seventh row and third column rather than every pixel, checking that the PNG
    // round trip keeps the ARGB values exactly.
    for (int y = 0; y < sheet.getHeight(); y += 7)
        for (int x = 0; x < sheet.getWidth(); x += 3)
            ASSERT_EQ (written.getPixelAt (x, y).getARGB(), sheet.getPixelAt (x, y).getARGB()) << x << ", " << y;

    // ... and it shows every plain image at its own size, pixel for pixel where the image is opaque.
    const auto writtenArgb = written.convertedToFormat (juce::Image::ARGB);
    int shown = 0;
    for (const auto& art : allArtwork())
    {
        const auto& image = art.image;
        // Knob strips (18000 high) and the VU reflections are skipped, as are images 75 px or
        // smaller in either side. Images with no opaque pixel are also skipped, yet at least five
        // images must be found on the sheet.
        const auto composed = image.getHeight() == 18000 || art.fileName.startsWith ("VUreflection");
        if (composed || image.getWidth() <= 75 || image.getHeight() <= 75)
            continue;
        SCOPED_TRACE (art.fileName.toStdString());
        const auto found = findOpaquePixels (writtenArgb, image);
        if (! found.anyOpaque)
            continue;
        EXPECT_TRUE (found.at.has_value()) << "not on the sheet";
        ++shown;
    }
    EXPECT_GE (shown, 5);
}
