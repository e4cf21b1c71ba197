#pragma once

#include "gui/kit/widgets/GlassButton.h"
#include "gui/kit/widgets/Label_Orvandell.h"
#include "gui/kit/widgets/WidgetBinding.h"

// A titled row of glass buttons acting as radio buttons for an integer index. The first tick
// lights the bound button; an index outside the row changes no button. count must be at least 1.
class RadioButton_Int : public juce::Component, public juce::Button::Listener, public WidgetBinding<IndexSource>
{
public:
    static constexpr int defaultWidth = 95, defaultHeight = 100;
    static constexpr int radioGroup = 4444;

    RadioButton_Int (IndexSource target, int count, const juce::String& title, const juce::StringArray& texts);
    ~RadioButton_Int() override;

    // GlassButton::setType on every button.
    void setGlassType (int type);

    void resized() override;
    void buttonClicked (juce::Button*) override;

    juce::OwnedArray<GlassButton> buttons;
    Label_Orvandell titleLabel;
    float titleHeight = 30.0f;

private:
    int shownValue() override;
    void showValue (const int& index) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioButton_Int)
};
