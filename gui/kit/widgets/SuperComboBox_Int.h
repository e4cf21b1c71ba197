#pragma once

#include "gui/kit/widgets/ComboBox_Int.h"
#include "gui/kit/widgets/Label_Orvandell.h"

// A ComboBox_Int with a title, above it or to its left. The box keeps the 110 : 62 aspect of the
// glass artwork stretched over it. The owner adds the items to comboBox; when it hides the title
// it sets titleVisible to match, and the box takes the whole width.
class SuperComboBox_Int : public juce::Component
{
public:
    static constexpr int defaultWidth = 102, defaultHeight = 75;

    SuperComboBox_Int (IndexSource target, bool titleOnRight);

    void setLabelText (const juce::String& text);
    void resized() override;

    ComboBox_Int comboBox;
    bool titleOnRight;
    bool titleVisible = true;
    Label_Orvandell titleLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SuperComboBox_Int)
};
