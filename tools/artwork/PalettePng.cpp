/*
 * Reduces an image to at most 256 RGBA colours and writes it as an 8-bit indexed PNG through
 * libpng. pixelsOf turns an image into a row-major list of unpremultiplied RGBA values, and both
 * public functions walk that list in the same order when they write pixels back out. quantise
 * keeps the image exact when it already has 256 colours or fewer. Otherwise it builds 255 colours
 * by median cut, adds full transparency, and maps each distinct colour to its nearest entry.
 * writePalettePng returns false for images with more than 256 distinct colours; quantise's output
 * never has more, since every pixel takes one palette entry.
 */
#include "tools/artwork/PalettePng.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace qarn::artwork
{
namespace
{
using Rgba = std::array<uint8_t, 4>;

std::vector<Rgba> pixelsOf (const juce::Image& image)
{
    std::vector<Rgba> pixels;
    pixels.reserve (static_cast<size_t> (image.getWidth() * image.getHeight()));
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const auto c = data.getPixelColour (x, y);
            // Every fully transparent pixel becomes (0, 0, 0, 0), so invisible pixels that hold
            // different colour values count as one colour.
            if (c.getAlpha() == 0)
                pixels.push_back ({ 0, 0, 0, 0 });
            else
                pixels.push_back ({ c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha() });
        }
    return pixels;
}

// A distinct colour and the number of pixels that have it.
struct Entry
{
    Rgba colour;
    uint32_t count;
};

// Splits the box of colours with the widest spread (weighted by alpha) at its weighted median.
std::vector<Rgba> medianCut (std::vector<Entry> colours, size_t maxColours)
{
    // Boxes are half-open index ranges into colours, starting with one box over everything. A
    // split reorders entries only inside one box, so the ranges stay contiguous and do not
    // overlap.
    std::vector<std::pair<size_t, size_t>> boxes { { 0, colours.size() } };
    // Returns the widest channel range, with alpha counted twice, and sets channel to that
    // channel. Because the test is strict, ties go to the lower channel. For example, red from 10
    // to 200 (190) against alpha from 100 to 200 (2 x 100 = 200) picks alpha.
    const auto spreadOf = [&colours] (std::pair<size_t, size_t> box, int& channel)
    {
        int best = -1;
        channel = 0;
        for (int c = 0; c < 4; ++c)
        {
            int lo = 255, hi = 0;
            for (auto i = box.first; i < box.second; ++i)
            {
                lo = std::min<int> (lo, colours[i].colour[static_cast<size_t> (c)]);
                hi = std::max<int> (hi, colours[i].colour[static_cast<size_t> (c)]);
            }
            const auto spread = (hi - lo) * (c == 3 ? 2 : 1);
            if (spread > best)
            {
                best = spread;
                channel = c;
            }
        }
        return best;
    };

    while (boxes.size() < maxColours)
    {
        int bestSpread = 0, bestChannel = 0;
        size_t bestBox = boxes.size();
        for (size_t b = 0; b < boxes.size(); ++b)
        {
            // A box with fewer than two entries cannot be split. The entries are distinct colours,
            // so any box with two or more entries has a nonzero spread.
            if (boxes[b].second - boxes[b].first < 2)
                continue;
            int channel = 0;
            uint64_t weight = 0;
            for (auto i = boxes[b].first; i < boxes[b].second; ++i)
                weight += colours[i].count;
            // Prefer boxes that are both wide and busy.
            const auto spread = spreadOf (boxes[b], channel);
            // score = spread x (1 + weight / 64), capped at 2^30 so it fits in an int. For
            // example, a spread of 100 with 640 pixels scores 100 x 11 = 1100.
            const auto score =
                static_cast<int> (std::min<uint64_t> (static_cast<uint64_t> (spread) * (1 + weight / 64), 1u << 30));
            if (score > bestSpread)
            {
                bestSpread = score;
                bestChannel = channel;
                bestBox = b;
            }
        }
        // No box can be split any more, so the palette stays smaller than maxColours.
        if (bestBox == boxes.size())
            break;
        auto [first, last] = boxes[bestBox];
        const auto ch = static_cast<size_t> (bestChannel);
        // Sorts by the chosen channel and breaks ties on the whole colour. std::sort is not
        // stable, so this tie-break keeps the order, and so the palette, the same on every run.
        std::sort (colours.begin() + static_cast<std::ptrdiff_t> (first),
                   colours.begin() + static_cast<std::ptrdiff_t> (last),
                   [ch] (const Entry& a, const Entry& b)
                   { return a.colour[ch] != b.colour[ch] ? a.colour[ch] < b.colour[ch] : a.colour < b.colour; });
        uint64_t total = 0, running = 0;
        for (auto i = first; i < last; ++i)
            total += colours[i].count;
        // Splits after the entry where the running pixel count first reaches half the total.
        // Starting at first + 1 and stopping before last - 1 keeps at least one entry on each
        // side. For example, counts 1, 1, 8 never reach half, so the box splits into the first two
        // entries and the last one.
        auto split = first + 1;
        for (auto i = first; i < last - 1; ++i)
        {
            running += colours[i].count;
            split = i + 1;
            if (running * 2 >= total)
                break;
        }
        boxes[bestBox] = { first, split };
        boxes.push_back ({ split, last });
    }

    std::vector<Rgba> palette;
    for (const auto& [first, last] : boxes)
    {
        std::array<uint64_t, 4> sum {};
        uint64_t weight = 0;
        for (auto i = first; i < last; ++i)
        {
            for (size_t c = 0; c < 4; ++c)
                sum[c] += static_cast<uint64_t> (colours[i].colour[c]) * colours[i].count;
            weight += colours[i].count;
        }
        Rgba mean {};
        for (size_t c = 0; c < 4; ++c)
            mean[c] = static_cast<uint8_t> ((sum[c] + weight / 2) / std::max<uint64_t> (1, weight));
        palette.push_back (mean);
    }
    return palette;
}

int distance (const Rgba& a, const Rgba& b)
{
    // Colour differences matter in proportion to how visible the pixel is.
    const auto alpha = std::max<int> (a[3], b[3]);
    int d = 0;
    for (size_t c = 0; c < 3; ++c)
    {
        const auto e = (static_cast<int> (a[c]) - static_cast<int> (b[c])) * alpha / 255;
        d += e * e;
    }
    const auto ea = static_cast<int> (a[3]) - static_cast<int> (b[3]);
    // Red, green and blue differences are scaled by the larger alpha, and the squared alpha
    // difference counts twice. For example, opaque red against full transparency gives 65025 + 2 x
    // 65025 = 195075.
    return d + 2 * ea * ea;
}
} // namespace

juce::Image quantise (const juce::Image& image)
{
    const auto pixels = pixelsOf (image);
    std::map<Rgba, uint32_t> histogram;
    for (const auto& p : pixels)
        ++histogram[p];

    std::vector<Rgba> palette;
    // With 256 distinct colours or fewer, the palette is exactly the image's colours and nothing
    // changes.
    if (histogram.size() <= 256)
    {
        for (const auto& [c, n] : histogram)
            palette.push_back (c);
    }
    else
    {
        std::vector<Entry> colours;
        colours.reserve (histogram.size());
        for (const auto& [c, n] : histogram)
            colours.push_back ({ c, n });
        palette = medianCut (std::move (colours), 255);
        // Fully transparent pixels find an exact match at distance 0.
        palette.push_back ({ 0, 0, 0, 0 }); // exact full transparency
    }

    // The nearest entry is searched once per distinct colour, not once per pixel. Because the test
    // is strict, ties keep the earlier palette entry.
    std::map<Rgba, Rgba> nearest;
    for (const auto& [c, n] : histogram)
    {
        auto best = palette.front();
        auto bestD = distance (c, best);
        for (const auto& p : palette)
        {
            const auto d = distance (c, p);
            if (d < bestD)
            {
                bestD = d;
                best = p;
            }
        }
        nearest[c] = best;
    }

    // The output is a cleared ARGB software image, filled in the same row-major order that
    // pixelsOf used.
    juce::Image out (juce::Image::ARGB, image.getWidth(), image.getHeight(), true, juce::SoftwareImageType());
    const juce::Image::BitmapData data (out, juce::Image::BitmapData::writeOnly);
    size_t i = 0;
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const auto& c = nearest[pixels[i++]];
            data.setPixelColour (x, y, juce::Colour (c[0], c[1], c[2], c[3]));
        }
    return out;
}

bool writePalettePng (const juce::Image& image, juce::OutputStream& out)
{
    const auto pixels = pixelsOf (image);
    // Indices are first given in the order colours are met. They are renumbered after the sort
    // below.
    std::map<Rgba, uint8_t> index;
    std::vector<Rgba> palette;
    for (const auto& p : pixels)
        if (index.find (p) == index.end())
        {
            if (palette.size() == 256)
                return false;
            index[p] = static_cast<uint8_t> (palette.size());
            palette.push_back (p);
        }
    // Opaque entries last, so the transparency chunk can stay short.
    std::stable_sort (palette.begin(), palette.end(), [] (const Rgba& a, const Rgba& b) { return a[3] < b[3]; });
    for (size_t i = 0; i < palette.size(); ++i)
        index[palette[i]] = static_cast<uint8_t> (i);

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    auto* info = png_create_info_struct (png);
    // If libpng reports an error while writing, control jumps back to this setjmp with a nonzero
    // value. The structures are then freed and the function returns false.
    if (info == nullptr || setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        return false;
    }
    // The write callback passes libpng's bytes to the JUCE stream. No flush callback is given.
    png_set_write_fn (
        png, &out,
        [] (png_structp p, png_bytep data, png_size_t length)
        { static_cast<juce::OutputStream*> (png_get_io_ptr (p))->write (data, length); },
        nullptr);
    png_set_compression_level (png, 9);
    // Indices are 8 bits each and the image is not interlaced.
    png_set_IHDR (png, info, static_cast<png_uint_32> (image.getWidth()), static_cast<png_uint_32> (image.getHeight()),
                  8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    std::vector<png_color> plte;
    std::vector<png_byte> trns;
    for (const auto& c : palette)
    {
        plte.push_back ({ c[0], c[1], c[2] });
        if (c[3] < 255)
            trns.push_back (c[3]);
    }
    png_set_PLTE (png, info, plte.data(), static_cast<int> (plte.size()));
    if (! trns.empty())
        png_set_tRNS (png, info, trns.data(), static_cast<int> (trns.size()), nullptr);
    png_write_info (png, info);
    // One row of palette indices per image line, read in the same row-major order as pixels.
    std::vector<png_byte> row (static_cast<size_t> (image.getWidth()));
    size_t i = 0;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (auto& v : row)
            v = index[pixels[i++]];
        png_write_row (png, row.data());
    }
    png_write_end (png, info);
    png_destroy_write_struct (&png, &info);
    return true;
}
} // namespace qarn::artwork
