#include "engine/Processor.h"

#include "engine/SafeXml.h"
#include "engine/UserFolders.h"

#include <cmath>

// Reads the preferences shared by every instance from settings.xml.

namespace
{
// A plain copy of the record: filled completely before it is published, so another instance
// never sees a half-reset record.
struct GlobalSettingsValues
{
    bool tooltips = false;
    bool useOpenGL = false;
    bool disableParamsIfHiddenOnGUI = false;
    bool instanceLabelUsesStandardFont = false;
    int32_t knobMode = knobModeVertical;
    int32_t needleRefreshRate = needleRefreshFast;
    float knobSensitivity = 1.0f;
};

GlobalSettingsValues readSettingsFile()
{
    GlobalSettingsValues values;

    const auto file = UserFolders::settingsXmlFile();
    if (file == juce::File() || ! file.existsAsFile())
        return values;

    const auto xml = SafeXml::parseFile (file);
    if (xml == nullptr)
        return values;

    // Absent attributes read as 0, as the page always writes all seven. The indices pick
    // entries of fixed tables later, so they are limited here.
    auto sensitivity = SafeXml::readDouble (*xml, "setKnobSensitivity");
    if (std::isnan (sensitivity))
        sensitivity = 0.0;
    values.knobSensitivity = static_cast<float> (juce::jlimit (0.3, 1.8, sensitivity));
    values.knobMode = juce::jlimit (0, static_cast<int> (knobModeBoth), SafeXml::readInt (*xml, "setKnobMode"));
    values.needleRefreshRate =
        juce::jlimit (0, static_cast<int> (needleRefreshSlow), SafeXml::readInt (*xml, "needleRefreshRate"));
    values.tooltips = xml->getBoolAttribute ("setTooltips");
    if (xml->hasAttribute ("instanceLabelUsesStandardFont"))
        values.instanceLabelUsesStandardFont = xml->getBoolAttribute ("instanceLabelUsesStandardFont");
    values.disableParamsIfHiddenOnGUI = xml->getBoolAttribute ("disableParamsIfHiddenOnGUI");
    if (xml->hasAttribute ("useOpenGL"))
        values.useOpenGL = xml->getBoolAttribute ("useOpenGL");
    return values;
}
} // namespace

void Processor::loadGlobalSettings()
{
    const auto values = readSettingsFile();

    auto& g = *globalSettings;
    g.knobSensitivity = values.knobSensitivity;
    g.knobMode = values.knobMode;
    g.needleRefreshRate = values.needleRefreshRate;
    g.tooltips = values.tooltips;
    g.instanceLabelUsesStandardFont = values.instanceLabelUsesStandardFont;
    g.disableParamsIfHiddenOnGUI = values.disableParamsIfHiddenOnGUI;
    g.useOpenGL = values.useOpenGL;
}
