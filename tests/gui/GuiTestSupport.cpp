/*
 * Test helpers for JUCE components: a cached-image hook that counts repaints, pumping of the Linux
 * message loop, off-screen rendering and pixel comparison, PNG output and contact sheets, a line
 * fitted to a needle's pixels, and a scope that silences X errors. installRepaintCounter routes a
 * component's painting and invalidation through a RepaintCounter, so a test can pump the loop with
 * runMessageLoopFor or runMessageLoopUntil and then read the counts. pixelsDrawnBy renders the
 * root twice through renderComponent, with and without the child, and counts the pixels that
 * differ inside the child's area.
 */
#include "GuiTestSupport.h"

#include <dlfcn.h>

#ifndef QARN_TEST_IMAGE_DIR
    // A relative folder, so images land under the working directory unless the build defines
    // another.
    #define QARN_TEST_IMAGE_DIR "test-images"
#endif

namespace juce
{
// JUCE's own one-message step of the Linux message loop (not in its public headers).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace qarn::test
{
void RepaintCounter::paint (juce::Graphics& g)
{
    ++paints;
    // The counter still draws the component itself, so installing it changes the counts, not what
    // appears.
    component.paintEntireComponent (g, true);
}

bool RepaintCounter::invalidateAll()
{
    ++requests;
    // A whole-component invalidation is recorded as the full local bounds, so requestedAreas
    // always holds rectangles.
    requestedAreas.add (component.getLocalBounds());
    return true;
}

bool RepaintCounter::invalidate (const juce::Rectangle<int>& area)
{
    ++requests;
    requestedAreas.add (area);
    return true;
}

RepaintCounter& installRepaintCounter (juce::Component& component)
{
    // setCachedComponentImage gives the component ownership of the counter, so the returned
    // reference lasts only while the component keeps it.
    auto* counter = new RepaintCounter (component);
    component.setCachedComponentImage (counter);
    return *counter;
}

void runMessageLoopFor (int milliseconds)
{
    // A negative duration counts as 0, and the do loop still drains the queue once.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, milliseconds);
    do
    {
        // Drains every pending message, then sleeps 1 ms so the loop does not spin.
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
        juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounter() < end);
}

bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    while (! condition())
    {
        // The condition is tested before the deadline, so one already true returns true without
        // pumping; the deadline is checked every 5 ms step, so it can be overshot by about that
        // much.
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        runMessageLoopFor (5);
    }
    return true;
}

juce::Image renderComponent (juce::Component& component, float scale)
{
    // Never smaller than 1 pixel; a width of 200 at scale 1.5 gives 300.
    const auto w = juce::jmax (1, juce::roundToInt ((float) component.getWidth() * scale));
    const auto h = juce::jmax (1, juce::roundToInt ((float) component.getHeight() * scale));
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return image;
}

int pixelsDrawnBy (juce::Component& root, juce::Component& child, float scale)
{
    if (! child.isVisible())
        return 0;
    const auto with = renderComponent (root, scale);
    // The child is shown again afterwards, which matches its state because hidden children
    // returned 0 above.
    child.setVisible (false);
    const auto without = renderComponent (root, scale);
    child.setVisible (true);
    // The child's bounds in root coordinates, scaled, rounded outward and clipped to the image, so
    // a child partly outside the root is counted only where it is visible.
    const auto area = (root.getLocalArea (&child, child.getLocalBounds()).toFloat() * scale)
                          .getSmallestIntegerContainer()
                          .getIntersection (with.getBounds());
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += with.getPixelAt (x, y) != without.getPixelAt (x, y) ? 1 : 0;
    return n;
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    // Sizes are checked only in debug builds.
    jassert (a.getBounds() == b.getBounds());
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return n;
}

juce::File writeTestImage (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File (QARN_TEST_IMAGE_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name.endsWithIgnoreCase (".png") ? name : name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
    return file;
}

void ContactSheet::add (const juce::Image& image, const juce::String& caption)
{
    cells.emplace_back (image, caption);
}

juce::Image ContactSheet::build (juce::Colour background) const
{
    if (cells.empty())
        return juce::Image (juce::Image::ARGB, 1, 1, true);

    constexpr int pad = 8, captionHeight = 16;
    int cellW = 1, cellH = 1;
    for (const auto& [image, caption] : cells)
    {
        cellW = juce::jmax (cellW, image.getWidth());
        cellH = juce::jmax (cellH, image.getHeight());
    }
    // Never more columns than cells: with 5 cells and columnCount 3, rows is (5 + 2) / 3 = 2 and
    // the sheet is 3 * (cellW + 8) + 8 wide.
    const auto columns = juce::jmax (1, juce::jmin (columnCount, (int) cells.size()));
    const auto rows = ((int) cells.size() + columns - 1) / columns;
    const auto stepX = cellW + pad, stepY = cellH + captionHeight + pad;

    juce::Image sheet (juce::Image::ARGB, columns * stepX + pad, rows * stepY + pad, true);
    juce::Graphics g (sheet);
    g.fillAll (background);
    g.setFont (13.0f);
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const auto x = pad + (int) (i % (size_t) columns) * stepX;
        const auto y = pad + (int) (i / (size_t) columns) * stepY;
        g.setColour (juce::Colours::white);
        g.drawText (cells[i].second, x, y, cellW, captionHeight, juce::Justification::centredLeft, true);
        g.drawImageAt (cells[i].first, x, y + captionHeight);
    }
    return sheet;
}
bool haveDisplay()
{
    return ! juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

NeedleLine fitNeedleLine (const juce::Image& image, juce::Point<int> origin)
{
    double sw = 0, sx = 0, sy = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto a = image.getPixelAt (x, y).getAlpha(); a > 0)
            {
                sw += a;
                sx += a * (x + 0.5);
                sy += a * (y + 0.5);
            }
    // Alpha-weighted centroid of the pixel centres.
    const auto mx = sx / sw, my = sy / sw;
    double cxx = 0, cxy = 0, cyy = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto a = image.getPixelAt (x, y).getAlpha(); a > 0)
            {
                const auto dx = x + 0.5 - mx, dy = y + 0.5 - my;
                cxx += a * dx * dx;
                cxy += a * dx * dy;
                cyy += a * dy * dy;
            }
    // Direction of the principal axis of the alpha-weighted second moments, that is, the line the
    // needle's pixels lie along.
    const auto angle = 0.5 * std::atan2 (2 * cxy, cxx - cyy);
    juce::Point<double> dir (std::cos (angle), std::sin (angle));
    // Image y grows downward, so a negative y points up.
    if (dir.y > 0)
        dir = -dir; // the tip lies above the pivot
    return { { mx + origin.x, my + origin.y }, dir };
}

IgnoreXErrors::IgnoreXErrors()
{
    // RTLD_NOLOAD only finds libX11 when the process already loaded it, so without X nothing is
    // installed and the destructor does nothing.
    if (auto* lib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_NOLOAD))
        setHandler = reinterpret_cast<SetHandler> (dlsym (lib, "XSetErrorHandler"));
    if (setHandler != nullptr)
        previous = setHandler ([] (void*, void*) { return 0; });
}

IgnoreXErrors::~IgnoreXErrors()
{
    if (setHandler != nullptr)
        setHandler (previous);
}
} // namespace qarn::test
