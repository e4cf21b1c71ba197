/*
 * Test doubles that stand in for a host or for a parameter's own listeners. Each one registers
 * itself on construction and unregisters on destruction, and tallies the callbacks JUCE delivers
 * so a test can assert how many value changes and gesture begins and ends a widget caused. Each
 * holds a reference, so the processor or parameter must outlive the listener.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace qarn::test
{
// Stands in for the host: counts what the processor tells it about its parameters.
struct HostListener : juce::AudioProcessorListener
{
    explicit HostListener (juce::AudioProcessor& p)
        : processor (p)
    {
        processor.addListener (this);
    }
    ~HostListener() override { processor.removeListener (this); }

    // Every change counts once, whatever the parameter index or value, so a test sees how many
    // notifications arrived but not which parameter sent them.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestureBegins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestureEnds; }

    // Zeroes all three tallies so the assertions that follow count only what happens after this
    // point.
    void reset() { changes = gestureBegins = gestureEnds = 0; }

    juce::AudioProcessor& processor;
    int changes = 0, gestureBegins = 0, gestureEnds = 0;
};

// Counts the messages one parameter sends to its own listeners.
struct ParameterListener : juce::AudioProcessorParameter::Listener
{
    explicit ParameterListener (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }
    ~ParameterListener() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    int changes = 0;
};
} // namespace qarn::test
