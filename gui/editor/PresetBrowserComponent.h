#pragma once

#include "gui/editor/LookAndFeelPresetBrowser.h"
#include "gui/kit/widgets/ArrowButton_Orvandell.h"
#include "gui/kit/widgets/ComboBox_Orvandell.h"
#include "gui/kit/widgets/Label_Orvandell.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Processor;

// The preset strip of the main panel: a button with the current preset name that opens the
// preset menu (files, defaults, clipboard, the factory and user presets) and, in the dual view,
// two arrows that step through the preset list. It keeps no preset state of its own: the name
// and the position in the list are the processor's.
class PresetBrowserComponent : public juce::Component, private juce::Timer, private juce::Button::Listener
{
public:
    // Menu item ids of the actions; an id n >= 1 stands for entry n - 1 of the preset list.
    enum MenuId
    {
        loadFromFileId = -10,
        resetToDefaultId = -11,
        saveToFileId = -13,
        saveAsDefaultId = -14,
        copyToClipboardId = -15,
        pasteFromClipboardId = -16
    };

    explicit PresetBrowserComponent (Processor& processorToUse);
    ~PresetBrowserComponent() override;

    // Rescans the presets and rebuilds the menu.
    void buildPresetMenu();

    // What a menu choice does; 0 (a dismissed menu) and unknown ids do nothing.
    void handlePresetMenuResult (int result);

    // The dialogs' completions. An empty file stands for a cancelled dialog.
    void loadPresetFromChosenFile (const juce::File& chosen);
    void savePresetToChosenFile (const juce::File& chosen);

    // The preset file a name chosen in the save dialog is written to.
    static juce::File presetFileForSaving (const juce::File& chosen);

    // True when writing `target` would replace a file the save dialog did not ask about (it asks
    // only about `chosen`, the file it returned): the user is asked first.
    static bool mustAskBeforeReplacing (const juce::File& chosen, const juce::File& target);

    // The arrows.
    void stepToPreviousPreset();
    void stepToNextPreset();

    // Takes the menu and button colours from the look-and-feel the browser inherits (the skin).
    void applySkinColours();

    void resized() override;

    Processor& processor;
    Label_Orvandell presetsLabel;
    juce::TextButton presetButton;
    ArrowButton_Orvandell nextButton;
    ArrowButton_Orvandell previousButton;
    LookAndFeelPresetBrowser browserLookAndFeel;
    juce::PopupMenu presetMenu;
    std::array<juce::PopupMenu, 3> categoryMenus;
    ComboBox_Orvandell presetBox;
    std::unique_ptr<juce::FileChooser> fileChooser;
    SafePointer<juce::AlertWindow> replaceQuestion; // deleted by JUCE once answered
    bool metersOnly = false;
    bool dualMeters = false;

private:
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;

    void showPresetMenu();
    void openLoadDialog();
    void openSaveDialog();
    void askBeforeReplacing (const juce::File& file);
    void writePresetFile (const juce::File& file);
    void saveAsDefault();
    void resetToDefault();
    void copyToClipboard();
    void pasteFromClipboard();
    void loadListEntry (int index);
    void showPresetName();
    void refreshViewFlags();

    bool menuShowing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserComponent)
};
