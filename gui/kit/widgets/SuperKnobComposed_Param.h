#pragma once

#include "gui/kit/widgets/ChickenheadDome.h"
#include "gui/kit/widgets/FilmstripSliderComposed_Param.h"
#include "gui/kit/widgets/Label_Orvandell.h"
#include "gui/kit/widgets/WidgetBinding.h"

#include <memory>

// The parameter's value text without its unit, as the knob's value label shows it: " dB", " Hz"
// or " ms" (a last "B", "z" or "s") loses three characters, a per-cent sign two.
struct HostValueTextSource
{
    TrimParameter* param = nullptr;

    static juce::String withoutUnit (const juce::String& text);

    juce::String read() const { return withoutUnit (param->getCurrentValueAsText()); }
    // Typed text: a decimal comma is accepted; the leading number, else 0 ("nan" too), kept
    // within the parameter's range; the parameter tells the host.
    void write (const juce::String& typed) const;
};

// The complete trim control, 175 x 189 at scale 1: title, shadow, dome, knob and an editable
// value label, back to front. The owner reaches the children directly.
class SuperKnobComposed_Param : public juce::Component,
                                public juce::Label::Listener,
                                public WidgetBinding<HostValueTextSource>
{
public:
    static constexpr int referenceWidth = 175, referenceHeight = 189;

    SuperKnobComposed_Param (TrimParameter* param, const float* defaultValue);
    ~SuperKnobComposed_Param() override;

    void setLabelText (const juce::String& text);

    void resized() override;
    void labelTextChanged (juce::Label*) override;

    TrimParameter* const param;
    std::unique_ptr<Label_Orvandell> titleLabel;
    std::unique_ptr<juce::ImageComponent> shadowImage;
    std::unique_ptr<ChickenheadDome> dome;
    std::unique_ptr<FilmstripSliderComposed_Param> knob;
    std::unique_ptr<Label_Orvandell> valueLabel;
    float scale = 1.0f;
    float titleHeight = 34.0f; // label heights at scale 1, before their factors
    float valueHeight = 32.0f;

private:
    juce::String shownValue() override { return valueLabel->getText(); }
    void showValue (const juce::String& text) override { valueLabel->setText (text, juce::dontSendNotification); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SuperKnobComposed_Param)
};
