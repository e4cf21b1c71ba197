#include "engine/Processor.h"

#include "engine/HostParameters.h"
#include "engine/NumberText.h"
#include "engine/SafeXml.h"
#include "engine/StateAttributes.h"

#include <cmath>

// The state document: one element, written in the preset form (plain values) or the host form
// (trims, link and settings normalised to 0..1).

namespace
{
const char* const deluxeTagName = "OrvandellQARNdeluxe";

// Valid ranges of the indices a document carries. Later code picks entries of fixed tables
// with them, so they are limited on reading.
constexpr int32_t maxSkin = 7, maxGuiSize = 5, maxMeterType = 2, maxDisplayDuo = 1, maxDisplaySolo = 2;

int32_t limitIndex (int value, int32_t maximum) noexcept
{
    return juce::jlimit (0, maximum, value);
}

// JUCE's lenient number reader, with "nan" read like any other text that is not a number.
double readNumber (const juce::XmlElement& xml, const juce::String& name)
{
    const auto v = SafeXml::readDouble (xml, name);
    return std::isnan (v) ? 0.0 : v;
}

// The name shown when no preset is chosen.
juce::String noPresetName()
{
    return "PRESETS";
}

bool isStateTag (const juce::XmlElement& xml)
{
    // Exactly; JUCE's hasTagName would also take other letter cases.
    return xml.getTagName() == stateTagName() || xml.getTagName() == deluxeTagName;
}
} // namespace

juce::String stateTagName()
{
    return "OrvandellQARN";
}

int32_t Processor::meterTypeFromDocument (const juce::XmlElement& xml) const
{
    auto v = SafeXml::readInt (xml, StateAttributes::meterType);

    // Documents with the `OrvandellQARNdeluxe` tag number their meters VU, four PPM kinds, RMS.
    if (xml.getTagName() == deluxeTagName && getName() == "QARN")
    {
        if (v >= 1 && v <= 4)
            v = meterTypeDIN;
        else if (v == 5)
            v = meterTypeRMS;
    }
    return limitIndex (v, maxMeterType);
}

void Processor::setTrimDb (TrimParameter& trim, float db)
{
    const auto& range = trim.getNormalisableRange();
    const auto snapped = range.snapToLegalValue (juce::jlimit (range.start, range.end, db));
    if (trim.get() != snapped)
        trim.setValueNotifyingHost (range.convertTo0to1 (snapped));
}

void Processor::setLinkOn (bool on)
{
    // Compared exactly, not as on/off: a host's 0.79 is "on" too but is not the value restored.
    const auto target = on ? 1.0f : 0.0f;
    if (static_cast<const juce::AudioProcessorParameter*> (link)->getValue() != target)
        link->setValueNotifyingHost (target);
}

void Processor::writeStateXml (juce::XmlElement& xml)
{
    xml.setAttribute (StateAttributes::presetName, presetName);
    if (presetName == "DEFAULT")
        xml.setAttribute (StateAttributes::guiSize, guiSize.load());
    xml.setAttribute (StateAttributes::instanceLabel, instanceLabel);
    xml.setAttribute (StateAttributes::skin, skin.load());
    xml.setAttribute (StateAttributes::meterType, meterType.load());
    xml.setAttribute (StateAttributes::displayDuo, displayDuo.load());
    xml.setAttribute (StateAttributes::displaySolo, displaySolo.load());

    const auto trims = trimParameters();
    for (size_t i = 0; i < 4; ++i)
        xml.setAttribute (HostParameters::trimIds[i], static_cast<double> (HostParameters::trimDb (*trims[i])));
    xml.setAttribute (HostParameters::linkId, link->get() ? "1" : "0");

    // A value that rounds to zero is written "0.0", not "-0.0", which would read back as 0 and
    // be written "0.0" the next time.
    for (const auto& param : settingParams)
        xml.setAttribute (param->name, NumberText::fixed (param->value.load(), param->decimals));
}

void Processor::applyPresetXml (const juce::XmlElement* xml)
{
    if (xml == nullptr || ! isStateTag (*xml))
        return;

    // No name reads as the host state reads it, so a state written from here reads back the same.
    const auto name = SafeXml::readText (*xml, StateAttributes::presetName, StateAttributes::maxTextLength);
    presetName = name.isEmpty() ? noPresetName() : name;

    if (presetName == "DEFAULT")
        guiSize = limitIndex (SafeXml::readInt (*xml, StateAttributes::guiSize), maxGuiSize);

    if (xml->hasAttribute (StateAttributes::instanceLabel))
        instanceLabel = SafeXml::readText (*xml, StateAttributes::instanceLabel, StateAttributes::maxTextLength);
    if (SafeXml::hasInteger (*xml, StateAttributes::skin))
        skin = limitIndex (SafeXml::readInt (*xml, StateAttributes::skin), maxSkin);
    if (SafeXml::hasInteger (*xml, StateAttributes::displayDuo))
        displayDuo = limitIndex (SafeXml::readInt (*xml, StateAttributes::displayDuo), maxDisplayDuo);
    if (SafeXml::hasInteger (*xml, StateAttributes::displaySolo))
        displaySolo = limitIndex (SafeXml::readInt (*xml, StateAttributes::displaySolo), maxDisplaySolo);
    if (SafeXml::hasInteger (*xml, StateAttributes::meterType))
        meterType = meterTypeFromDocument (*xml);

    const auto trims = trimParameters();
    for (size_t i = 0; i < 4; ++i)
        if (SafeXml::hasNumber (*xml, HostParameters::trimIds[i]))
            setTrimDb (*trims[i], static_cast<float> (readNumber (*xml, HostParameters::trimIds[i])));
    if (xml->hasAttribute (HostParameters::linkId))
        setLinkOn (xml->getBoolAttribute (HostParameters::linkId));

    for (auto& param : settingParams)
    {
        if (! SafeXml::hasNumber (*xml, param->name))
            continue;
        const auto v = static_cast<float> (readNumber (*xml, param->name));
        param->setPlainValue (juce::jlimit (param->minimum, param->maximum, v));
    }

    applyLegacyRmsSwitch (*xml);
}

void Processor::applyLegacyRmsSwitch (const juce::XmlElement& xml)
{
    // The old "+3 dB" switch wins over RmsOffset.
    if (xml.hasAttribute (StateAttributes::rmsPlus3))
        settingParams[Setting::RmsOffset]->setPlainValue (xml.getBoolAttribute (StateAttributes::rmsPlus3) ? 1.0f
                                                                                                           : 0.0f);
}

void Processor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml (stateTagName());
    writeStateXml (xml);

    xml.setAttribute (StateAttributes::presetName, presetName);
    xml.setAttribute (StateAttributes::instanceLabel, instanceLabel);
    xml.setAttribute (StateAttributes::lastPresetNumber, lastPresetNumber);
    xml.setAttribute (StateAttributes::guiSize, guiSize.load());
    xml.setAttribute (StateAttributes::skin, skin.load());
    xml.setAttribute (StateAttributes::meterType, meterType.load());
    xml.setAttribute (StateAttributes::displayDuo, displayDuo.load());
    xml.setAttribute (StateAttributes::displaySolo, displaySolo.load());

    const auto trims = trimParameters();
    for (size_t i = 0; i < 4; ++i)
    {
        const auto& range = trims[i]->getNormalisableRange();
        xml.setAttribute (
            HostParameters::trimIds[i],
            static_cast<double> (range.convertTo0to1 (range.snapToLegalValue (HostParameters::trimDb (*trims[i])))));
    }
    const auto& linkRange = link->getNormalisableRange();
    xml.setAttribute (HostParameters::linkId,
                      static_cast<double> (linkRange.convertTo0to1 (link->get() ? 1.0f : 0.0f)));

    for (const auto& param : settingParams)
        xml.setAttribute (param->name, param->normalisedForState());

    copyXmlToBinary (xml, destData);
}

void Processor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = SafeXml::parseStateChunk (data, sizeInBytes);
    if (xml == nullptr || ! isStateTag (*xml))
        return;

    const auto name = SafeXml::readText (*xml, StateAttributes::presetName, StateAttributes::maxTextLength);
    instanceLabel = SafeXml::readText (*xml, StateAttributes::instanceLabel, StateAttributes::maxTextLength);
    lastPresetNumber = SafeXml::readInt (*xml, StateAttributes::lastPresetNumber);

    guiSize = limitIndex (SafeXml::readInt (*xml, StateAttributes::guiSize), maxGuiSize);
    displayDuo = limitIndex (SafeXml::readInt (*xml, StateAttributes::displayDuo), maxDisplayDuo);
    displaySolo = limitIndex (SafeXml::readInt (*xml, StateAttributes::displaySolo), maxDisplaySolo);
    skin = limitIndex (SafeXml::readInt (*xml, StateAttributes::skin), maxSkin);

    presetName = name.isEmpty() ? noPresetName() : name;
    meterType = meterTypeFromDocument (*xml);

    // Trims and link arrive normalised; a value outside 0..1 is clamped, "nan" reads as 0.
    const auto trims = trimParameters();
    for (size_t i = 0; i < 4; ++i)
    {
        if (! SafeXml::hasNumber (*xml, HostParameters::trimIds[i]))
            continue;
        const auto x = juce::jlimit (0.0f, 1.0f, static_cast<float> (readNumber (*xml, HostParameters::trimIds[i])));
        setTrimDb (*trims[i], trims[i]->getNormalisableRange().convertFrom0to1 (x));
    }
    if (SafeXml::hasNumber (*xml, HostParameters::linkId))
        setLinkOn (readNumber (*xml, HostParameters::linkId) >= 0.5);

    for (auto& param : settingParams)
        if (SafeXml::hasNumber (*xml, param->name))
            param->setFromState (readNumber (*xml, param->name));

    applyLegacyRmsSwitch (*xml);
}
