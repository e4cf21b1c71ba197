/*
 * Hosts the plug-in's processor in a stand-alone program: the constructor creates the processor,
 * registers this object as the device manager's audio callback and the player as its MIDI input
 * callback, opens the device from the stored setup, restores the stored processor state and only
 * then attaches the processor to the player. Each device block passes through
 * audioDeviceIOCallbackWithContext, which maps the device's active channels onto the fixed channel
 * set that audioDeviceAboutToStart worked out, putting silence or spare buffers where a channel
 * has no data. A message-thread timer drives watchAudioDevice: a device that stops on its own
 * switches the timer to a faster rate that feeds silent blocks to the player and retries the lost
 * setup until the device plays again or the user picks another. The destructor writes the device
 * setup and the mute switch back to the settings.
 */
#include "standalone/StandalonePluginHolder.h"

#include "standalone/DeviceSetupStore.h"
#include "standalone/SettingsValues.h"

#include <algorithm>
#include <atomic>
#include <iostream>

namespace juce
{
// init prints this to standard error at most once per process.
const char* const StandalonePluginHolder::noDeviceMessage =
    "QARN: no audio device could be opened; choose one under Options > \"Audio/MIDI Settings...\"";

namespace
{
constexpr int watchIntervalMs = 100; // looking for a device that stopped by itself
constexpr int restIntervalMs = 30;   // feeding silence while it is gone
// Minimum gap between attempts to reopen a lost device; it is checked on each rest tick, so
// attempts fall on a multiple of restIntervalMs.
constexpr double reopenIntervalMs = 2000.0;

// Where each of `wanted` channels of a device that offers `offered` takes its audio from: the
// device's active channels in order, with the lowest inactive ones in between where fewer are
// active (a JACK port without a connection). Each entry is the channel's place among the active
// ones, or -1 for an inactive channel.
std::vector<int> channelPlaces (const BigInteger& active, int offered, int wanted)
{
    const auto numActive = active.countNumberOfSetBits();
    // The result has wanted entries, but never more than the larger of the offered and active
    // counts. Example: active bits {0, 2}, offered 4, wanted 3: count = min(3, max(4, 2)) = 3.
    const auto count = jmax (0, jmin (wanted, jmax (offered, numActive)));

    std::vector<int> channels;
    // In the example this collects channels 0 and 2.
    for (int ch = active.findNextSetBit (0); ch >= 0 && static_cast<int> (channels.size()) < count;
         ch = active.findNextSetBit (ch + 1))
        channels.push_back (ch);
    // Reached only while fewer than count channels are active; bits past the highest set one read
    // as inactive, so the loop always finds enough. In the example channel 1 is added.
    for (int ch = 0; static_cast<int> (channels.size()) < count; ++ch)
        if (! active[ch])
            channels.push_back (ch);
    // Sorting puts the inactive channels between the active ones by channel number: {0, 1, 2}.
    std::sort (channels.begin(), channels.end());

    std::vector<int> places;
    for (const auto ch : channels)
        places.push_back (active[ch] ? active.getBitRange (0, ch).countNumberOfSetBits() : -1);
    return places;
}
} // namespace

// The player reads only the rate, the block size and the counts of active channels.
class StandalonePluginHolder::OpenedDeviceView : public AudioIODevice
{
public:
    // Marks channels 0..ins-1 and 0..outs-1 as active, however many ports the real device has
    // connected; the overrides for opening and running do nothing because the player only queries
    // this view.
    OpenedDeviceView (const AudioIODevice& device, double rate, int blockSize, int ins, int outs)
        : AudioIODevice (device.getName(), device.getTypeName()),
          sampleRate (rate),
          bufferSize (blockSize)
    {
        inputs.setRange (0, ins, true);
        outputs.setRange (0, outs, true);
    }

    StringArray getOutputChannelNames() override { return {}; }
    StringArray getInputChannelNames() override { return {}; }
    Array<double> getAvailableSampleRates() override { return { sampleRate }; }
    Array<int> getAvailableBufferSizes() override { return { bufferSize }; }
    int getDefaultBufferSize() override { return bufferSize; }
    String open (const BigInteger&, const BigInteger&, double, int) override { return {}; }
    void close() override {}
    bool isOpen() override { return true; }
    void start (AudioIODeviceCallback*) override {}
    void stop() override {}
    bool isPlaying() override { return false; }
    String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    BigInteger getActiveOutputChannels() const override { return outputs; }
    BigInteger getActiveInputChannels() const override { return inputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    const double sampleRate;
    const int bufferSize;

private:
    BigInteger inputs, outputs;
};

StandalonePluginHolder::StandalonePluginHolder (PropertySet* settingsToUse, bool takeOwnershipOfSettings,
                                                const String& preferredDefaultDeviceName,
                                                const AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions,
                                                const Array<PluginInOuts>& channels, bool shouldAutoOpenMidiDevices,
                                                std::vector<std::unique_ptr<AudioIODeviceType>> deviceTypes)
    : settings (settingsToUse, takeOwnershipOfSettings),
      channelConfiguration (channels),
      autoOpenMidiDevices (shouldAutoOpenMidiDevices)
{
    // Copied so that init can pass it to reloadAudioDeviceState after the caller's setup may be
    // gone.
    if (preferredSetupOptions != nullptr)
        options = std::make_unique<AudioDeviceManager::AudioDeviceSetup> (*preferredSetupOptions);

    // The device manager adds the system's types (ALSA, JACK) only when it has none yet.
    for (auto& type : deviceTypes)
        deviceManager.addAudioDeviceType (std::move (type));

    // The listener keeps the audio thread's muteInput in step with this switch;
    // reloadAudioDeviceState later replaces the value with the stored one.
    shouldMuteInput.addListener (this);
    shouldMuteInput = true;

    // Must come before the channel counts below, which read the processor's main buses.
    createPlugin();

    // Without a configuration, input is enabled only if the processor's main input bus has
    // channels; otherwise the first configuration's input count decides.
    const auto inChannels = channelConfiguration.isEmpty()
                                ? getNumInputChannels()
                                : static_cast<int> (channelConfiguration.getReference (0).numIns);
    init (inChannels > 0, preferredDefaultDeviceName);
}

StandalonePluginHolder::~StandalonePluginHolder()
{
    // Deleting a null component does nothing, so this is harmless when no dialog is open; the
    // timer stops next, so no watch or reopen runs during teardown.
    delete settingsDialog.getComponent();
    stopTimer();

    // Detaches the processor from the player before destroying it.
    deletePlugin();

    if (settings != nullptr)
    {
        // The device setup is written only here, at destruction: the manager's state XML and its
        // enabled MIDI inputs go through setupToStore, and the result is stored under
        // audioSetupKey.
        const auto xml = qarn::DeviceSetupStore::setupToStore (
            deviceManager.createStateXml().get(), qarn::DeviceSetupStore::enabledMidiInputs (deviceManager));
        settings->setValue (audioSetupKey, xml.get());
        settings->setValue (muteInputKey, static_cast<bool> (shouldMuteInput.getValue()));
    }

    // Unregistered after deletePlugin, so the player no longer holds a processor by now.
    deviceManager.removeMidiInputDeviceCallback ({}, &player);
    deviceManager.removeAudioCallback (this);
    shouldMuteInput.removeListener (this);
}

//==============================================================================
void StandalonePluginHolder::init (bool enableAudioInput, const String& preferredDefaultDeviceName)
{
    deviceManager.addAudioCallback (this);
    deviceManager.addMidiInputDeviceCallback ({}, &player);

    // Opening the device can already call audioDeviceAboutToStart; the processor is attached only
    // at startPlaying below.
    reloadAudioDeviceState (enableAudioInput, preferredDefaultDeviceName, options.get());
    startTimer (watchIntervalMs);

    // The program runs silent without a device; say so once a run, and where to pick one.
    static std::atomic<bool> saidNoDevice { false };
    // The flag is static, so with several holders in one process the line is still printed once.
    if (deviceManager.getCurrentAudioDevice() == nullptr && ! saidNoDevice.exchange (true))
        std::cerr << noDeviceMessage << std::endl;

    // Restored before the processor is attached to the player, so no block runs meanwhile.
    if (settings != nullptr)
    {
        // JUCE's decoder takes the byte count on trust ("-1.AAAA" asks for 2^64 - 1 bytes).
        MemoryBlock data;
        // Only a value that decodeState accepts reaches the processor; otherwise it keeps the
        // fresh state from createPlugin.
        if (qarn::SettingsValues::decodeState (settings->getValue (filterStateKey), data))
            processor->setStateInformation (data.getData(), static_cast<int> (data.getSize()));
    }

    startPlaying();
}

void StandalonePluginHolder::createPlugin()
{
    // Marks the processor created by createPluginFilter as stand-alone; the type is reset right
    // after, so processors created elsewhere are not marked.
    AudioProcessor::setTypeOfNextNewPlugin (AudioProcessor::wrapperType_Standalone);
    processor.reset (createPluginFilter());
    AudioProcessor::setTypeOfNextNewPlugin (AudioProcessor::wrapperType_Undefined);

    processor->disableNonMainBuses();
    // The processor reports these until the player prepares it for a device's rate and block size.
    processor->setRateAndBufferSizeDetails (44100, 512);

    const auto ins = channelConfiguration.isEmpty() ? getNumInputChannels() : channelConfiguration[0].numIns;
    const auto outs = channelConfiguration.isEmpty() ? getNumOutputChannels() : channelConfiguration[0].numOuts;
    // Decides whether the settings dialog shows the mute toggle: only a processor with both inputs
    // and outputs gets it.
    processorHasPotentialFeedbackLoop = ins > 0 && outs > 0;
}

void StandalonePluginHolder::deletePlugin()
{
    // The processor leaves the player first, so no block runs it while it is being destroyed.
    stopPlaying();
    processor = nullptr;
}

int StandalonePluginHolder::getNumInputChannels() const
{
    // Zero when there is no processor or no main input bus; getNumOutputChannels does the same for
    // outputs.
    if (processor == nullptr)
        return 0;
    auto* bus = processor->getBus (true, 0);
    return bus != nullptr ? bus->getNumberOfChannels() : 0;
}

int StandalonePluginHolder::getNumOutputChannels() const
{
    if (processor == nullptr)
        return 0;
    auto* bus = processor->getBus (false, 0);
    return bus != nullptr ? bus->getNumberOfChannels() : 0;
}

void StandalonePluginHolder::startPlaying()
{
    player.setProcessor (processor.get());
}

void StandalonePluginHolder::stopPlaying()
{
    player.setProcessor (nullptr);
}

void StandalonePluginHolder::savePluginState()
{
    if (settings != nullptr && processor != nullptr)
    {
        MemoryBlock data;
        processor->getStateInformation (data);
        // Stored as base64 text; init reads it back through decodeState.
        settings->setValue (filterStateKey, data.toBase64Encoding());
    }
}

void StandalonePluginHolder::reloadAudioDeviceState (bool enableAudioInput, const String& preferredDefaultDeviceName,
                                                     const AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions)
{
    std::unique_ptr<XmlElement> savedState;

    if (settings != nullptr)
    {
        // Through the same checks as every outside document: JUCE's reader of the device
        // setup would freeze on some texts and overflow on some numbers.
        savedState = qarn::SettingsValues::readDeviceSetup (settings->getValue (audioSetupKey));
        // A missing or unreadable value leaves the input muted.
        shouldMuteInput.setValue (qarn::SettingsValues::readSwitch (settings->getValue (muteInputKey)).value_or (true));
    }

    auto totalInChannels = getNumInputChannels();
    auto totalOutChannels = getNumOutputChannels();

    // The first configuration overrides the processor's bus counts, as in the constructor.
    if (! channelConfiguration.isEmpty())
    {
        totalInChannels = channelConfiguration.getReference (0).numIns;
        totalOutChannels = channelConfiguration.getReference (0).numOuts;
    }

    // audioDeviceAboutToStart builds the channel places from these. With input disabled,
    // inputsWanted is 0 even when the processor has inputs; negative counts become 0.
    inputsWanted = enableAudioInput ? jmax (0, totalInChannels) : 0;
    outputsWanted = jmax (0, totalOutChannels);

    // The error text is not shown: without a device the program runs silent.
    deviceManager.initialise (enableAudioInput ? totalInChannels : 0, totalOutChannels, savedState.get(), true,
                              preferredDefaultDeviceName, preferredSetupOptions);
}

//==============================================================================
void StandalonePluginHolder::showAudioSettingsDialog()
{
    DialogWindow::LaunchOptions o;

    int maxNumInputs = 0, maxNumOutputs = 0;

    if (channelConfiguration.size() > 0)
    {
        auto& defaultConfig = channelConfiguration.getReference (0);
        maxNumInputs = jmax (0, static_cast<int> (defaultConfig.numIns));
        maxNumOutputs = jmax (0, static_cast<int> (defaultConfig.numOuts));
    }

    // When a processor exists, its buses' default layouts replace the configuration's counts as
    // the dialog's maxima.
    if (processor != nullptr)
    {
        if (auto* bus = processor->getBus (true, 0))
            maxNumInputs = jmax (0, bus->getDefaultLayout().size());
        if (auto* bus = processor->getBus (false, 0))
            maxNumOutputs = jmax (0, bus->getDefaultLayout().size());
    }

    auto content = std::make_unique<SettingsComponent> (*this, deviceManager, maxNumInputs, maxNumOutputs);
    content->setSize (500, 550);

    o.dialogTitle = TRANS ("Audio/MIDI Settings");
    o.dialogBackgroundColour = content->getLookAndFeel().findColour (ResizableWindow::backgroundColourId);
    // The dialog owns the content from here on.
    o.content.setOwned (content.release());
    o.escapeKeyTriggersCloseButton = true;
    o.useNativeTitleBar = true;
    o.resizable = false;

    // The SafePointer becomes null once the dialog is gone, which is how reopenLostDevice tells
    // whether the user is still choosing.
    settingsDialog = o.launchAsync();
}

//==============================================================================
void StandalonePluginHolder::audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                                               int numInputChannels, float* const* outputChannelData,
                                                               int numOutputChannels, int numSamples,
                                                               const AudioIODeviceCallbackContext& context)
{
    // Device outputs that none of the player's channels take (a port connected beyond them).
    for (int ch = 0; ch < numOutputChannels; ++ch)
        if (outputChannelData[ch] != nullptr
            && (static_cast<size_t> (ch) >= deviceOutputTaken.size() || ! deviceOutputTaken[static_cast<size_t> (ch)]))
            FloatVectorOperations::clear (outputChannelData[ch], numSamples);

    // Read once per block, so every piece of a split block is muted alike.
    const auto muted = muteInput.load();
    const auto numIns = static_cast<int> (playerInputs.size());
    const auto numOuts = static_cast<int> (playerOutputs.size());

    // When every player channel has device data, the whole block goes to the player in one call
    // with the device's own pointers.
    if (! fillPlayerChannels (inputChannelData, numInputChannels, outputChannelData, numOutputChannels, 0, muted))
    {
        player.audioDeviceIOCallbackWithContext (playerInputs.data(), numIns, playerOutputs.data(), numOuts, numSamples,
                                                 context);
        return;
    }

    // Silence or spare outputs stand in for some channels, and they hold only the block size
    // the device announced: a longer block goes through in pieces that fit.
    const auto chunkLength = emptyBuffer.getNumSamples();
    // Also reached after audioDeviceStopped, which sets emptyBuffer to zero samples.
    if (chunkLength <= 0)
    {
        // A device that announced no buffer size: nothing to feed the player with.
        for (int ch = 0; ch < numOutputChannels; ++ch)
            if (outputChannelData[ch] != nullptr)
                FloatVectorOperations::clear (outputChannelData[ch], numSamples);
        return;
    }

    // Example: chunk 512 and 1200 samples give pieces of 512, 512 and 176 samples starting at 0,
    // 512 and 1024. Silence and spare buffers are reused from sample 0 for each piece, which fits
    // because no piece is longer than the chunk.
    for (int start = 0; start < numSamples; start += chunkLength)
    {
        // The first piece's pointers were set by the call above; later pieces offset only the
        // device pointers by start.
        if (start > 0)
            fillPlayerChannels (inputChannelData, numInputChannels, outputChannelData, numOutputChannels, start, muted);
        player.audioDeviceIOCallbackWithContext (playerInputs.data(), numIns, playerOutputs.data(), numOuts,
                                                 jmin (chunkLength, numSamples - start), context);
    }
}

bool StandalonePluginHolder::fillPlayerChannels (const float* const* inputChannelData, int numInputChannels,
                                                 float* const* outputChannelData, int numOutputChannels, int start,
                                                 bool muted)
{
    auto ownBuffers = false;

    for (size_t ch = 0; ch < playerInputs.size(); ++ch)
    {
        const auto place = inputPlaces[ch];
        // A muted input, an inactive one (place -1) or a place past the device's current count
        // reads silence.
        const auto* data = (! muted && place >= 0 && place < numInputChannels) ? inputChannelData[place] : nullptr;
        ownBuffers = ownBuffers || data == nullptr;
        playerInputs[ch] = data != nullptr ? data + start : emptyBuffer.getReadPointer (0);
    }

    for (size_t ch = 0; ch < playerOutputs.size(); ++ch)
    {
        const auto place = outputPlaces[ch];
        auto* data = (place >= 0 && place < numOutputChannels) ? outputChannelData[place] : nullptr;
        ownBuffers = ownBuffers || data == nullptr;
        // A spare output is written by the player and never reaches the device.
        playerOutputs[ch] = data != nullptr ? data + start : spareOutputs.getWritePointer (static_cast<int> (ch));
    }

    // True when any channel uses emptyBuffer or spareOutputs, which only hold one announced block.
    return ownBuffers;
}

void StandalonePluginHolder::audioDeviceAboutToStart (AudioIODevice* device)
{
    const auto bufferSize = device->getCurrentBufferSizeSamples();
    inputPlaces = channelPlaces (device->getActiveInputChannels(), device->getInputChannelNames().size(), inputsWanted);
    outputPlaces =
        channelPlaces (device->getActiveOutputChannels(), device->getOutputChannelNames().size(), outputsWanted);

    const auto inputs = static_cast<int> (inputPlaces.size());
    const auto outputs = static_cast<int> (outputPlaces.size());

    // Indexed by place among the active outputs, as the callback's arrays are; entries left false
    // are cleared in every block.
    deviceOutputTaken.assign (static_cast<size_t> (device->getActiveOutputChannels().countNumberOfSetBits()), false);
    for (const auto place : outputPlaces)
        if (place >= 0)
            deviceOutputTaken[static_cast<size_t> (place)] = true;

    // At least one channel, so getReadPointer(0) is valid even with no inputs; a buffer size of 0
    // leads the callback to clear all outputs.
    emptyBuffer.setSize (jmax (1, inputs), bufferSize);
    emptyBuffer.clear();
    spareOutputs.setSize (outputs, bufferSize);
    playerInputs.assign (static_cast<size_t> (inputs), nullptr);
    playerOutputs.assign (static_cast<size_t> (outputs), nullptr);

    // Sized by the place lists, so the player's channel counts stay what channelPlaces gave,
    // whichever ports are connected later.
    openedDevice =
        std::make_unique<OpenedDeviceView> (*device, device->getCurrentSampleRate(), bufferSize, inputs, outputs);
    deviceStopped = false;

    // The player is prepared with the view, not the device.
    player.audioDeviceAboutToStart (openedDevice.get());
    player.setMidiOutput (deviceManager.getDefaultMidiOutput());
}

void StandalonePluginHolder::audioDeviceStopped()
{
    // The player lets go of the MIDI output and the device before deviceStopped is set below.
    player.setMidiOutput (nullptr);
    player.audioDeviceStopped();
    emptyBuffer.setSize (0, 0);
    // Last: the watch takes this for a device that is gone only once the player has let go.
    deviceStopped = true;
}

void StandalonePluginHolder::timerCallback()
{
    watchAudioDevice (Time::getMillisecondCounterHiRes());
}

//==============================================================================
void StandalonePluginHolder::watchAudioDevice (double nowMs)
{
    auto* device = deviceManager.getCurrentAudioDevice();

    // While lost, the timer runs at restIntervalMs and this branch handles every tick.
    if (deviceLost)
    {
        if (device != nullptr && device->isPlaying())
        {
            // The message is printed only if the same device came back; any playing device ends
            // the rest.
            if (device->getName() == lostDeviceName)
                std::cerr << "QARN: the audio device \"" << device->getName() << "\" (" << device->getTypeName()
                          << ") is open again" << std::endl;
            endRest();
            return;
        }

        // Silence is fed before any reopen attempt, so the meters keep falling even while
        // reopening takes time.
        feedRest (nowMs);

        if (nowMs >= nextReopenMs)
        {
            // Example: lost at 1000 ms, the first attempt comes at 3000 ms, the next at 5000 ms,
            // as long as the device does not play.
            nextReopenMs = nowMs + reopenIntervalMs;
            reopenLostDevice();
        }
        return;
    }

    // The device manager restarts a device within the same message-thread call that stopped
    // it, so a device found stopped here stopped by itself. One left without any channel
    // (chosen so in the dialog) is not playing either, and is not gone.
    if (! deviceStopped.load() || device == nullptr || device->isPlaying())
        return;
    const auto setup = deviceManager.getAudioDeviceSetup();
    // No active input or output channel means the device was left without channels on purpose.
    if (setup.inputChannels.isZero() && setup.outputChannels.isZero())
        return;

    beginRest (*device, nowMs);
}

void StandalonePluginHolder::beginRest (AudioIODevice& device, double nowMs)
{
    deviceLost = true;
    lostSetup = deviceManager.getAudioDeviceSetup();
    lostDeviceName = device.getName();
    // reopenLostDevice compares the manager's state with this text to find a user's change.
    lostStateXml = deviceStateText();
    nextReopenMs = nowMs + reopenIntervalMs;
    // Feeding starts from now, so no blocks are owed at the start.
    restFedUntilMs = nowMs;

    std::cerr << "QARN: the audio device \"" << device.getName() << "\" (" << device.getTypeName()
              << ") stopped; QARN reopens it when it is back, or choose one under Options > \"Audio/MIDI Settings...\""
              << std::endl;

    // The meters go on as in silence, at the rate and block size the device had.
    if (openedDevice != nullptr && openedDevice->sampleRate > 0.0 && openedDevice->bufferSize > 0)
    {
        // Every input pointer refers to the one silent channel of restInputs.
        const auto ins = openedDevice->getActiveInputChannels().countNumberOfSetBits();
        const auto outs = openedDevice->getActiveOutputChannels().countNumberOfSetBits();
        restInputs.setSize (1, openedDevice->bufferSize);
        restInputs.clear();
        restOutputs.setSize (outs, openedDevice->bufferSize);
        restInputPointers.assign (static_cast<size_t> (ins), restInputs.getReadPointer (0));
        // The player was stopped by audioDeviceStopped; it is prepared again with the same view so
        // the processor receives blocks at the old rate and block size.
        player.audioDeviceAboutToStart (openedDevice.get());
    }

    startTimer (restIntervalMs);
}

void StandalonePluginHolder::feedRest (double nowMs)
{
    // Nothing to feed when beginRest found no usable view and left restOutputs empty.
    if (restOutputs.getNumSamples() <= 0 || openedDevice == nullptr)
        return;

    const auto blockSize = restOutputs.getNumSamples();
    // Example: 512 samples at 48000 Hz last about 10.7 ms, so a 30 ms tick feeds two or three
    // blocks.
    const auto blockMs = 1000.0 * blockSize / openedDevice->sampleRate;

    // After a stall of the message thread, a quarter of a second is enough to catch up.
    restFedUntilMs = jmax (restFedUntilMs, nowMs - 250.0);
    while (restFedUntilMs + blockMs <= nowMs)
    {
        restOutputs.clear();
        player.audioDeviceIOCallbackWithContext (restInputPointers.data(), static_cast<int> (restInputPointers.size()),
                                                 restOutputs.getArrayOfWritePointers(), restOutputs.getNumChannels(),
                                                 blockSize, {});
        // Advancing by whole blocks keeps the remainder for the next tick, so the average rate
        // matches the device's.
        restFedUntilMs += blockMs;
    }
}

void StandalonePluginHolder::endRest()
{
    deviceLost = false;
    restInputs.setSize (0, 0);
    restOutputs.setSize (0, 0);
    restInputPointers.clear();
    // Back to the slower watch for devices that stop.
    startTimer (watchIntervalMs);
}

void StandalonePluginHolder::reopenLostDevice()
{
    // The user may be choosing a device: leave it to them, and to what they chose.
    if (settingsDialog != nullptr)
        return;
    // A different manager state means the user chose another device or setup; the rest ends
    // without a reopen.
    if (deviceStateText() != lostStateXml)
    {
        // If nothing plays after the user's choice, the player is stopped, since beginRest had
        // prepared it with the view.
        if (auto* device = deviceManager.getCurrentAudioDevice(); device == nullptr || ! device->isPlaying())
            player.audioDeviceStopped();
        endRest();
        return;
    }

    // The device itself is of no more use (JACK's has lost its client): open the setup afresh.
    if (auto* type = deviceManager.getCurrentDeviceTypeObject())
        type->scanForDevices();
    deviceManager.closeAudioDevice();
    auto setup = lostSetup;
    // False passes the setup without marking it as a device the user chose.
    deviceManager.setAudioDeviceSetup (setup, false);
}

String StandalonePluginHolder::deviceStateText() const
{
    auto xml = deviceManager.createStateXml();
    // Empty when the manager gives no state XML; the empty text is then compared like any other.
    return xml != nullptr ? xml->toString() : String();
}

void StandalonePluginHolder::valueChanged (Value& value)
{
    // The audio thread reads this atomic once per block.
    muteInput = static_cast<bool> (value.getValue());
}

//==============================================================================
StandalonePluginHolder::SettingsComponent::SettingsComponent (StandalonePluginHolder& pluginHolder,
                                                              AudioDeviceManager& manager, int maxAudioInputChannels,
                                                              int maxAudioOutputChannels)
    : owner (pluginHolder),
      deviceSelector (manager, 0, maxAudioInputChannels, 0, maxAudioOutputChannels, true,
                      (pluginHolder.processor != nullptr && pluginHolder.processor->producesMidi()), true, false),
      shouldMuteLabel ("Feedback Loop:", "Feedback Loop:"),
      shouldMuteButton ("Mute audio input")
{
    setOpaque (true);

    shouldMuteButton.setClickingTogglesState (true);
    // The toggle shares the holder's Value, so a click updates shouldMuteInput, and through
    // valueChanged the audio thread's flag.
    shouldMuteButton.getToggleStateValue().referTo (owner.shouldMuteInput);

    addAndMakeVisible (deviceSelector);

    // The mute toggle and its label exist only for a processor with both inputs and outputs.
    if (owner.processorHasPotentialFeedbackLoop)
    {
        addAndMakeVisible (shouldMuteButton);
        addAndMakeVisible (shouldMuteLabel);
        shouldMuteLabel.attachToComponent (&shouldMuteButton, true);
    }
}

void StandalonePluginHolder::SettingsComponent::paint (Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (ResizableWindow::backgroundColourId));
}

void StandalonePluginHolder::SettingsComponent::resized()
{
    auto r = getLocalBounds();

    if (owner.processorHasPotentialFeedbackLoop)
    {
        const auto itemHeight = deviceSelector.getItemHeight();
        const auto width = r.getWidth();
        // Example: width 500 places the toggle at x 175, 300 wide, half an item height from the
        // top.
        shouldMuteButton.setBounds (static_cast<int> (width * 0.35), itemHeight / 2, static_cast<int> (width * 0.6),
                                    itemHeight);
        // The selector starts one and a half item heights down, below the toggle.
        r.removeFromTop (itemHeight);
        r.removeFromTop (itemHeight / 2);
    }

    deviceSelector.setBounds (r);
}
} // namespace juce
