#pragma once

#include "standalone/StandalonePluginHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace juce
{
// The stand-alone program's one top-level window: the editor, the "Options" menu in the title
// bar and, while the input is muted, a notification bar above the editor. Owns the holder.
class StandaloneFilterWindowOrvandell : public DocumentWindow, private Button::Listener
{
public:
    using PluginInOuts = StandalonePluginHolder::PluginInOuts;

    // The last two arguments serve tests: a fake device type, and a window kept off the desktop.

    // Menu item ids of the options menu.
    enum MenuItem
    {
        audioSettingsItem = 1,
        saveStateItem = 2,
        loadStateItem = 3,
        resetStateItem = 4,
        alwaysOnTopItem = 5
    };

    StandaloneFilterWindowOrvandell (const String& title, Colour backgroundColour, PropertySet* settingsToUse,
                                     bool takeOwnershipOfSettings, const String& preferredDefaultDeviceName = String(),
                                     const AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions = nullptr,
                                     const Array<PluginInOuts>& constrainToConfiguration = {},
                                     bool autoOpenMidiDevices = false,
                                     std::vector<std::unique_ptr<AudioIODeviceType>> deviceTypes = {},
                                     bool addToDesktop = true);

    ~StandaloneFilterWindowOrvandell() override;

    void resized() override;
    void closeButtonPressed() override;
    virtual StandalonePluginHolder* getPluginHolder() { return pluginHolder.get(); }

    // The options menu's actions, by item id; 0 (menu dismissed) does nothing.
    void handleMenuResult (int result);
    static void handleMenuResult (int result, StandaloneFilterWindowOrvandell* window);

    // Replaces the processor and the editor by fresh ones; the device stays open.
    void resetToDefaultState();

    // Writes the processor's state chunk to a file; an existing file is replaced only once the
    // new one is complete. Returns false when nothing was written.
    bool saveStateToFile (const File& file);
    // Reads a state chunk written by saveStateToFile; a file that is not one changes nothing.
    bool loadStateFromFile (const File& file);

    TextButton& getOptionsButton() noexcept { return optionsButton; }
    bool isAlwaysOnTopFlagSet() const noexcept { return alwaysOnTop; }
    PopupMenu createOptionsMenu() const;

    // What the window takes from the settings file: the stored top-left (none: centre the
    // window) and the always-on-top flag.
    struct StoredPlacement
    {
        std::optional<Point<int>> topLeft;
        bool alwaysOnTop = false;
    };
    static StoredPlacement readPlacement (const PropertySet& settings);

    //==============================================================================
    class MainContentComponent : public Component,
                                 private Value::Listener,
                                 private Button::Listener,
                                 private ComponentListener
    {
    public:
        explicit MainContentComponent (StandaloneFilterWindowOrvandell& filterWindow);
        ~MainContentComponent() override;

        void resized() override;

        AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }
        bool isShowingNotification() const noexcept { return shouldShowNotification; }

        static constexpr int notificationHeight = 30;

        class NotificationArea : public Component
        {
        public:
            explicit NotificationArea (Button::Listener* settingsButtonListener);

            void paint (Graphics& g) override;
            void resized() override;

            TextButton& getSettingsButton() noexcept { return settingsButton; }

        private:
            Label notification;
            TextButton settingsButton;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationArea)
        };

        NotificationArea& getNotificationArea() noexcept { return notificationArea; }

    private:
        void inputMutedChanged (bool newInputMutedValue);
        void valueChanged (Value& value) override;
        void buttonClicked (Button*) override;
        void componentMovedOrResized (Component&, bool, bool) override;
        Rectangle<int> getSizeToContainEditor() const;

        StandaloneFilterWindowOrvandell& owner;
        NotificationArea notificationArea;
        std::unique_ptr<AudioProcessorEditor> editor;
        bool shouldShowNotification = false;
        bool listeningToMute = false;
        bool resizingEditor = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
    };

    MainContentComponent* getMainContent() const { return dynamic_cast<MainContentComponent*> (getContentComponent()); }

private:
    void buttonClicked (Button*) override;
    void placeWindow();
    void chooseStateFile (bool forSaving);

    std::unique_ptr<StandalonePluginHolder> pluginHolder;
    TextButton optionsButton;
    bool alwaysOnTop = false;
    std::unique_ptr<FileChooser> stateFileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneFilterWindowOrvandell)
};
} // namespace juce
