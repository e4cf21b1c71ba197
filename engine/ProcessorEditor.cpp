#include "engine/Processor.h"
#include "gui/editor/Editor.h"

// The one place where the processor names an editor.

juce::AudioProcessorEditor* Processor::createEditor()
{
    return new Editor (*this);
}
