/*
 * Overlays the defaults document onto the trim defaults, the setting descriptions and the display
 * state, and builds the preset list from the factory texts followed by the user texts. Apart from
 * the trims, applyDefaults reads only the attributes the document has. rebuildPresetList clears
 * the list first and sets presetCount from its final size.
 */
#include "engine/Processor.h"

#include "engine/HostParameters.h"

// Defaults document, default.xml and the preset list.

void Processor::applyDefaults()
{
    // These are the four trims in HostParameters::trimIds order; a missing attribute reads as 0.
    for (size_t i = 0; i < 4; ++i)
        trimDefaults[i] = static_cast<float> (defaultsXml.getDoubleAttribute (HostParameters::trimIds[i]));

    for (auto& info : paramInfo)
    {
        if (! defaultsXml.hasAttribute (info.name))
            continue;
        const auto v = static_cast<float> (defaultsXml.getDoubleAttribute (info.name));
        // A value outside the range, such as 5 for a 0..1 setting, keeps the previous default
        // rather than being clamped.
        if (v >= info.minimum && v <= info.maximum)
            info.defaultValue = v;
    }

    if (defaultsXml.hasAttribute ("GUIsize"))
        guiSize = defaultsXml.getIntAttribute ("GUIsize");
    if (defaultsXml.hasAttribute ("InstanceLabel"))
        instanceLabel = defaultsXml.getStringAttribute ("InstanceLabel");
    if (defaultsXml.hasAttribute ("Skin"))
        skin = defaultsXml.getIntAttribute ("Skin");
    if (defaultsXml.hasAttribute ("MeterType"))
        meterType = defaultsXml.getIntAttribute ("MeterType");
    if (defaultsXml.hasAttribute ("DisplaySolo"))
        displaySolo = defaultsXml.getIntAttribute ("DisplaySolo");
    if (defaultsXml.hasAttribute ("DisplayDuo"))
        displayDuo = defaultsXml.getIntAttribute ("DisplayDuo");
}

void Processor::loadDefaultXml() {}

void Processor::rebuildPresetList()
{
    presetList.clear();
    loadFactoryPresets();
    presetList.addArray (factoryPresetTexts);
    loadUserPresets();
    presetList.addArray (userPresetTexts);
    presetCount = presetList.size();
}

void Processor::loadFactoryPresets() {}

void Processor::loadUserPresets()
{
    userPresetNames.clear();
    userPresetTexts.clear();
}

void Processor::loadPresetFromString (const juce::String&) {}

void Processor::loadPresetFromFile (const juce::File&) {}

bool Processor::savePresetFile (const juce::File&)
{
    return false;
}
