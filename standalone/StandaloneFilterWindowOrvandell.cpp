/*
 * Builds the stand-alone main window around the plug-in holder: a title bar with an Options
 * button, and a content component that holds the processor's editor and, when input is muted
 * against feedback, a notification strip above it. The constructor creates the holder from the
 * given settings before the content, because the content builds its editor from the holder's
 * processor, and restores the placement last. The destructor writes the placement back before the
 * holder goes. The Options menu opens the audio dialog, saves or loads state files through an
 * asynchronous chooser, resets the state or toggles always-on-top. Content and editor keep their
 * sizes in step through a component listener and a re-entrancy flag.
 */
#include "standalone/StandaloneFilterWindowOrvandell.h"

#include "engine/Processor.h"
#include "engine/SafeXml.h"
#include "standalone/SettingsValues.h"

namespace juce
{
namespace
{
// A state chunk is a few kilobytes; anything far larger is not one.
constexpr int64 maxStateFileSize = 1 << 20;
const char* const stateFileExtension = ".qarnstate";
// The chooser's filter; saving adds the extension to a bare name, so saved files match it.
const char* const stateFilePattern = "*.qarnstate";
} // namespace

StandaloneFilterWindowOrvandell::StandaloneFilterWindowOrvandell (
    const String& title, Colour backgroundColour, PropertySet* settingsToUse, bool takeOwnershipOfSettings,
    const String& preferredDefaultDeviceName, const AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions,
    const Array<PluginInOuts>& constrainToConfiguration, bool autoOpenMidiDevices,
    std::vector<std::unique_ptr<AudioIODeviceType>> deviceTypes, bool addToDesktop)
    : DocumentWindow (title, backgroundColour, DocumentWindow::minimiseButton | DocumentWindow::closeButton,
                      addToDesktop),
      optionsButton ("Options")
{
    // false puts the buttons on the right, leaving the left of the title bar free for the Options
    // button placed in resized.
    setTitleBarButtonsRequired (DocumentWindow::minimiseButton | DocumentWindow::closeButton, false);

    Component::addAndMakeVisible (optionsButton);
    optionsButton.addListener (this);
    // The menu opens on mouse down rather than on release.
    optionsButton.setTriggeredOnMouseDown (true);

    // The holder, and the processor it owns, must exist before the content component, which builds
    // its editor from holder->processor.
    pluginHolder = std::make_unique<StandalonePluginHolder> (
        settingsToUse, takeOwnershipOfSettings, preferredDefaultDeviceName, preferredSetupOptions,
        constrainToConfiguration, autoOpenMidiDevices, std::move (deviceTypes));

    setContentOwned (new MainContentComponent (*this), true);

    // Runs after setContentOwned has resized the window to fit the content, so getWidth and
    // getHeight are already the content's size.
    placeWindow();
}

StandaloneFilterWindowOrvandell::~StandaloneFilterWindowOrvandell()
{
    // The holder may have no settings; then nothing is stored.
    if (auto* props = pluginHolder->settings.get())
    {
        props->setValue (StandalonePluginHolder::windowXKey, getX());
        props->setValue (StandalonePluginHolder::windowYKey, getY());
        // A bool is stored as "1" or "0", the only texts readSwitch takes, so the value reads back
        // on the next start.
        props->setValue (StandalonePluginHolder::alwaysOnTopKey, alwaysOnTop);
    }

    pluginHolder->stopPlaying();
    // The content goes before the holder, because its destructor tells the holder's processor that
    // the editor is being deleted.
    clearContentComponent();
    pluginHolder = nullptr;
}

void StandaloneFilterWindowOrvandell::placeWindow()
{
    auto* props = pluginHolder->settings.get();
    if (props == nullptr)
    {
        // Without settings the window is centred and always-on-top is left as it is.
        centreWithSize (getWidth(), getHeight());
        return;
    }

    const auto stored = readPlacement (*props);
    if (! stored.topLeft.has_value())
    {
        centreWithSize (getWidth(), getHeight());
    }
    else
    {
        // A position saved on a screen that is gone would leave the window unreachable: only
        // keep it when the title bar still lies on some display.
        const Rectangle<int> saved (stored.topLeft->x, stored.topLeft->y, getWidth(), getHeight());
        // Only the title-bar strip, at least 1 pixel high, is tested, so a window whose body alone
        // is still on screen is centred. Example: a window saved at (5000, 100) with a single
        // 1920x1080 display does not intersect it and is centred.
        const auto titleBar = saved.withHeight (jmax (1, getTitleBarHeight()));
        const auto& displays = Desktop::getInstance().getDisplays().displays;
        const auto visible =
            displays.isEmpty()
            || std::any_of (displays.begin(), displays.end(),
                            [&] (const Displays::Display& d) { return d.totalArea.intersects (titleBar); });

        if (visible)
            setBoundsConstrained (saved);
        else
            centreWithSize (getWidth(), getHeight());
    }

    // Applied whatever the position outcome, so a centred window still follows the stored flag.
    alwaysOnTop = stored.alwaysOnTop;
    setAlwaysOnTop (alwaysOnTop);
}

StandaloneFilterWindowOrvandell::StoredPlacement
    StandaloneFilterWindowOrvandell::readPlacement (const PropertySet& settings)
{
    using namespace qarn::SettingsValues;
    StoredPlacement stored;

    // A coordinate that is missing or out of bounds centres the window, as -100 does.
    const auto x = readCoordinate (settings.getValue (StandalonePluginHolder::windowXKey)).value_or (-100);
    const auto y = readCoordinate (settings.getValue (StandalonePluginHolder::windowYKey)).value_or (-100);
    // -100 serves as the 'no value' mark, so a stored coordinate of exactly -100 also centres the
    // window; if either axis is missing, both are dropped.
    if (x != -100 && y != -100)
        stored.topLeft = Point<int> (x, y);

    // Anything but "1" or "0", including a missing key, reads as false.
    stored.alwaysOnTop = readSwitch (settings.getValue (StandalonePluginHolder::alwaysOnTopKey)).value_or (false);
    return stored;
}

void StandaloneFilterWindowOrvandell::resized()
{
    DocumentWindow::resized();
    optionsButton.setBounds (8, 6, 60, getTitleBarHeight() - 8);
}

void StandaloneFilterWindowOrvandell::closeButtonPressed()
{
    // The state is saved here because a direct quit does not pass through systemRequestedQuit,
    // which also saves it.
    pluginHolder->savePluginState();
    JUCEApplicationBase::quit();
}

//==============================================================================
PopupMenu StandaloneFilterWindowOrvandell::createOptionsMenu() const
{
    PopupMenu m;
    m.addItem (audioSettingsItem, TRANS ("Audio/MIDI Settings..."));
    m.addSeparator();
    m.addItem (saveStateItem, TRANS ("Save current state..."));
    m.addItem (loadStateItem, TRANS ("Load a saved state..."));
    m.addSeparator();
    m.addItem (resetStateItem, TRANS ("Reset to default state"));
    m.addSeparator();
    // The tick shows the window's own flag.
    m.addItem (alwaysOnTopItem, TRANS ("Always on top"), true, alwaysOnTop);
    return m;
}

void StandaloneFilterWindowOrvandell::buttonClicked (Button*)
{
    // The menu runs asynchronously; the callback is tied to this component, so the static handler
    // receives null if the window has been deleted in the meantime.
    createOptionsMenu().showMenuAsync (PopupMenu::Options(),
                                       ModalCallbackFunction::forComponent (handleMenuResult, this));
}

void StandaloneFilterWindowOrvandell::handleMenuResult (int result, StandaloneFilterWindowOrvandell* window)
{
    if (window != nullptr)
        window->handleMenuResult (result);
}

void StandaloneFilterWindowOrvandell::handleMenuResult (int result)
{
    switch (result)
    {
        case audioSettingsItem: pluginHolder->showAudioSettingsDialog(); break;
        case saveStateItem: chooseStateFile (true); break;
        case loadStateItem: chooseStateFile (false); break;
        case resetStateItem: resetToDefaultState(); break;
        case alwaysOnTopItem:
            // The window is changed first and the flag after it, so alwaysOnTop matches what was
            // last set.
            setAlwaysOnTop (! alwaysOnTop);
            alwaysOnTop = ! alwaysOnTop;
            break;
        default: break;
    }
}

void StandaloneFilterWindowOrvandell::resetToDefaultState()
{
    // Audio stops and the editor goes before the plug-in is deleted, and the stored state key is
    // removed before a fresh plug-in is created.
    pluginHolder->stopPlaying();
    clearContentComponent();
    pluginHolder->deletePlugin();

    if (auto* props = pluginHolder->settings.get())
        props->removeValue (StandalonePluginHolder::filterStateKey);

    pluginHolder->createPlugin();
    // A new content component builds a fresh editor for the new processor before audio restarts.
    setContentOwned (new MainContentComponent (*this), true);
    pluginHolder->startPlaying();
}

//==============================================================================
void StandaloneFilterWindowOrvandell::chooseStateFile (bool forSaving)
{
    // Kept as a member so the chooser outlives this call while its dialog is open; a new choice
    // replaces the previous chooser.
    stateFileChooser =
        std::make_unique<FileChooser> (forSaving ? TRANS ("Save current state") : TRANS ("Load a saved state"),
                                       File::getSpecialLocation (File::userHomeDirectory), stateFilePattern);

    const auto chooserFlags = forSaving ? FileBrowserComponent::saveMode | FileBrowserComponent::canSelectFiles
                                              | FileBrowserComponent::warnAboutOverwriting
                                        : FileBrowserComponent::openMode | FileBrowserComponent::canSelectFiles;

    // The callback runs later; the SafePointer turns a window closed in the meantime into an early
    // return.
    SafePointer<StandaloneFilterWindowOrvandell> safeThis (this);
    stateFileChooser->launchAsync (
        chooserFlags,
        [safeThis, forSaving] (const FileChooser& chooser)
        {
            if (safeThis == nullptr)
                return;

            auto file = chooser.getResult();
            // A cancelled dialog yields an empty File.
            if (file == File())
                return;

            // A name without an extension gets ours, so the load dialog lists it.
            if (forSaving && file.getFileExtension().isEmpty())
                file = file.withFileExtension (stateFileExtension);

            // A failure in either direction shows one warning box; a failed load has changed
            // nothing, since setStateInformation runs only after every check has passed.
            const auto ok = forSaving ? safeThis->saveStateToFile (file) : safeThis->loadStateFromFile (file);
            if (! ok)
                AlertWindow::showMessageBoxAsync (
                    MessageBoxIconType::WarningIcon, safeThis->getName(),
                    forSaving ? TRANS ("The state could not be saved to") + "\n" + file.getFullPathName()
                              : file.getFullPathName() + "\n" + TRANS ("is not a saved state; nothing was changed."));
        });
}

bool StandaloneFilterWindowOrvandell::saveStateToFile (const File& file)
{
    auto* processor = pluginHolder->processor.get();
    if (processor == nullptr)
        return false;

    MemoryBlock data;
    processor->getStateInformation (data);
    // An empty chunk counts as a failure, so no empty file is written.
    if (data.isEmpty())
        return false;

    // Written beside the target and moved over it only when complete, so a failed save
    // leaves an existing file as it was.
    if (! file.getParentDirectory().isDirectory())
        return false;

    // The temporary file is created beside the target; on an early return its destructor removes
    // it.
    TemporaryFile temp (file);
    {
        FileOutputStream out (temp.getFile());
        if (out.failedToOpen() || ! out.write (data.getData(), data.getSize()))
            return false;
        // Flushed and checked before the stream closes, so a write error is caught here and the
        // target is not replaced.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // The target is replaced only once the data has been written completely.
    return temp.overwriteTargetFileWithTemporary();
}

bool StandaloneFilterWindowOrvandell::loadStateFromFile (const File& file)
{
    auto* processor = pluginHolder->processor.get();
    // The size is checked before reading, so a large file is never loaded; files of 8 bytes or
    // fewer are refused outright.
    if (processor == nullptr || ! file.existsAsFile() || file.getSize() > maxStateFileSize || file.getSize() <= 8)
        return false;

    MemoryBlock data;
    // The size is checked again on the data actually read, since the file may change between the
    // two checks.
    if (! file.loadFileAsData (data) || data.getSize() <= 8 || data.getSize() > static_cast<size_t> (maxStateFileSize))
        return false;

    // The processor ignores a chunk that is not one of its states; say so instead of claiming
    // a load that changed nothing.
    const auto xml = SafeXml::parseStateChunk (data.getData(), static_cast<int> (data.getSize()));
    // The root tag must be stateTagName() or that name with "deluxe" appended; any other root, or
    // data that does not parse, is refused.
    if (xml == nullptr || ! (xml->getTagName() == stateTagName() || xml->getTagName() == stateTagName() + "deluxe"))
        return false;

    // The processor receives the original bytes, not the parsed XML.
    processor->setStateInformation (data.getData(), static_cast<int> (data.getSize()));
    return true;
}

//==============================================================================
StandaloneFilterWindowOrvandell::MainContentComponent::MainContentComponent (
    StandaloneFilterWindowOrvandell& filterWindow)
    : owner (filterWindow),
      notificationArea (this)
{
    auto* holder = owner.getPluginHolder();
    auto& processor = *holder->processor;

    // Uses the processor's own editor if it has one, otherwise a generic editor for the processor.
    editor.reset (processor.hasEditor() ? processor.createEditorIfNeeded()
                                        : new GenericAudioProcessorEditor (processor));

    // createEditorIfNeeded may give null; the content then stays empty and its size queries return
    // an empty rectangle.
    if (editor != nullptr)
    {
        editor->addComponentListener (this);
        setSize (getSizeToContainEditor().getWidth(), getSizeToContainEditor().getHeight());
        addAndMakeVisible (editor.get());
    }

    addChildComponent (notificationArea);

    // Only a processor flagged as having a possible feedback loop is tied to the mute value;
    // listeningToMute lets the destructor remove exactly the listener added here.
    if (holder->processorHasPotentialFeedbackLoop)
    {
        holder->shouldMuteInput.addListener (this);
        listeningToMute = true;
        shouldShowNotification = static_cast<bool> (holder->shouldMuteInput.getValue());
    }

    // Called even when not listening, so the strip starts hidden or matches the current mute
    // value.
    inputMutedChanged (shouldShowNotification);
}

StandaloneFilterWindowOrvandell::MainContentComponent::~MainContentComponent()
{
    if (listeningToMute)
        owner.getPluginHolder()->shouldMuteInput.removeListener (this);

    if (editor != nullptr)
    {
        editor->removeComponentListener (this);
        // The processor is told before the editor is destroyed.
        owner.getPluginHolder()->processor->editorBeingDeleted (editor.get());
        editor = nullptr;
    }
}

Rectangle<int> StandaloneFilterWindowOrvandell::MainContentComponent::getSizeToContainEditor() const
{
    if (editor == nullptr)
        return {};

    // The editor's bounds in this component's coordinates, taking any transform on the editor into
    // account.
    auto area = getLocalArea (editor.get(), editor->getLocalBounds());
    if (shouldShowNotification)
        area.setHeight (area.getHeight() + notificationHeight);
    return area;
}

void StandaloneFilterWindowOrvandell::MainContentComponent::inputMutedChanged (bool newInputMutedValue)
{
    shouldShowNotification = newInputMutedValue;
    notificationArea.setVisible (shouldShowNotification);

    if (editor != nullptr)
    {
        const auto area = getSizeToContainEditor();
        setSize (area.getWidth(), area.getHeight());
    }
}

void StandaloneFilterWindowOrvandell::MainContentComponent::resized()
{
    auto r = getLocalBounds();

    if (shouldShowNotification)
        notificationArea.setBounds (r.removeFromTop (jmin (notificationHeight, r.getHeight())));

    if (editor != nullptr)
    {
        // The top-left is mapped through the inverse transform, so that once the editor's
        // transform is applied it lands at r's top-left.
        const auto newPos = r.getTopLeft().toFloat().transformedBy (editor->getTransform().inverted());
        const auto newArea = editor->getLocalArea (this, r.toFloat()).withPosition (newPos);

        // The editor's own resize calls back here; the sizes then already agree.
        const ScopedValueSetter<bool> guard (resizingEditor, true);
        editor->setBounds (newArea.toNearestInt());
    }
}

void StandaloneFilterWindowOrvandell::MainContentComponent::valueChanged (Value& value)
{
    inputMutedChanged (static_cast<bool> (value.getValue()));
}

void StandaloneFilterWindowOrvandell::MainContentComponent::buttonClicked (Button*)
{
    owner.getPluginHolder()->showAudioSettingsDialog();
}

void StandaloneFilterWindowOrvandell::MainContentComponent::componentMovedOrResized (Component&, bool, bool)
{
    // Reacts only to moves or resizes the editor makes itself, fitting the content around the
    // editor's new size.
    if (resizingEditor || editor == nullptr)
        return;

    const auto area = getSizeToContainEditor();
    setSize (area.getWidth(), area.getHeight());
}

//==============================================================================
StandaloneFilterWindowOrvandell::MainContentComponent::NotificationArea::NotificationArea (
    Button::Listener* settingsButtonListener)
    : notification ("notification", "Audio input is muted to avoid feedback loop"),
      settingsButton ("Settings...")
{
    setOpaque (true);
    // Fixed text colour on the strip's own painted background, whatever the look and feel's
    // default.
    notification.setColour (Label::textColourId, Colour (0xff000000));
    settingsButton.addListener (settingsButtonListener);
    addAndMakeVisible (notification);
    addAndMakeVisible (settingsButton);
}

void StandaloneFilterWindowOrvandell::MainContentComponent::NotificationArea::paint (Graphics& g)
{
    auto r = getLocalBounds();
    g.setColour (Colour (0xffb8860b));
    // A one-pixel line along the bottom edge in one colour; the rest of the strip is filled with
    // another.
    g.fillRect (r.removeFromBottom (1));
    g.setColour (Colour (0xfffafad2));
    g.fillRect (r);
}

void StandaloneFilterWindowOrvandell::MainContentComponent::NotificationArea::resized()
{
    auto r = getLocalBounds().reduced (5);
    // The button takes up to 70 pixels on the right, less in a narrower strip; the label gets what
    // remains.
    settingsButton.setBounds (r.removeFromRight (jmin (70, r.getWidth())));
    notification.setBounds (r);
}
} // namespace juce
