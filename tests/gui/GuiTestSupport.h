#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace qarn::test
{
// Installed on a component in place of its cached image: counts the repaint requests the
// component receives and the times it is actually painted, with no display needed.
// Install with installRepaintCounter(); the component owns it from then on. JUCE drops the
// repaints of an invisible component before they reach the counter, and paints through it only
// when the component is painted as someone's child: render the parent.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    explicit RepaintCounter (juce::Component& owner)
        : component (owner)
    {
    }

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override {}

    int requests = 0;                        // repaint() calls, whole or partial
    int paints = 0;                          // times the component's paint ran through us
    juce::RectangleList<int> requestedAreas; // union of what was asked for since reset()

    void reset() noexcept
    {
        requests = 0;
        paints = 0;
        requestedAreas.clear();
    }

private:
    juce::Component& component;
};

// Puts a fresh counter on the component and returns it (owned by the component).
RepaintCounter& installRepaintCounter (juce::Component& component);

// Delivers whatever the message loop holds for this thread (async updates, callAsync, timers
// already due): a test's stand-in for one turn of the loop.
void runMessageLoopFor (int milliseconds);

// Turns the message loop until the condition holds (true) or the time is up (false). Timers are
// late on a loaded machine: tests wait for what a tick does instead of for a fixed time.
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 3000);

// Paints a component (and its children) into a fresh ARGB image at the given scale.
juce::Image renderComponent (juce::Component& component, float scale = 1.0f);

// What a visible child adds to the picture of `root`: the pixels within the child's bounds that
// change when it is hidden (0 for a hidden child, or one under something opaque).
int pixelsDrawnBy (juce::Component& root, juce::Component& child, float scale = 1.0f);

// Pixels that differ between two pictures of one size.
int differingPixels (const juce::Image& a, const juce::Image& b);

// Where tests put the pictures they draw: <build>/test-images/<name>.png. Returns the file.
juce::File writeTestImage (const juce::Image& image, const juce::String& name);

// A grid of labelled cells written as one PNG into the same folder.
class ContactSheet
{
public:
    explicit ContactSheet (int columns)
        : columnCount (columns)
    {
    }

    void add (const juce::Image& image, const juce::String& caption);
    juce::Image build (juce::Colour background = juce::Colour (0xff303030)) const;
    juce::File write (const juce::String& name) const { return writeTestImage (build(), name); }

private:
    int columnCount;
    std::vector<std::pair<juce::Image, juce::String>> cells;
};
// True when a display is there to show windows on (the window tests run under Xvfb).
bool haveDisplay();

// A straight line fitted through the pixels of a needle image (weighted by coverage), moved by
// `origin`; the direction is a unit vector towards the tip, which lies above the pivot.
struct NeedleLine
{
    juce::Point<double> centre, direction;
};
NeedleLine fitNeedleLine (const juce::Image& image, juce::Point<int> origin = {});

// A real window on an Xvfb without a window manager: some of the atoms JUCE sets on a native
// title bar do not exist. The program ignores the resulting X errors through JUCE's handler,
// which a test process lacks (Xlib's default one exits). Hold one while a window is shown.
class IgnoreXErrors
{
public:
    IgnoreXErrors();
    ~IgnoreXErrors();
    IgnoreXErrors (const IgnoreXErrors&) = delete;
    IgnoreXErrors& operator= (const IgnoreXErrors&) = delete;

private:
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    SetHandler setHandler = nullptr;
    Handler previous = nullptr;
};
} // namespace qarn::test
