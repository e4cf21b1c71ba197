#include "gui/editor/SettingsDialog.h"

void SettingsDialog::launch (std::unique_ptr<juce::Component> page, const juce::String& title)
{
    close();

    const auto pageWidth = page->getWidth();
    const auto pageHeight = page->getHeight();

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour = juce::Colour (backgroundColour);
    options.content.setOwned (page.release());
    options.componentToCentreAround = nullptr;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;

    // JUCE puts the window on top when any window of the process is: a modal page hidden behind
    // an always-on-top main window would leave the program unusable.
    window = options.launchAsync();

    // JUCE sizes the window for its own title bar before switching to the native one; with the
    // native bar the window is the content area, so centring it at the page's size gives the
    // page back its own size.
    if (window != nullptr)
        window->centreWithSize (pageWidth, pageHeight);
}

void SettingsDialog::close()
{
    // Deleting a modal window takes it out of the modal stack at once.
    delete window.getComponent();
    window = nullptr;
}
