#pragma once

#include "engine/RelaxedAtomic.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace juce
{
// The stand-alone host: owns the processor, the audio device manager and the player, routes
// the device's audio through the player into the processor, mutes the device input while the
// feedback guard is on, and keeps the device setup and processor state in the settings file.
class StandalonePluginHolder : private AudioIODeviceCallback, private Timer, private Value::Listener
{
public:
    struct PluginInOuts
    {
        short numIns, numOuts;
    };

    // `deviceTypes`, when not empty, replaces the system's device types (ALSA, JACK); tests
    // pass a fake one here.
    StandalonePluginHolder (PropertySet* settingsToUse, bool takeOwnershipOfSettings = true,
                            const String& preferredDefaultDeviceName = String(),
                            const AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions = nullptr,
                            const Array<PluginInOuts>& channels = Array<PluginInOuts>(),
                            bool shouldAutoOpenMidiDevices = false,
                            std::vector<std::unique_ptr<AudioIODeviceType>> deviceTypes = {});

    ~StandalonePluginHolder() override;

    virtual void createPlugin();
    virtual void deletePlugin();

    void startPlaying();
    void stopPlaying();

    // Stores the processor's state chunk under "filterState".
    void savePluginState();

    void reloadAudioDeviceState (bool enableAudioInput, const String& preferredDefaultDeviceName,
                                 const AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions);

    void showAudioSettingsDialog();

    int getNumInputChannels() const;
    int getNumOutputChannels() const;

    // Runs on a message-thread timer; public so that tests can drive it with their own clock.
    // Notices a device that stopped by itself (a JACK server that went away), lets the meters
    // fall to rest as in silence meanwhile, and reopens the device's setup once it is back.
    void watchAudioDevice (double nowMs);

    // Settings-file keys.
    static constexpr const char* windowXKey = "windowX";
    static constexpr const char* windowYKey = "windowY";
    static constexpr const char* alwaysOnTopKey = "isAlwaysOnTop";
    static constexpr const char* filterStateKey = "filterState";
    static constexpr const char* audioSetupKey = "audioSetup";
    static constexpr const char* muteInputKey = "shouldMuteInput";

    // The line printed at start when no audio device could be opened.
    static const char* const noDeviceMessage;

    //==============================================================================
    OptionalScopedPointer<PropertySet> settings;
    std::unique_ptr<AudioProcessor> processor;
    AudioDeviceManager deviceManager;
    AudioProcessorPlayer player;
    Array<PluginInOuts> channelConfiguration;

    bool processorHasPotentialFeedbackLoop = true;
    RelaxedAtomic<bool> muteInput { true };
    Value shouldMuteInput;
    AudioBuffer<float> emptyBuffer;
    bool autoOpenMidiDevices = false;
    std::unique_ptr<AudioDeviceManager::AudioDeviceSetup> options;
    Array<MidiDeviceInfo> lastMidiDevices;

    //==============================================================================
    // The content of the "Audio/MIDI Settings" dialog.
    class SettingsComponent : public Component
    {
    public:
        SettingsComponent (StandalonePluginHolder& pluginHolder, AudioDeviceManager& manager, int maxAudioInputChannels,
                           int maxAudioOutputChannels);

        void paint (Graphics& g) override;
        void resized() override;

        AudioDeviceSelectorComponent& getDeviceSelector() noexcept { return deviceSelector; }
        ToggleButton& getMuteToggle() noexcept { return shouldMuteButton; }

    private:
        StandalonePluginHolder& owner;
        AudioDeviceSelectorComponent deviceSelector;
        Label shouldMuteLabel;
        ToggleButton shouldMuteButton;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsComponent)
    };

private:
    void init (bool enableAudioInput, const String& preferredDefaultDeviceName);

    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels, int numSamples,
                                           const AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (AudioIODevice* device) override;
    void audioDeviceStopped() override;

    void timerCallback() override;
    void valueChanged (Value& value) override;

    // The device as the player sees it: the channels it was opened with. JACK's device counts
    // only its connected ports as active and restarts its callback with them whenever a
    // connection changes; passed on as they are, the processor's channel count would follow the
    // wiring (and a moment with one port connected turns the meter mono for good).
    class OpenedDeviceView;
    std::unique_ptr<OpenedDeviceView> openedDevice;
    int inputsWanted = 0, outputsWanted = 0;

    // For each of the player's channels, its place among the device's active channels, or -1
    // when that channel has no connection: such an input is fed silence, such an output is
    // written to spareOutputs. Set when a device starts.
    std::vector<int> inputPlaces, outputPlaces;
    std::vector<bool> deviceOutputTaken;
    AudioBuffer<float> spareOutputs;

    // Channel pointers handed to the player; sized when a device starts, so the audio callback
    // never allocates.
    std::vector<const float*> playerInputs;
    std::vector<float*> playerOutputs;

    bool fillPlayerChannels (const float* const* inputChannelData, int numInputChannels,
                             float* const* outputChannelData, int numOutputChannels, int start, bool muted);

    // A device that stopped without being told to (set on whatever thread stopped it).
    RelaxedAtomic<bool> deviceStopped { false };

    // While the device is lost: its setup to reopen, the device-manager state it had (a change
    // means the user chose another device), and the silence that lets the meters fall.
    bool deviceLost = false;
    AudioDeviceManager::AudioDeviceSetup lostSetup;
    String lostDeviceName, lostStateXml;
    double restFedUntilMs = 0.0, nextReopenMs = 0.0;
    AudioBuffer<float> restInputs, restOutputs;
    std::vector<const float*> restInputPointers;

    void beginRest (AudioIODevice& device, double nowMs);
    void feedRest (double nowMs);
    void endRest();
    void reopenLostDevice();
    String deviceStateText() const;

    // The open settings dialog, if any: it refers to the device manager and the mute switch,
    // so it must not outlive the holder (a window manager can close the main window past it).
    Component::SafePointer<DialogWindow> settingsDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandalonePluginHolder)
};
} // namespace juce
