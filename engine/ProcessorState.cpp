#include "engine/Processor.h"

// The state document: host state and preset form.

juce::String stateTagName()
{
    return "OrvandellQARN";
}

void Processor::writeStateXml (juce::XmlElement&) {}

void Processor::applyPresetXml (const juce::XmlElement*) {}

void Processor::getStateInformation (juce::MemoryBlock&) {}

void Processor::setStateInformation (const void*, int) {}
