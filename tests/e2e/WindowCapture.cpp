/*
 * Captures an X window's pixels through Xlib and turns them into JUCE RGB images. The constructor
 * opens the display connection and the destructor closes it; the handle is kept as void* and cast
 * back by asDisplay. grab reads the whole window with XGetImage and converts each pixel through
 * Channel, which derives shift and width from the image's colour masks. grabSettled calls grab
 * repeatedly and uses changedPixels to decide when two consecutive images agree.
 */
#include "WindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace shot
{
namespace
{
Display* asDisplay (void* d)
{
    return static_cast<Display*> (d);
}

// Position and width of a colour channel in a pixel value, from its mask.
struct Channel
{
    int shift = 0, bits = 0;

    explicit Channel (unsigned long mask)
    {
        // A zero mask leaves bits at 0, which makes of() return 0; without this check the shift
        // loop would never end.
        if (mask == 0)
            return;
        while ((mask & 1ul) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        while ((mask & 1ul) != 0)
        {
            mask >>= 1;
            ++bits;
        }
    }

    juce::uint8 of (unsigned long pixel) const
    {
        if (bits == 0)
            return 0;
        const auto value = (pixel >> shift) & ((1ul << bits) - 1ul);
        // Scales to 0-255: mask 0x00ff0000 gives shift 16 and 8 bits, so values pass unchanged,
        // while a 5-bit value of 16 becomes 16 × 255 / 31 = 131.
        return static_cast<juce::uint8> (value * 255ul / ((1ul << bits) - 1ul));
    }
};

int changedPixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return std::numeric_limits<int>::max();
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    int changed = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = da.getPixelColour (x, y), cb = db.getPixelColour (x, y);
            if (std::abs (ca.getRed() - cb.getRed()) > 25 || std::abs (ca.getGreen() - cb.getGreen()) > 25
                || std::abs (ca.getBlue() - cb.getBlue()) > 25)
                ++changed;
        }
    return changed;
}
} // namespace

WindowCapture::WindowCapture()
    : display (XOpenDisplay (nullptr))
{
}

WindowCapture::~WindowCapture()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

juce::Image WindowCapture::grab (unsigned long window) const
{
    if (display == nullptr)
        return {};

    XWindowAttributes attributes {};
    // XGetImage needs a viewable window, so unmapped or hidden windows give an invalid image.
    if (XGetWindowAttributes (asDisplay (display), window, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};

    auto* image = XGetImage (asDisplay (display), window, 0, 0, static_cast<unsigned> (attributes.width),
                             static_cast<unsigned> (attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};

    const Channel red (image->red_mask), green (image->green_mask), blue (image->blue_mask);
    juce::Image result (juce::Image::RGB, attributes.width, attributes.height, false);
    {
        // The BitmapData lives in its own block so it is released before result is returned.
        juce::Image::BitmapData data (result, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
            {
                const auto pixel = XGetPixel (image, x, y);
                data.setPixelColour (x, y, juce::Colour (red.of (pixel), green.of (pixel), blue.of (pixel)));
            }
    }
    // The XImage is the caller's to free once its pixels are copied.
    XDestroyImage (image);
    return result;
}

juce::Image WindowCapture::grabSettled (unsigned long window, int timeoutMs, bool& settled) const
{
    // With a timeoutMs of zero or less the loop never runs, and the first grab is returned
    // unsettled.
    settled = false;
    auto previous = grab (window);
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (juce::Time::getMillisecondCounter() < end)
    {
        juce::Thread::sleep (150);
        auto current = grab (window);
        // An invalid grab becomes previous, so comparison restarts from the next valid pair.
        if (current.isValid() && previous.isValid() && changedPixels (previous, current) <= 3)
        {
            settled = true;
            return current;
        }
        previous = current;
    }
    // On timeout the last grab is returned, which may be invalid.
    return previous;
}
} // namespace shot
