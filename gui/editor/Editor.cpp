#include "gui/editor/Editor.h"

#include "engine/Processor.h"
#include "gui/editor/EditorTables.h"
#include "gui/editor/MainComponent.h"
#include "gui/kit/EmbeddedImages.h"

#include <cmath>

namespace
{
// Plain values read from files may be out of range; round them the way the settings show them.
int roundedSetting (const Processor& p, int settingIndex)
{
    return juce::roundToInt (p.setting (settingIndex));
}
} // namespace

Editor::Editor (Processor& processorToUse) : juce::AudioProcessorEditor (processorToUse), processor (processorToUse)
{
    setBufferedToImage (true);

    auto& prefs = *processor.globalSettings;
    cachedTooltips = false;
    cachedRefreshRate = prefs.needleRefreshRate;
    cachedMono = processor.monoInput;
    cachedDual = processor.settingOn (Setting::ShowDualMeters) && ! cachedMono;
    cachedMetersOnly = processor.settingOn (Setting::ShowMetersOnly);
    cachedShowHoldNeedle = processor.settingOn (Setting::ShowHoldNeedle);
    cachedShowLabel = processor.settingOn (Setting::ShowInstanceLabel);
    cachedDisplayDuo = processor.displayDuo;
    cachedDisplaySolo = processor.displaySolo;
    cachedForceMono = processor.settingOn (Setting::ForceMono);
    cachedHideAll = processor.settingOn (Setting::HideAll);
    cachedSkin = processor.skin;
    cachedGuiSize = processor.guiSize;
    cachedMeterType = processor.meterType;
    cachedRedThreshold = roundedSetting (processor, Setting::RmsRedThreshold);
    cachedComfortZone = roundedSetting (processor, Setting::RmsComfortZone);
    cachedRmsCompensation = roundedSetting (processor, Setting::RmsOffset);

    setLookAndFeel (&skinLookAndFeel);

    for (size_t m = 0; m < 2; ++m)
    {
        meterImages[m] = std::make_unique<juce::ImageComponent>();
        addAndMakeVisible (*meterImages[m]);
        meterImages[m]->setImage (getMeterImage (0));
    }

    mainPanel = std::make_unique<MainComponent> (processor, &scale);
    addAndMakeVisible (*mainPanel);

    applyMeterSkin (processor.skin);
    scale = EditorTables::guiScaleFactorFor (processor.guiSize);

    // Pick up user presets added on disk since the list was last built.
    processor.rebuildPresetList();

    if (cachedDual && ! processor.monoInput)
        setSize (scaled (1312.0f), scaled (654.0f));
    else
        setSize (scaled (682.0f), scaled (654.0f));

    if (prefs.useOpenGL)
        openGLContext.attachTo (*getTopLevelComponent());

    startMeterTimer();
}

Editor::~Editor()
{
    // The preference may have changed since the context was attached: look at the context itself.
    if (openGLContext.getTargetComponent() != nullptr)
        openGLContext.detach();

    stopTimer();
    mainPanel.reset();
    for (size_t m = 0; m < 2; ++m)
        meterImages[m].reset();
    tooltipWindow.reset();
    setLookAndFeel (nullptr);
}

int Editor::scaled (float v) const noexcept
{
    // lrintf rounds half to even in the default rounding mode.
    return static_cast<int> (std::lrintf (v * scale));
}

void Editor::startMeterTimer()
{
    const int periodMs = EditorTables::timerPeriodMsFor (EditorTables::refreshRateHzFor (cachedRefreshRate));
    if (periodMs > 0)
        startTimer (periodMs);
    else
        stopTimer();
}

void Editor::updateMeterVisibility()
{
    stopTimer();
    startMeterTimer();
}

void Editor::applyMeterSkin (int skinIndex)
{
    for (size_t m = 0; m < 2; ++m)
        meterImages[m]->setImage (getMeterImage (skinIndex), juce::RectanglePlacement::stretchToFit);

    updateMeterVisibility();
}

void Editor::setTooltipsEnabled (bool enabled)
{
    if (! enabled)
        tooltipWindow.reset();
    else if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, 200);
}

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void Editor::resized()
{
    // The position stays where the parent put it: the stand-alone window places the editor below
    // its notification bar. The skin is left to the slow tick, which also restyles the meters.
    cachedMono = processor.monoInput;
    cachedForceMono = processor.settingOn (Setting::ForceMono);
    cachedHideAll = processor.settingOn (Setting::HideAll);
    cachedShowLabel = processor.settingOn (Setting::ShowInstanceLabel);

    if (cachedForceMono || cachedMono)
    {
        cachedDual = false;
        processor.settingParams[Setting::ShowDualMeters]->setValue (0.0f);
    }

    updateMeterVisibility();

    int width = 0, height = 0;
    if (cachedMetersOnly)
    {
        width = scaled (cachedDual ? 1248.0f : 619.0f);
        height = scaled (cachedHideAll ? 325.0f : 408.0f);
    }
    else
    {
        width = scaled (cachedDual ? 1312.0f : 682.0f);
        height = scaled (654.0f);
    }
    if (cachedShowLabel)
        height += scaled (40.0f);

    if (getWidth() != width || getHeight() != height)
    {
        // The nested call lays the children out at the new size.
        setSize (width, height);
        return;
    }

    const int dx = cachedMetersOnly ? scaled (32.0f) : 0;
    const int dy = cachedMetersOnly ? scaled (cachedHideAll ? 106.0f : 53.0f) : 0;

    const int imageWidth = scaled (cachedDual ? 584.0f : 578.0f);
    meterImages[0]->setBounds (scaled (52.0f) - dx, scaled (128.0f) - dy, imageWidth, scaled (287.0f));
    meterImages[1]->setBounds (scaled (52.0f) - dx + scaled (625.0f), scaled (128.0f) - dy, imageWidth,
                               scaled (287.0f));

    mainPanel->setBounds (0, 0, getWidth(), getHeight());
}

bool Editor::followSlowState()
{
    bool relayout = false;
    auto& prefs = *processor.globalSettings;

    if (const int32_t rate = prefs.needleRefreshRate; rate != cachedRefreshRate)
    {
        cachedRefreshRate = rate;
        relayout = true;
    }
    if (const int red = roundedSetting (processor, Setting::RmsRedThreshold); red != cachedRedThreshold)
        cachedRedThreshold = red;
    if (const int comfort = roundedSetting (processor, Setting::RmsComfortZone); comfort != cachedComfortZone)
        cachedComfortZone = comfort;
    if (const int comp = roundedSetting (processor, Setting::RmsOffset); comp != cachedRmsCompensation)
    {
        cachedRmsCompensation = comp;
        processor.resetReadouts = true;
        processor.resetClipLed = true;
        processor.resetHoldNeedle = true;
    }
    if (const int32_t skin = processor.skin; skin != cachedSkin)
    {
        cachedSkin = skin;
        applyMeterSkin (skin);
    }
    if (const int32_t size = processor.guiSize; size != cachedGuiSize)
    {
        cachedGuiSize = size;
        scale = EditorTables::guiScaleFactorFor (size);
        relayout = true;
    }
    if (const bool hold = processor.settingOn (Setting::ShowHoldNeedle); hold != cachedShowHoldNeedle)
    {
        cachedShowHoldNeedle = hold;
        updateMeterVisibility();
    }
    if (const bool tips = prefs.tooltips; tips != cachedTooltips)
    {
        cachedTooltips = tips;
        setTooltipsEnabled (tips);
    }
    if (const int32_t type = processor.meterType; type != cachedMeterType)
    {
        cachedMeterType = type;
        relayout = true;
    }
    if (const bool mono = processor.monoInput; mono != cachedMono)
    {
        cachedMono = mono;
        relayout = true;
    }
    if (const bool forceMono = processor.settingOn (Setting::ForceMono); forceMono != cachedForceMono)
    {
        cachedForceMono = forceMono;
        relayout = true;
    }
    if (const bool metersOnly = processor.settingOn (Setting::ShowMetersOnly); metersOnly != cachedMetersOnly)
    {
        cachedMetersOnly = metersOnly;
        relayout = true;
    }
    if (const bool label = processor.settingOn (Setting::ShowInstanceLabel); label != cachedShowLabel)
    {
        cachedShowLabel = label;
        relayout = true;
    }
    if (! processor.monoInput)
    {
        if (const bool dual = processor.settingOn (Setting::ShowDualMeters); dual != cachedDual)
        {
            cachedDual = dual;
            updateMeterVisibility();
            relayout = true;
        }
    }
    if (const int32_t duo = processor.displayDuo; duo != cachedDisplayDuo)
    {
        cachedDisplayDuo = duo;
        relayout = true;
        updateMeterVisibility();
    }
    if (const int32_t solo = processor.displaySolo; solo != cachedDisplaySolo)
    {
        cachedDisplaySolo = solo;
        relayout = true;
        updateMeterVisibility();
    }
    if (const bool hideAll = processor.settingOn (Setting::HideAll); hideAll != cachedHideAll)
    {
        cachedHideAll = hideAll;
        resized();
        return false;
    }
    return relayout;
}

void Editor::timerCallback()
{
    if (slowTickCounter < 2)
        ++slowTickCounter;
    else
    {
        slowTickCounter = 0;
        if (followSlowState())
            resized();
    }
    feedMeters();
}

void Editor::feedMeters() {}
