#include "standalone/StandalonePluginHolder.h"

#include "standalone/SettingsValues.h"

#include <algorithm>
#include <atomic>
#include <iostream>

namespace juce
{
const char* const StandalonePluginHolder::noDeviceMessage =
    "QARN: no audio device could be opened; choose one under Options > \"Audio/MIDI Settings...\"";

StandalonePluginHolder::StandalonePluginHolder (PropertySet* settingsToUse,
                                                bool takeOwnershipOfSettings,
                                                const String& preferredDefaultDeviceName,
                                                const AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions,
                                                const Array<PluginInOuts>& channels,
                                                bool shouldAutoOpenMidiDevices,
                                                std::vector<std::unique_ptr<AudioIODeviceType>> deviceTypes)
    : settings (settingsToUse, takeOwnershipOfSettings),
      channelConfiguration (channels),
      autoOpenMidiDevices (shouldAutoOpenMidiDevices)
{
    if (preferredSetupOptions != nullptr)
        options = std::make_unique<AudioDeviceManager::AudioDeviceSetup> (*preferredSetupOptions);

    // The device manager adds the system's types (ALSA, JACK) only when it has none yet.
    for (auto& type : deviceTypes)
        deviceManager.addAudioDeviceType (std::move (type));

    shouldMuteInput.addListener (this);
    shouldMuteInput = true;

    createPlugin();

    const auto inChannels = channelConfiguration.isEmpty() ? getNumInputChannels()
                                                           : static_cast<int> (channelConfiguration.getReference (0).numIns);
    init (inChannels > 0, preferredDefaultDeviceName);
}

StandalonePluginHolder::~StandalonePluginHolder()
{
    delete settingsDialog.getComponent();
    stopTimer();

    deletePlugin();

    if (settings != nullptr)
    {
        auto xml = deviceManager.createStateXml();
        settings->setValue (audioSetupKey, xml.get());
        settings->setValue (muteInputKey, static_cast<bool> (shouldMuteInput.getValue()));
    }

    deviceManager.removeMidiInputDeviceCallback ({}, &player);
    deviceManager.removeAudioCallback (this);
    shouldMuteInput.removeListener (this);
}

//==============================================================================
void StandalonePluginHolder::init (bool enableAudioInput, const String& preferredDefaultDeviceName)
{
    deviceManager.addAudioCallback (this);
    deviceManager.addMidiInputDeviceCallback ({}, &player);

    reloadAudioDeviceState (enableAudioInput, preferredDefaultDeviceName, options.get());

    // The program runs silent without a device; say so once a run, and where to pick one.
    static std::atomic<bool> saidNoDevice { false };
    if (deviceManager.getCurrentAudioDevice() == nullptr && ! saidNoDevice.exchange (true))
        std::cerr << noDeviceMessage << std::endl;

    // Restored before the processor is attached to the player, so no block runs meanwhile.
    if (settings != nullptr)
    {
        // JUCE's decoder takes the byte count on trust ("-1.AAAA" asks for 2^64 - 1 bytes).
        MemoryBlock data;
        if (qarn::SettingsValues::decodeState (settings->getValue (filterStateKey), data))
            processor->setStateInformation (data.getData(), static_cast<int> (data.getSize()));
    }

    startPlaying();
}

void StandalonePluginHolder::createPlugin()
{
    AudioProcessor::setTypeOfNextNewPlugin (AudioProcessor::wrapperType_Standalone);
    processor.reset (createPluginFilter());
    AudioProcessor::setTypeOfNextNewPlugin (AudioProcessor::wrapperType_Undefined);

    processor->disableNonMainBuses();
    processor->setRateAndBufferSizeDetails (44100, 512);

    const auto ins = channelConfiguration.isEmpty() ? getNumInputChannels() : channelConfiguration[0].numIns;
    const auto outs = channelConfiguration.isEmpty() ? getNumOutputChannels() : channelConfiguration[0].numOuts;
    processorHasPotentialFeedbackLoop = ins > 0 && outs > 0;
}

void StandalonePluginHolder::deletePlugin()
{
    stopPlaying();
    processor = nullptr;
}

int StandalonePluginHolder::getNumInputChannels() const
{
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
        settings->setValue (filterStateKey, data.toBase64Encoding());
    }
}

void StandalonePluginHolder::reloadAudioDeviceState (bool enableAudioInput,
                                                     const String& preferredDefaultDeviceName,
                                                     const AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions)
{
    std::unique_ptr<XmlElement> savedState;

    if (settings != nullptr)
    {
        // Through the same checks as every outside document: JUCE's reader of the device
        // setup would freeze on some texts and overflow on some numbers.
        savedState = qarn::SettingsValues::readDeviceSetup (settings->getValue (audioSetupKey));
        shouldMuteInput.setValue (qarn::SettingsValues::readSwitch (settings->getValue (muteInputKey)).value_or (true));
    }

    auto totalInChannels = getNumInputChannels();
    auto totalOutChannels = getNumOutputChannels();

    if (! channelConfiguration.isEmpty())
    {
        totalInChannels = channelConfiguration.getReference (0).numIns;
        totalOutChannels = channelConfiguration.getReference (0).numOuts;
    }

    // The error text is not shown: without a device the program runs silent.
    deviceManager.initialise (enableAudioInput ? totalInChannels : 0,
                              totalOutChannels,
                              savedState.get(),
                              true,
                              preferredDefaultDeviceName,
                              preferredSetupOptions);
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
    o.content.setOwned (content.release());
    o.escapeKeyTriggersCloseButton = true;
    o.useNativeTitleBar = true;
    o.resizable = false;

    settingsDialog = o.launchAsync();
}

//==============================================================================
void StandalonePluginHolder::audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                                               int numInputChannels,
                                                               float* const* outputChannelData,
                                                               int numOutputChannels,
                                                               int numSamples,
                                                               const AudioIODeviceCallbackContext& context)
{
    if (! muteInput.load())
    {
        player.audioDeviceIOCallbackWithContext (inputChannelData, numInputChannels, outputChannelData,
                                                 numOutputChannels, numSamples, context);
        return;
    }

    emptyBuffer.clear();
    const auto chunkLength = emptyBuffer.getNumSamples();
    // A device that announced no buffer size gets no input channels: the player then feeds
    // the processor silence of its own, and the loop below never runs with a zero step.
    const auto silentChannels = chunkLength > 0 ? jmin (numInputChannels, emptyBuffer.getNumChannels()) : 0;

    if (numSamples <= chunkLength || silentChannels == 0)
    {
        player.audioDeviceIOCallbackWithContext (emptyBuffer.getArrayOfReadPointers(), silentChannels,
                                                 outputChannelData, numOutputChannels, numSamples, context);
        return;
    }

    // A block longer than the device announced: feed the silence in pieces that fit the buffer,
    // rather than reading past its end.
    const auto outChannels = jmin (numOutputChannels, static_cast<int> (chunkOutputs.size()));
    for (int ch = outChannels; ch < numOutputChannels; ++ch)
        if (outputChannelData[ch] != nullptr)
            FloatVectorOperations::clear (outputChannelData[ch], numSamples);

    for (int ch = 0; ch < silentChannels; ++ch)
        chunkInputs[static_cast<size_t> (ch)] = emptyBuffer.getReadPointer (ch);

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const auto length = jmin (chunkLength, numSamples - start);
        for (int ch = 0; ch < outChannels; ++ch)
        {
            auto* out = outputChannelData[ch];
            chunkOutputs[static_cast<size_t> (ch)] = out != nullptr ? out + start : nullptr;
        }
        player.audioDeviceIOCallbackWithContext (chunkInputs.data(), silentChannels, chunkOutputs.data(),
                                                 outChannels, length, context);
    }
}

void StandalonePluginHolder::audioDeviceAboutToStart (AudioIODevice* device)
{
    const auto inputs = device->getActiveInputChannels().countNumberOfSetBits();
    const auto outputs = device->getActiveOutputChannels().countNumberOfSetBits();

    emptyBuffer.setSize (inputs, device->getCurrentBufferSizeSamples());
    emptyBuffer.clear();
    chunkInputs.assign (static_cast<size_t> (jmax (0, inputs)), nullptr);
    chunkOutputs.assign (static_cast<size_t> (jmax (0, outputs)), nullptr);

    player.audioDeviceAboutToStart (device);
    player.setMidiOutput (deviceManager.getDefaultMidiOutput());
}

void StandalonePluginHolder::audioDeviceStopped()
{
    player.setMidiOutput (nullptr);
    player.audioDeviceStopped();
    emptyBuffer.setSize (0, 0);
}

void StandalonePluginHolder::timerCallback()
{
    // Only MIDI auto-opening uses the timer, and it is off here.
}

void StandalonePluginHolder::valueChanged (Value& value)
{
    muteInput = static_cast<bool> (value.getValue());
}

//==============================================================================
StandalonePluginHolder::SettingsComponent::SettingsComponent (StandalonePluginHolder& pluginHolder,
                                                             AudioDeviceManager& manager,
                                                             int maxAudioInputChannels,
                                                             int maxAudioOutputChannels)
    : owner (pluginHolder),
      deviceSelector (manager,
                      0, maxAudioInputChannels,
                      0, maxAudioOutputChannels,
                      true,
                      (pluginHolder.processor != nullptr && pluginHolder.processor->producesMidi()),
                      true, false),
      shouldMuteLabel ("Feedback Loop:", "Feedback Loop:"),
      shouldMuteButton ("Mute audio input")
{
    setOpaque (true);

    shouldMuteButton.setClickingTogglesState (true);
    shouldMuteButton.getToggleStateValue().referTo (owner.shouldMuteInput);

    addAndMakeVisible (deviceSelector);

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
        shouldMuteButton.setBounds (static_cast<int> (width * 0.35), itemHeight / 2,
                                    static_cast<int> (width * 0.6), itemHeight);
        r.removeFromTop (itemHeight);
        r.removeFromTop (itemHeight / 2);
    }

    deviceSelector.setBounds (r);
}
} // namespace juce
