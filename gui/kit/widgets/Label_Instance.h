#pragma once

#include "gui/kit/widgets/Label_String.h"

// The instance label: a Label_String that draws its own text (the height follows the label). Its
// editor takes no more characters than a state holds (StateAttributes::maxTextLength), typed or
// pasted.
class Label_Instance : public Label_String
{
public:
    explicit Label_Instance (juce::String* target)
        : Label_String (target)
    {
    }

    void paint (juce::Graphics&) override;

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Label_Instance)
};
