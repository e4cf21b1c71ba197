#pragma once

#include "gui/editor/Background.h"
#include "gui/editor/SettingsDialog.h"
#include "gui/kit/LookAndFeelSkins.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Processor;
class TextButton_Orvandell;
class TextButton_TwoStates_Orvandell;
class CalibrationBarSliderComponentBig;
class Label_Instance;
class Label_Orvandell;
class ArrowButton_Param;
class ToggleButton_Param;
class SuperKnobComposed_Param;
class RotaryIndicatorComponent;
class GlassButton_Param;
class SuperComboBox_Int;
class RadioButton_Int;
class VuTopControlsComponent;
class MetersOnlyControlsComponent;
class PresetBrowserComponent;

// The editor's control panel, laid over the whole editor above the meters: trims, link, skin,
// size and meter-type selectors, display modes, switches, view arrows, calibration bar, instance
// label, preset browser, meters-only controls and the per-meter overlays. It never listens to
// parameters: a 100 ms timer compares the processor with the panel's copies and reacts.
class MainComponent : public juce::Component, public juce::Button::Listener, public juce::Timer
{
public:
    // editorScale points at the editor's scale factor, read at every layout.
    MainComponent (Processor& processor, float* editorScale);
    ~MainComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

    // Skin index 0-7 (the state reader keeps the stored index in range).
    void applySkin (int skin);
    void updateVisibility();
    void updateCalibrationBarEnabled (int meterType);
    void applyGlobalPreferences();
    void showGlobalSettingsDialog();
    void showRmsCompensationMenu();
    // The compensation menu's result: ids 1-5 choose RmsOffset 0-4, anything else is ignored.
    void handleRmsCompensationResult (int itemId);

    // Children, reached by the editor's tests and by the pages that follow the panel.
    Processor& processor;
    std::unique_ptr<Background> background;
    std::unique_ptr<TextButton_Orvandell> globalSettingsButton;
    std::unique_ptr<CalibrationBarSliderComponentBig> calibrationBar;
    std::unique_ptr<Label_Instance> instanceLabel;
    std::unique_ptr<Label_Orvandell> trimInUseLabel;
    juce::DropShadowEffect trimInUseShadow;
    std::unique_ptr<ArrowButton_Param> dualViewButton, metersOnlyButton;
    std::unique_ptr<ToggleButton_Param> valuesToggle, holdToggle, labelToggle, forceMonoToggle;
    std::array<std::unique_ptr<SuperKnobComposed_Param>, 4> trimKnobs; // left, right, mid, side
    std::array<std::unique_ptr<RotaryIndicatorComponent>, 2> hiddenTrimIndicators;
    std::unique_ptr<GlassButton_Param> linkButton;
    std::array<std::unique_ptr<SuperComboBox_Int>, 3> selectors; // skin, size, meter type
    std::unique_ptr<RadioButton_Int> displaySoloSelector, displayDuoSelector;
    std::array<std::unique_ptr<VuTopControlsComponent>, 2> meterOverlays;
    std::unique_ptr<TextButton_TwoStates_Orvandell> hideAllButton;
    std::unique_ptr<MetersOnlyControlsComponent> metersOnlyControls;
    std::unique_ptr<PresetBrowserComponent> presetBrowser;
    std::unique_ptr<juce::TextButton> rmsCompensationButton;
    juce::PopupMenu rmsCompensationMenu;
    SkinLookAndFeels skins;
    // The global-settings page; closed with the panel, so it never outlives the processor.
    SettingsDialog settingsDialog;

private:
    bool isMono() const;
    bool trimInUse() const;
    void updateHiddenTrimIndicators();

    int32_t cachedKnobMode = 0;
    float cachedKnobSensitivity = 1.0f;
    int32_t cachedLabelStandardFont = 0;
    bool cachedMono = false, cachedDual = false, cachedMetersOnly = false, cachedShowLabel = false,
         cachedForceMono = false, cachedHideAll = false;
    int32_t lastSkin = 0;
    juce::Colour trimInUseColour { 0xff008000 };
    std::array<juce::Colour, 8> skinComboColours;
    float* scale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
