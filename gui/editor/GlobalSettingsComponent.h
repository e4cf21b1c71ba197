#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Processor;

// The "Global Settings" page: the preferences every instance in the process shares. It starts
// from settings.xml, not from the record in memory, and only "save" writes the file; leaving any
// other way discards the changes. The left column credits the product.
class GlobalSettingsComponent : public juce::Component,
                                public juce::Button::Listener,
                                public juce::Slider::Listener,
                                public juce::ComboBox::Listener
{
public:
    static constexpr int pageWidth = 500;
    static constexpr int pageHeight = 590;

    explicit GlobalSettingsComponent (Processor* processorThatOpened);
    ~GlobalSettingsComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    // Writes settings.xml from the controls and has every instance reload it. False, with the
    // page left as it is, when the file cannot be written.
    bool save();

    // Where the page shows the way to the project.
    static constexpr const char* linkText = "QARN project page";
    static constexpr const char* linkUrl = "https://example.org/qarn";

    // The page's copy of the preferences: the controls' first values.
    struct Preferences
    {
        bool tooltips = false;
        bool labelStandardFont = false;
        bool useOpenGL = false;
        bool disableParams = false;
        int knobMode = 0;
        float sensitivity = 1.0f;
        int refreshRate = 1;
    };
    const Preferences& getPreferences() const noexcept { return preferences; }

private:
    void readSettingsFile();

    Preferences preferences;
    Processor* processor;

    std::unique_ptr<juce::TextButton> buttonSetSave;
    std::unique_ptr<juce::Slider> sliderSetKnobSensitivity;
    std::unique_ptr<juce::ComboBox> comboboxKnobMode;
    std::unique_ptr<juce::Label> modelLabel;
    std::unique_ptr<juce::Label> versionLabel;
    std::unique_ptr<juce::Label> dspCreditLabel;
    std::unique_ptr<juce::Label> guiCreditLabel;
    std::unique_ptr<juce::HyperlinkButton> linkButton;
    std::unique_ptr<juce::ToggleButton> toggleButtonTooltips;
    std::unique_ptr<juce::ToggleButton> toggleButtonInstanceLabelUsesStandardFont;
    std::unique_ptr<juce::ComboBox> comboboxNeedleRefreshRate;
    std::unique_ptr<juce::ToggleButton> toggleButtonDisableParams;
    std::unique_ptr<juce::ToggleButton> toggleButtonUseOpenGL;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalSettingsComponent)
};
