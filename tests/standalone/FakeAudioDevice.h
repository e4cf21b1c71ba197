#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace qarn::test
{
// A stereo-in, stereo-out device that runs only when a test calls process(); it announces
// one buffer size but process() may deliver any block length.
class FakeAudioDevice : public juce::AudioIODevice
{
public:
    FakeAudioDevice (const juce::String& deviceName, int announcedBufferSize)
        : juce::AudioIODevice (deviceName, "Fake"), bufferSize (announcedBufferSize)
    {
    }

    ~FakeAudioDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return { "out 1", "out 2" }; }
    juce::StringArray getInputChannelNames() override { return { "in 1", "in 2" }; }
    juce::Array<double> getAvailableSampleRates() override { return { 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { bufferSize }; }
    int getDefaultBufferSize() override { return bufferSize; }

    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double, int) override
    {
        activeInputs = inputChannels;
        activeInputs.setRange (2, activeInputs.getHighestBit() + 1, false);
        activeOutputs = outputChannels;
        activeOutputs.setRange (2, activeOutputs.getHighestBit() + 1, false);
        opened = true;
        return {};
    }

    void close() override
    {
        stop();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        if (newCallback != nullptr && callback == nullptr)
        {
            newCallback->audioDeviceAboutToStart (this);
            callback = newCallback;
        }
    }

    void stop() override
    {
        if (auto* old = std::exchange (callback, nullptr))
            old->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    // Runs one block through the callback; `out` gets as many channels and samples as `in`.
    void process (const juce::AudioBuffer<float>& in, juce::AudioBuffer<float>& out)
    {
        out.setSize (activeOutputs.countNumberOfSetBits(), in.getNumSamples());
        out.clear();
        if (callback != nullptr)
            callback->audioDeviceIOCallbackWithContext (in.getArrayOfReadPointers(),
                                                        activeInputs.countNumberOfSetBits(),
                                                        out.getArrayOfWritePointers(),
                                                        out.getNumChannels(),
                                                        in.getNumSamples(),
                                                        {});
    }

private:
    int bufferSize;
    juce::BigInteger activeInputs, activeOutputs;
    bool opened = false;
    juce::AudioIODeviceCallback* callback = nullptr;
};

// Offers one FakeAudioDevice and remembers the one it created last.
class FakeAudioDeviceType : public juce::AudioIODeviceType
{
public:
    explicit FakeAudioDeviceType (int announcedBufferSize = 64)
        : juce::AudioIODeviceType ("Fake"), bufferSize (announcedBufferSize)
    {
    }

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return { "Fake Device" }; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override { return device != nullptr ? 0 : -1; }
    bool hasSeparateInputsAndOutputs() const override { return false; }

    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override
    {
        if (outputDeviceName != "Fake Device" && inputDeviceName != "Fake Device")
            return nullptr;
        lastCreated = new FakeAudioDevice ("Fake Device", bufferSize);
        return lastCreated;
    }

    FakeAudioDevice* lastCreated = nullptr;

private:
    int bufferSize;
};
} // namespace qarn::test
