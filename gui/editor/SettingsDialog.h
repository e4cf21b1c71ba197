#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One settings page in its own modal window. The page usually writes into a processor through
// a plain pointer, so whoever opens it keeps one of these as a member: when the opener goes
// (an editor closed by its host, the stand-alone's "Reset to default state"), the window and
// its page go with it instead of outliving the processor.
class SettingsDialog
{
public:
    static constexpr juce::uint32 backgroundColour = 0xff0e345a;

    SettingsDialog() = default;
    ~SettingsDialog() { close(); }

    // Shows the page in an asynchronous modal window titled `title` that owns it and is sized
    // to it: native title bar, not resizable, centred on the screen, Escape closes it, always on
    // top while any window of the process is. A window this object still shows is closed first.
    void launch (std::unique_ptr<juce::Component> page, const juce::String& title);

    // Deletes the window (and with it the page) now, if it is still there.
    void close();

    juce::DialogWindow* getWindow() const noexcept { return window.getComponent(); }
    bool isOpen() const noexcept { return window != nullptr; }

private:
    juce::Component::SafePointer<juce::DialogWindow> window;

    JUCE_DECLARE_NON_COPYABLE (SettingsDialog)
};
