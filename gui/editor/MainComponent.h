#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Processor;

// The editor's control panel, laid over the whole editor above the meters. It reads the editor's
// scale factor through the pointer whenever it lays out.
class MainComponent : public juce::Component
{
public:
    MainComponent (Processor& processorToUse, float* editorScale);
    ~MainComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    Processor& processor;
    float* scale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
