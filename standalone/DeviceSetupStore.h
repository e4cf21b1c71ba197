#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// The audio device setup as the program stores it at the quit, under "audioSetup".
namespace qarn::DeviceSetupStore
{
// The identifiers of the MIDI inputs the device manager has open.
juce::StringArray enabledMidiInputs (const juce::AudioDeviceManager& deviceManager);

// The device manager's setup (createStateXml) as the program stores it, so that the next start
// takes it: its reader takes it, and it fits the room the settings-file guard keeps for it.
// JUCE's device manager lists the enabled MIDI inputs, then each stored one it has not found
// connected, with no bound on their size or number. Each identifier is kept once; every enabled
// input is kept, and stored ones are dropped from the last while the setup does not fit. A setup
// that does not fit even so is stored without its MIDI inputs (the meter reads no MIDI), and one
// that does not fit even then not at all: null, as for no setup.
std::unique_ptr<juce::XmlElement> setupToStore (const juce::XmlElement* setup,
                                                const juce::StringArray& enabledMidiInputs);
} // namespace qarn::DeviceSetupStore
