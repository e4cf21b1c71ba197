#pragma once

#include "engine/GlobalSettings.h"
#include "engine/ParamInfo.h"
#include "engine/PeakFollower.h"
#include "engine/RelaxedAtomic.h"
#include "engine/RmsWindowState.h"
#include "engine/SettingsTable.h"
#include "engine/TrimParameter.h"
#include "engine/VuNeedleModel.h"
#include "engine/cParam.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <limits>
#include <memory>

// Meter type, state attribute `MeterType`.
enum MeterType : int32_t
{
    meterTypeVU = 0,
    meterTypeDIN = 1,
    meterTypeRMS = 2
};

// Display mode with a single meter.
enum DisplaySoloMode : int32_t
{
    displaySoloMono = 0,
    displaySoloLR = 1,
    displaySoloMS = 2
};

// Display mode with two meters.
enum DisplayDuoMode : int32_t
{
    displayDuoLR = 0,
    displayDuoMS = 1
};

// "OrvandellQARN": the tag of every state document.
juce::String stateTagName();

// The plug-in's audio processor and the hub of the system. Its fields are public: the GUI and
// the audio thread read and write them directly. Everything that crosses between the audio
// thread and the message thread is a RelaxedAtomic.
class Processor : public juce::AudioProcessor
{
public:
    Processor();
    ~Processor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    void reset() override;
    // The editor comes from the layer above, which registers how to make one: the engine names
    // no editor. Without a factory the processor has none.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    using EditorFactory = juce::AudioProcessorEditor* (*) (Processor&);
    static void setEditorFactory (EditorFactory factory) noexcept;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Defaults and presets.
    void applyDefaults();
    void loadDefaultXml();
    void rebuildPresetList();
    void loadFactoryPresets();
    void loadUserPresets();
    void loadPresetFromString (const juce::String& text);
    void loadPresetFromFile (const juce::File& file);
    bool savePresetFile (const juce::File& file);

    // State document.
    void writeStateXml (juce::XmlElement& xml);
    void applyPresetXml (const juce::XmlElement* xml);

    // Ballistics coefficients from the current settings and sample rate.
    void updateBallistics();

    // Resets the shared preferences record and reads settings.xml into it.
    void loadGlobalSettings();

    // ---- state and preset helpers ----
private:
    // TrimL, TrimR, TrimMid, TrimSide.
    std::array<TrimParameter*, 4> trimParameters() const noexcept { return { trimL, trimR, trimMid, trimSide }; }
    // MeterType of a document, mapped from the numbering of the `OrvandellQARNdeluxe` tag and limited to 0..2.
    int32_t meterTypeFromDocument (const juce::XmlElement& xml) const;
    // Sets a trim (limited to its range and grid) and tells the host, only when it changes.
    static void setTrimDb (TrimParameter& trim, float db);
    void setLinkOn (bool on);
    void applyLegacyRmsSwitch (const juce::XmlElement& xml);

public:
    // ---- end of state and preset helpers ----

    // The plain value of a setting, as the audio block and the GUI read it.
    float setting (int index) const noexcept { return settingParams[static_cast<size_t> (index)]->value; }
    bool settingOn (int index) const noexcept { return settingParams[static_cast<size_t> (index)]->isOn(); }

    //==============================================================================
    // Preset store working lists (destroyed last, after the shared preferences).
    juce::StringArray presetList, factoryPresetTexts, userPresetTexts, userPresetNames;

    // Preferences shared by all instances in the process.
    juce::SharedResourcePointer<GlobalSettings> globalSettings;

    // Host parameters, owned by the base class.
    TrimParameter* trimL = nullptr;
    TrimParameter* trimR = nullptr;
    TrimParameter* trimMid = nullptr;
    TrimParameter* trimSide = nullptr;
    juce::AudioParameterBool* link = nullptr;
    float trimDefaults[4] = { 0.0f, 0.0f, 0.0f, 0.0f };

    // Presets and state (message thread only).
    juce::String presetName { "DEFAULT" };
    int32_t lastPresetNumber = -1;
    int32_t presetCount = 0;
    juce::String instanceLabel;

    // Settings: descriptions and the defaults document.
    juce::XmlElement defaultsXml { stateTagName() };
    std::array<ParamInfo, numSettings> paramInfo;

    // Display state, written by the GUI.
    RelaxedAtomic<int32_t> skin { 0 };
    RelaxedAtomic<int32_t> guiSize { 3 };
    RelaxedAtomic<int32_t> meterType { meterTypeVU };
    RelaxedAtomic<int32_t> displaySolo { displaySoloMono };
    RelaxedAtomic<int32_t> displayDuo { displayDuoLR };

    // Reset requests: set by the GUI or the audio block, cleared only by the audio block.
    RelaxedAtomic<bool> resetHoldNeedle { false };
    RelaxedAtomic<bool> resetClipLed { false };
    RelaxedAtomic<bool> resetReadouts { false };

    // Audio-thread state.
    RelaxedAtomic<bool> monoInput { false };
    RelaxedAtomic<float> sampleRate { 44100.0f };
    int32_t lastMeterType = 0, lastDisplaySolo = 0, lastDisplayDuo = 0;
    int32_t holdNeedleCounter = 0, peakHoldCounter = 0, clipHoldCounter = 0, readoutHoldCounter = 0;

    // Per-channel meter results, read by the GUI.
    RelaxedAtomic<double> needlePosition[2], valueReadout[2], holdNeedlePosition[2], peakHold[2], ledLevel[2],
        auxPeak[2], peakReadout[2];
    RelaxedAtomic<bool> clipLed[2];

    // Running maxima and held peaks private to the audio block.
    double needleMax[2] = {}, valueReadoutMax[2] = {}, peakReadoutMax[2] = {}, clipPeak[2] = {};

    // ---- DSP state of the meter engine ----
    VuNeedleModel needleModels[2];
    PeakFollower ledFollower[2], auxPeakFollower[2], holdNeedleFollower[2];

    // RMS detector: the windows of squared needle signals, their running sums and the smoothing.
    RmsWindowState rmsWindows[2];
    PeakFollower rmsSmoother[2];
    double rmsSum[2] = {};
    uint64_t lastWindowLength = 44100;
    bool lastRmsAnalog = false;

    // One-pole smoothing of the left and right trim gains.
    double smoothingCoeffL = 0.0, smoothedGainL = 0.0, smoothingCoeffR = 0.0, smoothedGainR = 0.0;

    // The scale laws are monotonic, so a needle level at or below the one that set needleMax cannot
    // raise it: the block only evaluates the law for levels above `level`. The gate is valid while
    // needleMax and the law (meter type, RMS top offset) are still the ones it was set for.
    struct NeedleMaxGate
    {
        double level = -1.0e308;
        double forNeedleMax = -1.0;
        int32_t lawMode = -1, lawTopOffset = -1;
    };
    NeedleMaxGate needleMaxGates[2];

    // The block as the straightforward per-sample form (scale law and results at every sample);
    // tests compare it with processBlock.
    void processBlockPerSampleLaw (juce::AudioBuffer<float>& buffer);
    void processBlockPerSampleLaw (juce::AudioBuffer<double>& buffer);

    template <typename Sample, bool perSampleLaw>
    void processAudioBlock (juce::AudioBuffer<Sample>& buffer);
    void updateBallisticsFor (int32_t type);

    // Follower coefficients that depend on the rate only.
    double followerRate = -1.0, holdNeedleRelease = 0.0, oneSecondRelease = 0.0;
    // ---- end of DSP state ----

    // With Link on, the value the audio block last gave TrimR that the host has not been told
    // yet (NaN: none); the message thread tells it. Released after the parameter's own store, so
    // the message thread that takes it sees that value too.
    std::atomic<float> linkedTrimRForHost { std::numeric_limits<float>::quiet_NaN() };

    // The 28 settings objects in index order (deleted before the DSP state).
    std::array<std::unique_ptr<cParam>, numSettings> settingParams;

    // The eight parsed factory presets (deleted first).
    std::array<std::unique_ptr<juce::XmlElement>, 8> factoryPresets;

private:
    void resetMeterState();

    // On the message thread: tells the host of TrimR's values that the audio block set with Link on.
    struct LinkedTrimRTeller : juce::Timer
    {
        explicit LinkedTrimRTeller (Processor& p)
            : processor (p)
        {
        }
        void timerCallback() override;
        Processor& processor;
    };
    LinkedTrimRTeller linkedTrimRTeller { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Processor)
};
