#pragma once

#include <juce_graphics/juce_graphics.h>

// Screenshots of one X window, read straight from the display server: quicker than an outside
// tool when a run takes some eighty of them.
namespace shot
{
class WindowCapture
{
public:
    // Connects to the display named by DISPLAY; isValid() tells whether that worked.
    WindowCapture();
    ~WindowCapture();

    bool isValid() const noexcept { return display != nullptr; }

    // The window's current content (an invalid image when the window cannot be read).
    juce::Image grab (unsigned long window) const;

    // Grabs every 150 ms until two grabs in a row agree (no pixel differs by more than 25 in
    // any channel, apart from at most three) or `timeoutMs` has passed; returns the last grab.
    // `settled` tells which of the two ended it.
    juce::Image grabSettled (unsigned long window, int timeoutMs, bool& settled) const;

private:
    void* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (WindowCapture)
};
} // namespace shot
