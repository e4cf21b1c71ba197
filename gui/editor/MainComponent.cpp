#include "gui/editor/MainComponent.h"

#include "engine/Processor.h"

MainComponent::MainComponent (Processor& processorToUse, float* editorScale)
    : processor (processorToUse), scale (editorScale)
{
    // No controls yet: clicks go through to the meters beneath.
    setInterceptsMouseClicks (false, true);
}

MainComponent::~MainComponent() = default;

void MainComponent::paint (juce::Graphics&) {}

void MainComponent::resized() {}
