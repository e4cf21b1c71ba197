#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <vector>

namespace qarn::test
{
// A device (stereo in and out unless told otherwise) that runs only when a test calls
// process(); it announces one buffer size but process() may deliver any block length.
class FakeAudioDevice : public juce::AudioIODevice
{
public:
    FakeAudioDevice (const juce::String& deviceName, int announcedBufferSize, int inputs = 2, int outputs = 2)
        : juce::AudioIODevice (deviceName, "Fake"),
          bufferSize (announcedBufferSize),
          numInputs (inputs),
          numOutputs (outputs)
    {
    }

    ~FakeAudioDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return names ("out", numOutputs); }
    juce::StringArray getInputChannelNames() override { return names ("in", numInputs); }
    juce::Array<double> getAvailableSampleRates() override { return { 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { bufferSize }; }
    int getDefaultBufferSize() override { return bufferSize; }

    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double,
                       int) override
    {
        activeInputs = inputChannels;
        activeInputs.setRange (numInputs, activeInputs.getHighestBit() + 1, false);
        activeOutputs = outputChannels;
        activeOutputs.setRange (numOutputs, activeOutputs.getHighestBit() + 1, false);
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

    // As JUCE's JACK device does when a port is connected or disconnected: the callback
    // restarts with only the connected channels active.
    void restartWithActive (const juce::BigInteger& inputs, const juce::BigInteger& outputs)
    {
        auto* old = callback;
        stop();
        activeInputs = inputs;
        activeOutputs = outputs;
        start (old);
    }

    // As JUCE's JACK device does when its server goes away: it stops and closes itself.
    void stopByItself() { close(); }

    // Runs one block through the callback. Like JACK's device it passes only the active input
    // channels of `in`, in order; `out` gets one channel per active output.
    void process (const juce::AudioBuffer<float>& in, juce::AudioBuffer<float>& out)
    {
        out.setSize (activeOutputs.countNumberOfSetBits(), in.getNumSamples());
        out.clear();
        std::vector<const float*> inputs;
        for (int ch = 0; ch < in.getNumChannels(); ++ch)
            if (activeInputs[ch])
                inputs.push_back (in.getReadPointer (ch));
        if (callback != nullptr)
            callback->audioDeviceIOCallbackWithContext (inputs.data(), static_cast<int> (inputs.size()),
                                                        out.getArrayOfWritePointers(), out.getNumChannels(),
                                                        in.getNumSamples(), {});
    }

private:
    static juce::StringArray names (const juce::String& prefix, int count)
    {
        juce::StringArray result;
        for (int i = 1; i <= count; ++i)
            result.add (prefix + " " + juce::String (i));
        return result;
    }

    int bufferSize, numInputs, numOutputs;
    juce::BigInteger activeInputs, activeOutputs;
    bool opened = false;
    juce::AudioIODeviceCallback* callback = nullptr;
};

// Offers one FakeAudioDevice and remembers the one it created last. While `available` is
// false (a JACK server that is down) it offers none.
class FakeAudioDeviceType : public juce::AudioIODeviceType
{
public:
    explicit FakeAudioDeviceType (int announcedBufferSize = 64, int inputs = 2, int outputs = 2)
        : juce::AudioIODeviceType ("Fake"),
          bufferSize (announcedBufferSize),
          numInputs (inputs),
          numOutputs (outputs)
    {
    }

    void scanForDevices() override { scanned = available; }
    juce::StringArray getDeviceNames (bool) const override
    {
        return scanned ? juce::StringArray { "Fake Device" } : juce::StringArray();
    }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override { return device != nullptr ? 0 : -1; }
    bool hasSeparateInputsAndOutputs() const override { return false; }

    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName,
                                       const juce::String& inputDeviceName) override
    {
        if (! available || (outputDeviceName != "Fake Device" && inputDeviceName != "Fake Device"))
            return nullptr;
        lastCreated = new FakeAudioDevice ("Fake Device", bufferSize, numInputs, numOutputs);
        return lastCreated;
    }

    FakeAudioDevice* lastCreated = nullptr;
    bool available = true;

private:
    int bufferSize, numInputs, numOutputs;
    bool scanned = true;
};
} // namespace qarn::test
