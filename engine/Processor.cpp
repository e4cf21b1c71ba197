#include "engine/Processor.h"

#include "engine/HostParameters.h"
#include "engine/SafeXml.h"
#include "engine/StateAttributes.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace
{
const char* const defaultInstanceLabel = "type in some naughty stuff ...";

// One for the whole process, set once by the layer that has the editor.
std::atomic<Processor::EditorFactory> editorFactory { nullptr };
} // namespace

Processor::Processor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // The member initialisers have set the presets, display state, flags and counters to
    // their start values and acquired the shared preferences record.

    // The built-in descriptions, and the defaults document spelled as whole numbers.
    paramInfo = makeBuiltInParamInfo();
    for (const auto& row : settingsTable)
        defaultsXml.setAttribute (row.id, juce::String (juce::roundToInt (row.defaultValue)));

    defaultsXml.setAttribute (StateAttributes::presetName, "DEFAULT");
    defaultsXml.setAttribute (StateAttributes::guiSize, guiSize.load());
    defaultsXml.setAttribute (StateAttributes::instanceLabel, defaultInstanceLabel);
    defaultsXml.setAttribute (StateAttributes::skin, "0");
    defaultsXml.setAttribute (StateAttributes::meterType, 0);
    for (auto* id : HostParameters::trimIds)
        defaultsXml.setAttribute (id, "0");
    defaultsXml.setAttribute (HostParameters::linkId, "0");

    loadDefaultXml();

    // The host parameters take their defaults from the document overlaid once by default.xml.
    TrimParameter** trims[] = { &trimL, &trimR, &trimMid, &trimSide };
    for (size_t i = 0; i < 4; ++i)
    {
        const auto* id = HostParameters::trimIds[i];
        auto trim =
            HostParameters::makeTrim (id, HostParameters::sanitiseTrimDefault (SafeXml::readDouble (defaultsXml, id)));
        *trims[i] = trim.get();
        addParameter (trim.release());
    }
    auto linkParameter = HostParameters::makeLink (defaultsXml.getBoolAttribute (HostParameters::linkId));
    link = linkParameter.get();
    addParameter (linkParameter.release());

    applyDefaults();
    resetMeterState();

    const auto* input = getBus (true, 0);
    const auto* output = getBus (false, 0);
    monoInput = (input != nullptr && input->getNumberOfChannels() == 1)
                || (output != nullptr && output->getNumberOfChannels() == 1);

    loadDefaultXml();

    // The settings take their values from the document as it now stands: a number outside
    // its range (or no number at all, read as 0) gives way to the description's default.
    for (size_t i = 0; i < settingParams.size(); ++i)
        settingParams[i] = std::make_unique<cParam>();

    for (size_t i = 0; i < settingParams.size(); ++i)
    {
        const auto& info = paramInfo[i];
        auto& param = *settingParams[i];
        if (info.kind == paramKindSwitch)
        {
            param.initBool (defaultsXml.getBoolAttribute (info.name), info.name);
        }
        else
        {
            const auto read = static_cast<float> (SafeXml::readDouble (defaultsXml, info.name));
            const auto initial = (read >= info.minimum && read <= info.maximum) ? read : info.defaultValue;
            param.initFloat (initial, info.name, info.minimum, info.maximum, info.decimals, info.unit, info.skew);
        }
    }

    rebuildPresetList();
    updateBallistics();
    loadGlobalSettings();

    // Without a message loop there is no host to tell.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        linkedTrimRTeller.startTimerHz (30);
}

Processor::~Processor()
{
    linkedTrimRTeller.stopTimer();
    for (auto& preset : factoryPresets)
        preset.reset();
    for (auto& param : settingParams)
        param.reset();
    // The rest goes in reverse order of declaration: DSP state, descriptions, defaults
    // document, strings, the shared preferences (the last holder deletes them), string lists.
}

void Processor::resetMeterState()
{
    for (int ch = 0; ch < 2; ++ch)
    {
        needlePosition[ch] = 0.0;
        valueReadout[ch] = 0.0;
        holdNeedlePosition[ch] = 0.0;
        peakHold[ch] = 0.0;
        ledLevel[ch] = 0.0;
        auxPeak[ch] = 0.0;
        peakReadout[ch] = 0.0;
        needleMax[ch] = 0.0;
        valueReadoutMax[ch] = 0.0;
        peakReadoutMax[ch] = 0.0;
        clipPeak[ch] = 0.0;
        clipLed[ch] = false;

        needleModels[ch] = VuNeedleModel();
        ledFollower[ch].value = 0.0;
        auxPeakFollower[ch].value = 0.0;
        holdNeedleFollower[ch].value = 0.0;
        rmsSmoother[ch].value = 0.0;
        needleMaxGates[ch] = {};
    }
    smoothingCoeffL = 0.0;
    smoothedGainL = 0.0;
    smoothingCoeffR = 0.0;
    smoothedGainR = 0.0;
}

//==============================================================================
const juce::String Processor::getName() const
{
    return "QARN";
}
void Processor::releaseResources() {}
bool Processor::supportsDoublePrecisionProcessing() const
{
    return true;
}
double Processor::getTailLengthSeconds() const
{
    return 0.0;
}
bool Processor::acceptsMidi() const
{
    return false;
}
bool Processor::producesMidi() const
{
    return false;
}
void Processor::reset() {}
bool Processor::hasEditor() const
{
    return editorFactory.load (std::memory_order_relaxed) != nullptr;
}
int Processor::getNumPrograms()
{
    return 1;
}
int Processor::getCurrentProgram()
{
    return 0;
}
void Processor::setCurrentProgram (int) {}
const juce::String Processor::getProgramName (int)
{
    return "Default";
}
void Processor::changeProgramName (int, const juce::String&) {}

juce::int32 Processor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet&,
                                                       const juce::AudioChannelSet& mainOutputLayout,
                                                       bool idForAudioSuite) const
{
    const juce::int32 base = idForAudioSuite ? 0x6a796161 : 0x6a636161; // "jyaa" : "jcaa"
    return base + (mainOutputLayout != juce::AudioChannelSet::stereo() ? 1 : 0);
}

bool Processor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& in = layouts.getMainInputChannelSet();
    const auto channels = in.size();
    return in == layouts.getMainOutputChannelSet() && (channels == 1 || channels == 2);
}

void Processor::LinkedTrimRTeller::timerCallback()
{
    auto& trimR = *processor.trimR;
    const auto db =
        processor.linkedTrimRForHost.exchange (std::numeric_limits<float>::quiet_NaN(), std::memory_order_acquire);
    // Told only while TrimR still holds that value: a change since has told the host itself.
    if (! std::isnan (db) && trimR.get() == db)
        trimR.sendValueChangedMessageToListeners (trimR.convertTo0to1 (db));
}

void Processor::setEditorFactory (EditorFactory factory) noexcept
{
    editorFactory.store (factory, std::memory_order_relaxed);
}

juce::AudioProcessorEditor* Processor::createEditor()
{
    const auto factory = editorFactory.load (std::memory_order_relaxed);
    return factory != nullptr ? factory (*this) : nullptr;
}
