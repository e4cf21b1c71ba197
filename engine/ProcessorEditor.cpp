#include "engine/Processor.h"

// The one place where the processor names an editor.

juce::AudioProcessorEditor* Processor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
