/*
 * Tests StandalonePluginHolder against a fake audio device type, without a real audio server. Each
 * test builds a holder over an in-memory PropertySet, takes the FakeAudioDevice it opened with
 * deviceOf, pushes buffers through it with process, and checks the output, the processor's state,
 * the stored settings keys and the lines written to stderr. Holders that share one PropertySet
 * within a test see each other's stored values, so the order in which they are made and destroyed
 * is part of each test: what one holder leaves behind is what the next one reads.
 */
#include "TestSupport.h"
#include "standalone/FakeAudioDevice.h"

#include "engine/Processor.h"
#include "engine/SafeXml.h"
#include "standalone/StandalonePluginHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using juce::StandalonePluginHolder;
using qarn::test::FakeAudioDevice;
using qarn::test::FakeAudioDeviceType;

namespace
{
// The holder gets this list as its only device types; announcedBufferSize is the block size the
// fake device reports, and 0 stands for a device that reports none.
std::vector<std::unique_ptr<juce::AudioIODeviceType>> fakeDeviceTypes (int announcedBufferSize = 64)
{
    std::vector<std::unique_ptr<juce::AudioIODeviceType>> types;
    types.push_back (std::make_unique<FakeAudioDeviceType> (announcedBufferSize));
    return types;
}

// All other constructor arguments stay empty, false or null, so tests differ only in the settings
// and the device types; each caller keeps `settings` alive longer than the holder it returns.
std::unique_ptr<StandalonePluginHolder> makeHolder (juce::PropertySet* settings, int announcedBufferSize = 64)
{
    return std::make_unique<StandalonePluginHolder> (settings, false, juce::String(), nullptr,
                                                     juce::Array<StandalonePluginHolder::PluginInOuts>(), false,
                                                     fakeDeviceTypes (announcedBufferSize));
}

// Precondition: the holder has a FakeAudioDevice open. The expectation only records a failure, so
// the caller still gets a reference whether or not that holds.
FakeAudioDevice& deviceOf (StandalonePluginHolder& holder)
{
    auto* device = dynamic_cast<FakeAudioDevice*> (holder.deviceManager.getCurrentAudioDevice());
    EXPECT_NE (device, nullptr);
    return *device;
}

// A stereo block with a different non-zero signal on each channel.
juce::AudioBuffer<float> testSignal (int numSamples)
{
    // Both channels are far from silence, so getMagnitude == 0 on the output can only mean muted
    // input. For example, sample 0 is 0.1 on the left and -0.3 on the right.
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        buffer.setSample (0, i, 0.25f * std::sin (0.05f * static_cast<float> (i)) + 0.1f);
        buffer.setSample (1, i, -0.3f);
    }
    return buffer;
}

// Only the first two channels and a's sample count are compared, so b needs at least two channels
// and as many samples as a.
float maxAbsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float result = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            result = std::max (result, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return result;
}

// Sending the change message synchronously runs the holder's listener before this returns, so
// muteInput can be checked right after the call.
void setMuted (StandalonePluginHolder& holder, bool muted)
{
    holder.shouldMuteInput = muted;
    holder.shouldMuteInput.getValueSource().sendChangeMessage (true);
}

// Base64 text lets two processor states be compared as plain strings.
juce::String stateText (juce::AudioProcessor& processor)
{
    juce::MemoryBlock data;
    processor.getStateInformation (data);
    return data.toBase64Encoding();
}
} // namespace

TEST (StandaloneHolder, FirstStartMutesInputFeedsSilenceAndUnmutingPassesAudio)
{
    juce::PropertySet settings;
    // Capture starts before the holder exists, so any line written while it opens the device is
    // caught.
    qarn::test::ScopedStderrCapture stderrText;
    auto holder = makeHolder (&settings);
    auto& device = deviceOf (*holder);
    EXPECT_EQ (stderrText.text(), ""); // a device opened: nothing to say

    ASSERT_TRUE (device.isPlaying());
    EXPECT_TRUE (static_cast<bool> (holder->shouldMuteInput.getValue()));
    EXPECT_TRUE (holder->muteInput.load());
    EXPECT_TRUE (holder->processorHasPotentialFeedbackLoop);

    const auto in = testSignal (64);
    juce::AudioBuffer<float> out;
    device.process (in, out);
    // Even with a signal on both input channels, the muted path produces exact zeros.
    EXPECT_EQ (out.getMagnitude (0, 64), 0.0f);

    setMuted (*holder, false);
    EXPECT_FALSE (holder->muteInput.load());
    device.process (in, out);
    // Unmuted, the processor passes its input through unchanged within 1e-6.
    EXPECT_LT (maxAbsDifference (in, out), 1e-6f);

    setMuted (*holder, true);
    device.process (in, out);
    EXPECT_EQ (out.getMagnitude (0, 64), 0.0f);
}

TEST (StandaloneHolder, BlocksLongerThanAnnouncedStayWithinTheSilenceBuffer)
{
    juce::PropertySet settings;
    auto holder = makeHolder (&settings, 64);
    auto& device = deviceOf (*holder);

    // Lengths below, at, just above and many times the announced 64 samples, so the muted path has
    // to cover blocks longer than the silence it was prepared for.
    for (const auto length : { 1, 63, 64, 65, 128, 1000 })
    {
        SCOPED_TRACE (length);
        const auto in = testSignal (length);
        juce::AudioBuffer<float> out;

        setMuted (*holder, true);
        device.process (in, out);
        EXPECT_EQ (out.getMagnitude (0, length), 0.0f);

        setMuted (*holder, false);
        device.process (in, out);
        EXPECT_LT (maxAbsDifference (in, out), 1e-6f);
    }

    // A device that announces no buffer size: JUCE's player does not run with it, but the muted
    // path must still come back rather than step through the block by zero samples.
    const qarn::test::ScopedAllowJuceAssertions playerRefusesEmptyBlocks;
    // Announced size 0; a single 100-sample block must still come back all zeros.
    auto unsized = makeHolder (&settings, 0);
    const auto in = testSignal (100);
    juce::AudioBuffer<float> out;
    deviceOf (*unsized).process (in, out);
    EXPECT_EQ (out.getMagnitude (0, 100), 0.0f);
}

TEST (StandaloneHolder, StoresDeviceSetupAndMuteSwitchAndReadsThemBack)
{
    juce::PropertySet settings;
    {
        // The default device leaves no explicit setup behind: the stored value is empty.
        auto holder = makeHolder (&settings);
    }
    // The key exists even though the default device stored no explicit setup.
    EXPECT_TRUE (settings.containsKey (StandalonePluginHolder::audioSetupKey));
    EXPECT_EQ (settings.getValue (StandalonePluginHolder::audioSetupKey), "");
    EXPECT_TRUE (settings.getBoolValue (StandalonePluginHolder::muteInputKey, false));

    // Switching the stored mute off before the next holder is made shows that the stored value,
    // not the first-start default, is read.
    settings.setValue (StandalonePluginHolder::muteInputKey, false);
    {
        auto holder = makeHolder (&settings);
        EXPECT_FALSE (static_cast<bool> (holder->shouldMuteInput.getValue()));
        holder->shouldMuteInput.getValueSource().sendChangeMessage (true);
        EXPECT_FALSE (holder->muteInput.load());

        // As if chosen in the settings dialog: only the first input.
        auto setup = holder->deviceManager.getAudioDeviceSetup();
        setup.useDefaultInputChannels = false;
        setup.inputChannels.clear();
        setup.inputChannels.setBit (0);
        // An empty string from setAudioDeviceSetup means success; this one-input setup is what the
        // checks after the block find stored.
        EXPECT_EQ (holder->deviceManager.setAudioDeviceSetup (setup, true), "");
    }

    EXPECT_FALSE (settings.getBoolValue (StandalonePluginHolder::muteInputKey, true));
    auto setup = settings.getXmlValue (StandalonePluginHolder::audioSetupKey);
    ASSERT_NE (setup, nullptr);
    EXPECT_EQ (setup->getStringAttribute ("deviceType"), "Fake");
    EXPECT_EQ (setup->getStringAttribute ("audioOutputDeviceName"), "Fake Device");

    // A stored setup is read back; a broken one gives the default device (both inputs).
    struct Case
    {
        const char* text;
        int inputs;
    };
    // The cases run in order: "keep" reads the one-input setup left above, while the other two
    // overwrite the key with non-XML text and with XML of the wrong element; both give the default
    // device's two inputs.
    for (const auto& c : { Case { "keep", 1 }, Case { "not a device setup", 2 }, Case { "<NOTASETUP/>", 2 } })
    {
        SCOPED_TRACE (c.text);
        if (juce::String (c.text) != "keep")
            settings.setValue (StandalonePluginHolder::audioSetupKey, juce::String (c.text));
        auto holder = makeHolder (&settings);
        EXPECT_EQ (deviceOf (*holder).getName(), "Fake Device");
        EXPECT_TRUE (deviceOf (*holder).isPlaying());
        EXPECT_EQ (deviceOf (*holder).getActiveInputChannels().countNumberOfSetBits(), c.inputs);
    }
}

TEST (StandaloneHolder, DeviceSetupThatJuceCannotReadSafelyGivesTheDefaultDevice)
{
    juce::PropertySet settings;
    {
        auto holder = makeHolder (&settings);
        auto setup = holder->deviceManager.getAudioDeviceSetup();
        setup.useDefaultInputChannels = false;
        setup.inputChannels.clear();
        setup.inputChannels.setBit (0);
        ASSERT_EQ (holder->deviceManager.setAudioDeviceSetup (setup, true), "");
    }
    const auto stored = settings.getValue (StandalonePluginHolder::audioSetupKey);
    ASSERT_TRUE (stored.endsWith ("/>")) << stored;
    // Turns the self-closing element into an open one that holds a processing instruction and text
    // before the closing tag.
    const auto withInstruction = stored.dropLastCharacters (2) + "><?x?>y</DEVICESETUP>";

    struct Case
    {
        juce::String text;
        int inputs;
    };
    // Stored as it is (one input); a buffer size of INT_MIN; a sample rate too large for a double;
    // and the instruction text. The rate case relies on the stored setup containing
    // audioDeviceRate="48000.0" exactly.
    const Case cases[] = { { stored, 1 },
                           { stored.replace ("/>", " audioDeviceBufferSize=\"-2147483648\"/>"), 2 },
                           { stored.replace ("audioDeviceRate=\"48000.0\"", "audioDeviceRate=\"1e99999999999\""), 2 },
                           { withInstruction, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // JUCE's parser never returns from a text with an instruction inside the element.
        if (c.text == withInstruction)
        {
            // ASSERT stops the test before a holder is made if SafeXml were to accept this text,
            // since the parser would then never return.
            ASSERT_FALSE (SafeXml::isWithinBounds (withInstruction));
        }
        settings.setValue (StandalonePluginHolder::audioSetupKey, c.text);
        auto holder = makeHolder (&settings);
        EXPECT_TRUE (deviceOf (*holder).isPlaying());
        EXPECT_EQ (deviceOf (*holder).getActiveInputChannels().countNumberOfSetBits(), c.inputs);
    }
}

TEST (StandaloneHolder, RestoresTheStoredProcessorStateAndIgnoresBrokenText)
{
    juce::PropertySet settings;
    juce::String savedText, expectedText;
    {
        auto holder = makeHolder (&settings);
        auto& processor = dynamic_cast<Processor&> (*holder->processor);
        // setValueNotifyingHost takes a normalised 0..1 value, so -6 dB is converted through the
        // parameter's own range first.
        processor.trimL->setValueNotifyingHost (processor.trimL->convertTo0to1 (-6.0f));
        processor.meterType = meterTypeRMS;
        // Saving writes the processor's base64 state under filterStateKey, which the next holder
        // reads back.
        holder->savePluginState();
        expectedText = stateText (processor);
        savedText = settings.getValue (StandalonePluginHolder::filterStateKey);
    }
    EXPECT_EQ (savedText, expectedText);
    // JUCE's base64 form is a byte count, a dot and the encoded data, so a stored state contains a
    // '.'.
    EXPECT_TRUE (savedText.containsChar ('.'));

    {
        auto holder = makeHolder (&settings);
        auto& processor = dynamic_cast<Processor&> (*holder->processor);
        EXPECT_EQ (stateText (processor), expectedText);
        EXPECT_FLOAT_EQ (processor.trimL->get(), -6.0f);
        EXPECT_EQ (processor.meterType.load(), meterTypeRMS);
    }

    // The state of a newly made processor; the temporary is destroyed as soon as its text is
    // taken.
    const auto fresh = stateText (*std::unique_ptr<juce::AudioProcessor> (createPluginFilter()));
    // The byte count is not taken on trust: JUCE's decoder would ask for 2^64 - 1 bytes (an abort)
    // or reserve 2 GB.
    for (const auto* broken : { "", "abc", "1234", "0.", "12.@@@@", "-1.AAAA", "4294967295.AAAA", "2000000000.AAAA" })
    {
        SCOPED_TRACE (broken);
        settings.setValue (StandalonePluginHolder::filterStateKey, juce::String (broken));
        auto holder = makeHolder (&settings);
        EXPECT_EQ (stateText (*holder->processor), fresh);
    }
}

TEST (StandaloneHolder, WithoutAnyDeviceItStillRuns)
{
    // A device type that offers nothing: no device opens, the holder and processor still exist.
    class NoDevices : public FakeAudioDeviceType
    {
        // No names, no default index and no device from createDevice, so the device manager has
        // nothing it can open.
        juce::StringArray getDeviceNames (bool) const override { return {}; }
        int getDefaultDeviceIndex (bool) const override { return -1; }
        juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override { return nullptr; }
    };

    std::vector<std::unique_ptr<juce::AudioIODeviceType>> types;
    types.push_back (std::make_unique<NoDevices>());
    juce::PropertySet settings;
    qarn::test::ScopedStderrCapture stderrText;
    StandalonePluginHolder holder (&settings, false, {}, nullptr, {}, false, std::move (types));

    // One line says so, and where to choose a device.
    EXPECT_EQ (stderrText.text(),
               "QARN: no audio device could be opened; choose one under Options > \"Audio/MIDI Settings...\"\n");
    EXPECT_EQ (holder.deviceManager.getCurrentAudioDevice(), nullptr);
    ASSERT_NE (holder.processor, nullptr);
    // State is still saved with no device open.
    holder.savePluginState();
    EXPECT_TRUE (settings.containsKey (StandalonePluginHolder::filterStateKey));

    // Once a run, however often the device is found missing.
    std::vector<std::unique_ptr<juce::AudioIODeviceType>> moreTypes;
    moreTypes.push_back (std::make_unique<NoDevices>());
    // A second holder that also finds no device adds nothing: the check on the whole captured text
    // finds only the first line.
    StandalonePluginHolder again (&settings, false, {}, nullptr, {}, false, std::move (moreTypes));
    EXPECT_EQ (again.deviceManager.getCurrentAudioDevice(), nullptr);
    const auto text = stderrText.text();
    EXPECT_EQ (std::count (text.begin(), text.end(), '\n'), 1) << text;
}

TEST (StandaloneHolder, WithoutInputChannelsThereIsNoFeedbackGuard)
{
    juce::PropertySet settings;
    juce::Array<StandalonePluginHolder::PluginInOuts> outputsOnly;
    // Zero inputs and two outputs: no input exists that could feed back into the output.
    outputsOnly.add ({ 0, 2 });
    StandalonePluginHolder holder (&settings, false, {}, nullptr, outputsOnly, false, fakeDeviceTypes());

    EXPECT_FALSE (holder.processorHasPotentialFeedbackLoop);
    EXPECT_EQ (deviceOf (holder).getActiveInputChannels().countNumberOfSetBits(), 0);
    EXPECT_EQ (deviceOf (holder).getActiveOutputChannels().countNumberOfSetBits(), 2);

    StandalonePluginHolder::SettingsComponent content (holder, holder.deviceManager, 0, 2);
    content.setSize (500, 550);
    EXPECT_FALSE (content.getMuteToggle().isVisible());
    // With the toggle hidden, the selector takes the toggle's place at the top left.
    EXPECT_EQ (content.getDeviceSelector().getPosition(), juce::Point<int>());
}

TEST (StandaloneHolder, SettingsDialogContentPlacesToggleAboveSelectorAndDrivesMuteSwitch)
{
    juce::PropertySet settings;
    auto holder = makeHolder (&settings);
    StandalonePluginHolder::SettingsComponent content (*holder, holder->deviceManager, 2, 2);
    content.setSize (500, 550);

    const auto h = content.getDeviceSelector().getItemHeight();
    EXPECT_TRUE (content.getMuteToggle().isVisible());
    // The toggle sits 175 pixels in, half an item height down, 300 wide and one item high.
    EXPECT_EQ (content.getMuteToggle().getBounds(), juce::Rectangle<int> (175, h / 2, 300, h));
    // The selector then fits its own height to what it shows.
    EXPECT_EQ (content.getDeviceSelector().getPosition(), juce::Point<int> (0, h + h / 2));
    EXPECT_EQ (content.getDeviceSelector().getWidth(), 500);

    EXPECT_TRUE (content.getMuteToggle().getToggleState());
    // A synchronous notification lets the toggle's change reach the holder's mute Value before the
    // check.
    content.getMuteToggle().setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (static_cast<bool> (holder->shouldMuteInput.getValue()));
}

namespace
{
// Runs `seconds` of `in` (repeated) through the device.
void run (FakeAudioDevice& device, const juce::AudioBuffer<float>& in, double seconds, juce::AudioBuffer<float>& out)
{
    // Assumes 48 kHz and truncates: 2.0 s of 64-sample blocks is 1500 blocks, 0.5 s is 375.
    const auto blocks = static_cast<int> (seconds * 48000.0 / in.getNumSamples());
    for (int i = 0; i < blocks; ++i)
        device.process (in, out);
}

// For example {0, 1} gives bits 0b11, the value 3.
juce::BigInteger channels (const std::vector<int>& list)
{
    juce::BigInteger bits;
    for (const auto ch : list)
        bits.setBit (ch);
    return bits;
}

// The VU needle rests at 0.101; the test tones drive it far up the scale.
constexpr double restingNeedle = 0.11;
constexpr double movingNeedle = 0.3;
} // namespace

TEST (StandaloneHolder, ChannelsWithoutConnectionKeepTheProcessorsLayoutAndFeedSilence)
{
    // JUCE's JACK device counts only connected ports as active: while its ports are being
    // connected or rewired it restarts the callback with fewer channels, in order.
    juce::PropertySet settings;
    auto holder = makeHolder (&settings);
    setMuted (*holder, false);
    auto& device = deviceOf (*holder);
    auto& processor = dynamic_cast<Processor&> (*holder->processor);
    ASSERT_TRUE (processor.settingOn (Setting::ShowDualMeters));

    // A different level on each side: a copy of one side shows up as a moving needle.
    juce::AudioBuffer<float> tone (2, 64), silence (2, 64), out;
    silence.clear();
    for (int i = 0; i < 64; ++i)
    {
        tone.setSample (0, i, 0.5f * std::sin (0.1f * static_cast<float> (i)));
        tone.setSample (1, i, -0.25f * std::sin (0.1f * static_cast<float> (i)));
    }

    struct Case
    {
        std::vector<int> inputs, outputs;
        bool leftMoves, rightMoves;
        // For each active output in order: the tone channel it carries, or -1 for silence.
        std::vector<int> outputCarries;
    };
    // For example, input {0} with outputs {0, 1}: the left needle moves, the right rests, output 0
    // carries tone channel 0 and output 1 is silent. With output {1} alone, out has a single
    // channel carrying tone channel 1.
    const Case cases[] = {
        { { 0 }, { 0, 1 }, true, false, { 0, -1 } },  { { 1 }, { 0, 1 }, false, true, { -1, 1 } },
        { {}, { 0, 1 }, false, false, { -1, -1 } },   { { 0, 1 }, { 0 }, true, true, { 0 } },
        { { 0, 1 }, { 1 }, true, true, { 1 } },       { { 1 }, { 1 }, false, true, { 1 } },
        { { 0, 1 }, { 0, 1 }, true, true, { 0, 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "inputs " << channels (c.inputs).toString (2) << ", outputs "
                                         << channels (c.outputs).toString (2));
        device.restartWithActive (channels (c.inputs), channels (c.outputs));
        // Two seconds of silence first let the needles from the previous case fall back to rest,
        // so only this case's tone moves them.
        run (device, silence, 2.0, out);
        run (device, tone, 0.5, out);

        // However many channels the device has active, the processor keeps its two-in, two-out
        // layout and its dual meters.
        EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
        EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
        EXPECT_TRUE (processor.settingOn (Setting::ShowDualMeters));
        EXPECT_EQ (processor.needlePosition[0].load() > movingNeedle, c.leftMoves)
            << processor.needlePosition[0].load();
        EXPECT_EQ (processor.needlePosition[1].load() > movingNeedle, c.rightMoves)
            << processor.needlePosition[1].load();
        if (! c.leftMoves)
        {
            EXPECT_LT (processor.needlePosition[0].load(), restingNeedle);
        }
        if (! c.rightMoves)
        {
            EXPECT_LT (processor.needlePosition[1].load(), restingNeedle);
        }

        // The output has one channel for each active device output, in order.
        ASSERT_EQ (out.getNumChannels(), static_cast<int> (c.outputCarries.size()));
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
        {
            const auto source = c.outputCarries[static_cast<size_t> (ch)];
            for (int i = 0; i < 64; ++i)
                ASSERT_NEAR (out.getSample (ch, i), source >= 0 ? tone.getSample (source, i) : 0.0f, 1e-6f)
                    << "output " << ch << ", sample " << i;
        }
    }
}

TEST (StandaloneHolder, DeviceWithOneInputAndOutputStillMakesTheMeterMono)
{
    std::vector<std::unique_ptr<juce::AudioIODeviceType>> types;
    types.push_back (std::make_unique<FakeAudioDeviceType> (64, 1, 1));
    juce::PropertySet settings;
    // Stored unmuted, so the single input reaches the processor.
    settings.setValue (StandalonePluginHolder::muteInputKey, false);
    StandalonePluginHolder holder (&settings, false, {}, nullptr, {}, false, std::move (types));
    auto& processor = dynamic_cast<Processor&> (*holder.processor);

    juce::AudioBuffer<float> in (1, 64), out;
    in.clear();
    // One block is processed before the checks: the mono state is read only after audio has passed
    // through the device.
    deviceOf (holder).process (in, out);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 1);
    EXPECT_TRUE (processor.monoInput.load());
    EXPECT_FALSE (processor.settingOn (Setting::ShowDualMeters));
}

TEST (StandaloneHolder, DeviceThatStopsByItselfLetsTheMetersRestAndIsReopenedWhenBack)
{
    auto type = std::make_unique<FakeAudioDeviceType>();
    // The reference stays usable after the list is moved into the holder, which keeps the type
    // alive as long as the holder exists, and it is how the test switches availability on and off.
    auto& fakeType = *type;
    std::vector<std::unique_ptr<juce::AudioIODeviceType>> types;
    types.push_back (std::move (type));
    juce::PropertySet settings;
    StandalonePluginHolder holder (&settings, false, {}, nullptr, {}, false, std::move (types));
    setMuted (holder, false);
    auto& processor = dynamic_cast<Processor&> (*holder.processor);

    const auto tone = testSignal (64);
    juce::AudioBuffer<float> out;
    qarn::test::ScopedStderrCapture stderrText;
    // A clock for watchAudioDevice that the test advances itself; each step of 30 stands for 30
    // ms.
    double now = 1000.0;

    // Stopped on purpose (no channel chosen): not a lost device.
    {
        auto both = holder.deviceManager.getAudioDeviceSetup();
        both.useDefaultInputChannels = both.useDefaultOutputChannels = false;
        // 3 selects channels 0 and 1; the copy with 0 selects none, which stops the device.
        both.inputChannels = both.outputChannels = 3;
        auto none = both;
        none.inputChannels = none.outputChannels = 0;
        ASSERT_EQ (holder.deviceManager.setAudioDeviceSetup (none, true), "");
        // A device stopped because no channel was chosen must not be reported as lost.
        holder.watchAudioDevice (now += 100.0);
        ASSERT_EQ (holder.deviceManager.setAudioDeviceSetup (both, true), "");
        holder.watchAudioDevice (now += 100.0);
        EXPECT_EQ (stderrText.text(), "");
    }

    run (deviceOf (holder), tone, 0.5, out);
    ASSERT_GT (processor.needlePosition[0].load(), movingNeedle);
    ASSERT_GT (processor.needlePosition[1].load(), movingNeedle);

    // The server goes away: the device stops and closes itself.
    fakeType.available = false;
    // The type is made unavailable first, so the watcher cannot reopen the device straight away.
    deviceOf (holder).stopByItself();
    holder.watchAudioDevice (now += 100.0);
    EXPECT_EQ (stderrText.text(),
               "QARN: the audio device \"Fake Device\" (Fake) stopped; QARN reopens it when it is back, or choose one "
               "under Options > \"Audio/MIDI Settings...\"\n");

    // Within a second the needles rest, as in silence.
    for (int i = 0; i < 33; ++i)
        holder.watchAudioDevice (now += 30.0);
    EXPECT_LT (processor.needlePosition[0].load(), restingNeedle);
    EXPECT_LT (processor.needlePosition[1].load(), restingNeedle);

    // Tried again every two seconds while it is gone: nothing more is said.
    for (int i = 0; i < 100; ++i)
        holder.watchAudioDevice (now += 30.0);
    EXPECT_EQ (holder.deviceManager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (stderrText.text().find ("open again"), std::string::npos);

    // Back: reopened with its setup, and the meters follow the audio again.
    fakeType.available = true;
    // 70 steps of 30 are 2100, longer than two seconds, so at least one retry falls after the type
    // is available again.
    for (int i = 0; i < 70; ++i)
        holder.watchAudioDevice (now += 30.0);
    auto* reopened = dynamic_cast<FakeAudioDevice*> (holder.deviceManager.getCurrentAudioDevice());
    ASSERT_NE (reopened, nullptr);
    EXPECT_TRUE (reopened->isPlaying());
    // Reopened with the stored setup, whose input mask 3 selects both inputs.
    EXPECT_EQ (reopened->getActiveInputChannels().countNumberOfSetBits(), 2);
    EXPECT_NE (stderrText.text().find ("QARN: the audio device \"Fake Device\" (Fake) is open again\n"),
               std::string::npos);
    run (*reopened, tone, 0.5, out);
    EXPECT_GT (processor.needlePosition[0].load(), movingNeedle);
    EXPECT_TRUE (processor.settingOn (Setting::ShowDualMeters));
}
