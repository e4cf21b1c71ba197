#include "engine/Processor.h"

// The meter engine's audio block. For now the audio passes through untouched.

void Processor::prepareToPlay (double newSampleRate, int)
{
    if (newSampleRate > 0.0)
        sampleRate = static_cast<float> (newSampleRate);
    monoInput = getTotalNumInputChannels() == 1;
    if (monoInput || settingOn (Setting::ForceMono))
        settingParams[Setting::ShowDualMeters]->setValue (0.0f);
    updateBallistics();
}

void Processor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

void Processor::processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) {}

void Processor::updateBallistics() {}
