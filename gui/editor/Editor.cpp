/*
 * Builds the editor's children, keeps them laid out at the current scale and feeds them meter
 * values from the processor on a timer. The constructor snapshots the processor's state into the
 * cached fields, stacks the children and starts the timer. Each tick feeds needles and rings.
 * Every third tick, followSlowState compares the processor and preferences with the cached copies,
 * restyles or re-shows children on a change, and asks for a relayout through resized. resized
 * sizes the editor, and if the size changes it returns and lets the nested call place every child
 * at the new size.
 */
#include "gui/editor/Editor.h"

#include "engine/Processor.h"
#include "gui/editor/EditorTables.h"
#include "gui/editor/MainComponent.h"
#include "gui/kit/EmbeddedImages.h"
#include "gui/kit/SkinMeterColours.h"
#include "gui/kit/meter/KPeakMeter.h"
#include "gui/kit/meter/VUneedleComponent.h"
#include "gui/kit/meter/VuComponent.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::Colour secondChannelColour { 0xffff0000 };
const juce::Colour holdNeedleColour { 0xffffa500 };

int roundedSetting (const Processor& p, int settingIndex)
{
    return juce::roundToInt (p.setting (settingIndex));
}

// A needle position as the needles take it: single precision, NaN and negatives 0, at most 1.
float needleValue (double position)
{
    const auto v = static_cast<float> (position);
    return std::isnan (v) || v < 0.0f ? 0.0f : std::min (v, 1.0f);
}

// Skin indexes from a state document are stored as read: the tables take the nearest entry.
size_t skinIndexFor (int skin)
{
    // Example: with four colour entries, a stored skin of -2 gives index 0 and 9 gives index 3.
    return static_cast<size_t> (std::clamp (skin, 0, static_cast<int> (skinInkColours.size()) - 1));
}
} // namespace

Editor::Editor (Processor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse),
      processor (processorToUse)
{
    setBufferedToImage (true);

    // The cached copies are taken before any child exists, so the children below are built from
    // them and the first slow tick reacts only to later changes.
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

    // The children in their stacking order, bottom first.
    for (size_t m = 0; m < 2; ++m)
    {
        meterUnits[m] = std::make_unique<VuComponent> (processor, static_cast<int> (m));
        addAndMakeVisible (*meterUnits[m]);

        // The ring and marker for each meter are the same type; the constructor flag is true only
        // for the marker. Each starts with the cached threshold, comfort zone and compensation.
        for (auto* rings : { &peakRings, &peakMarkers })
        {
            auto& ring = (*rings)[m];
            ring = std::make_unique<KPeakMeter> (rings == &peakMarkers);
            addAndMakeVisible (*ring);
            ring->redThreshold = static_cast<float> (cachedRedThreshold);
            ring->repaint();
            ring->comfortZone = static_cast<float> (cachedComfortZone);
            ring->repaint();
            setCompensation (*ring, cachedRmsCompensation);
        }
    }

    secondChannelNeedle = makeVUneedleComponent();
    addAndMakeVisible (*secondChannelNeedle);
    secondChannelNeedle->needleColour = secondChannelColour;

    for (size_t m = 0; m < 2; ++m)
    {
        holdNeedles[m] = makeVUneedleComponent();
        addAndMakeVisible (*holdNeedles[m]);
        holdNeedles[m]->needleColour = holdNeedleColour;

        mainNeedles[m] = makeVUneedleComponent();
        addAndMakeVisible (*mainNeedles[m]);
        mainNeedles[m]->needleColour = skinInkColours[skinIndexFor (cachedSkin)];

        // The meter images are added after the needles, so each image lies above its needles.
        meterImages[m] = std::make_unique<juce::ImageComponent>();
        // Stretched once per size or skin, not again for every needle move beneath it.
        meterImages[m]->setBufferedToImage (true);
        addAndMakeVisible (*meterImages[m]);
        meterImages[m]->setImage (getMeterImage (0));
    }

    // The main panel is added last and so lies on top; it keeps a pointer to scale, so a later
    // change of scale reaches it at its next paint.
    mainPanel = std::make_unique<MainComponent> (processor, &scale);
    addAndMakeVisible (*mainPanel);

    applyMeterSkin (processor.skin);
    // scale must be set before the setSize below, which converts reference units through it.
    scale = EditorTables::guiScaleFactorFor (processor.guiSize);

    // Pick up user presets added on disk since the list was last built.
    processor.rebuildPresetList();

    // Example at scale 1.25: a single meter gives 682 by 654 reference units, 852 by 818 pixels
    // after rounding half to even.
    if (cachedDual && ! processor.monoInput)
        setSize (scaled (1312.0f), scaled (654.0f));
    else
        setSize (scaled (682.0f), scaled (654.0f));

    // The context attaches to the top-level component, not to this editor.
    if (prefs.useOpenGL)
        openGLContext.attachTo (*getTopLevelComponent());

    startMeterTimer();
}

Editor::~Editor()
{
    // The preference may have changed since the context was attached: ask the context itself.
    if (openGLContext.getTargetComponent() != nullptr)
        openGLContext.detach();

    // The timer stops before the children are destroyed, because each tick dereferences them.
    stopTimer();
    mainPanel.reset();
    for (size_t m = 0; m < 2; ++m)
    {
        peakRings[m].reset();
        peakMarkers[m].reset();
        meterUnits[m].reset();
        meterImages[m].reset();
        holdNeedles[m].reset();
        mainNeedles[m].reset();
    }
    secondChannelNeedle.reset();
    tooltipWindow.reset();
    // The look-and-feel is cleared last, after every child that may draw with it is gone.
    setLookAndFeel (nullptr);
}

int Editor::scaled (float v) const noexcept
{
    // lrintf rounds half to even in the default rounding mode.
    return static_cast<int> (std::lrintf (v * scale));
}

void Editor::startMeterTimer()
{
    // The period comes from the cached refresh rate. A period of 0 or less stops the timer, which
    // halts the slow-state checks as well as the meter feed.
    const int periodMs = EditorTables::timerPeriodMsFor (EditorTables::refreshRateHzFor (cachedRefreshRate));
    if (periodMs > 0)
        startTimer (periodMs);
    else
        stopTimer();
}

void Editor::setCompensation (KPeakMeter& ring, int compensation)
{
    // The compensation index is stored even when it is out of range, so a later comparison in
    // followSlowState still sees the new value.
    ring.rmsCompensation = compensation;
    // An index outside the table keeps the pair the ring has.
    if (compensation >= 0 && compensation < static_cast<int> (EditorTables::compensationPairs.size()))
    {
        const auto& pair = EditorTables::compensationPairs[static_cast<size_t> (compensation)];
        ring.scaleReference = pair.scaleReference;
        ring.peakOffset = pair.peakOffset;
    }
    ring.repaint();
}

void Editor::updateMeterVisibility()
{
    meterUnits[1]->setVisible (cachedDual);
    const bool rms = processor.meterType == meterTypeRMS; // the peak rings and markers are the RMS meter's alone
    peakRings[0]->setVisible (rms);
    peakMarkers[0]->setVisible (rms);
    peakRings[1]->setVisible (cachedDual && rms);
    peakMarkers[1]->setVisible (cachedDual && rms);
    // Restarting the timer also applies any new refresh rate, since startMeterTimer reads
    // cachedRefreshRate.
    stopTimer();
    holdNeedles[0]->setVisible (cachedShowHoldNeedle);
    holdNeedles[1]->setVisible (cachedShowHoldNeedle && cachedDual);
    // The second-channel needle overlays the other channel on the single meter, so it shows only
    // while there is one meter and the view is not mono.
    secondChannelNeedle->setVisible (processor.displaySolo != displaySoloMono && ! cachedDual);
    startMeterTimer();
}

void Editor::applyMeterSkin (int skinIndex)
{
    const auto skin = skinIndexFor (skinIndex);
    // The needle style is looked up from the index as given, while the meter images, units and
    // colours use the clamped index.
    const auto& style = EditorTables::needleStyleFor (skinIndex);
    for (auto& unit : meterUnits)
        unit->setSkin (static_cast<int> (skin));
    for (size_t m = 0; m < 2; ++m)
    {
        // Skins without a meter image get an empty one: nothing is drawn over the needles.
        meterImages[m]->setImage (getMeterImage (static_cast<int> (skin)), juce::RectanglePlacement::stretchToFit);

        mainNeedles[m]->setNeedleStyle (style.style, style.drawMode, style.imageKind, style.flag, style.widthFactor,
                                        style.scale);
        mainNeedles[m]->needleColour = skinInkColours[skin];
        mainNeedles[m]->repaint();

        for (auto* ring : { peakRings[m].get(), peakMarkers[m].get() })
        {
            ring->mainColour = skinInkColours[skin];
            ring->accentColour = skinRedColours[skin];
            ring->repaint();
        }
    }
    // Visibility depends on the cached flags and the meter type, so it is refreshed after every
    // skin change.
    updateMeterVisibility();
}

void Editor::setTooltipsEnabled (bool enabled)
{
    // The window is created only when none exists, so repeated enables keep one window; a disable
    // destroys it.
    if (! enabled)
        tooltipWindow.reset();
    else if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, 200);
}

void Editor::paint (juce::Graphics& g)
{
    // The whole editor is filled opaque black, behind the meters.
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

    // A mono or forced-mono input cannot show two meters. The stored ShowDualMeters setting is
    // cleared as well, so followSlowState does not turn the second meter back on.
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

    // setSize calls resized again at the new size, so the layout below only ever runs once the
    // size already matches.
    if (getWidth() != width || getHeight() != height)
    {
        // The nested call lays the children out at the new size.
        setSize (width, height);
        return;
    }

    // In the meters-only view the panel's margins are dropped by shifting everything up and left.
    // Example at scale 1.25 with HideAll: dx = 40 and dy = scaled(106) = 132.
    const int dx = cachedMetersOnly ? scaled (32.0f) : 0;
    const int dy = cachedMetersOnly ? scaled (cachedHideAll ? 106.0f : 53.0f) : 0;

    // Example: at scale 1.25 the rings are drawn at 1.25 × 0.985 × 0.661 ≈ 0.814.
    const float ringScale = scale * 0.985f * 0.661f;
    for (auto& ring : peakRings)
        ring->scale = ringScale;
    for (auto& marker : peakMarkers)
        marker->scale = ringScale;

    const auto placeRings = [&] (size_t m, float x)
    {
        // The rings sit 33 by 30 reference units inside their meter unit's area, with the same
        // width and height as the unit.
        const juce::Rectangle<int> area (scaled (x) - dx + scaled (33.0f), scaled (118.0f) - dy + scaled (30.0f),
                                         scaled (594.0f), scaled (296.0f));
        peakRings[m]->setBounds (area);
        peakMarkers[m]->setBounds (area);
    };
    placeRings (0, 50.0f);
    meterUnits[0]->setBounds (scaled (50.0f) - dx, scaled (118.0f) - dy, scaled (594.0f), scaled (296.0f));
    meterUnits[1]->setBounds (scaled (674.0f) - dx, scaled (118.0f) - dy, scaled (594.0f), scaled (296.0f));
    placeRings (1, 674.0f);

    const juce::Rectangle<int> needleArea (scaled (113.0f) - dx, scaled (192.0f) - dy, scaled (460.0f),
                                           scaled (229.0f));
    // The second meter's needles sit 624 units to the right, the distance between the two meter
    // units (674 − 50). The second-channel needle shares meter 0's area because it overlays that
    // meter.
    const auto secondNeedleArea = needleArea.withX (needleArea.getX() + scaled (624.0f));
    for (auto* needle : { secondChannelNeedle.get(), mainNeedles[0].get(), holdNeedles[0].get() })
    {
        needle->setBounds (needleArea);
        needle->buildNeedlePath();
    }
    for (auto* needle : { mainNeedles[1].get(), holdNeedles[1].get() })
    {
        needle->setBounds (secondNeedleArea);
        needle->buildNeedlePath();
    }

    // The meter image is 6 reference units wider when two meters are shown.
    const int imageWidth = scaled (cachedDual ? 584.0f : 578.0f);
    meterImages[0]->setBounds (scaled (52.0f) - dx, scaled (128.0f) - dy, imageWidth, scaled (287.0f));
    meterImages[1]->setBounds (scaled (52.0f) - dx + scaled (625.0f), scaled (128.0f) - dy, imageWidth,
                               scaled (287.0f));

    // The panel covers the whole editor, above the meters.
    mainPanel->setBounds (0, 0, getWidth(), getHeight());
}

bool Editor::followSlowState()
{
    bool relayout = false;
    auto& prefs = *processor.globalSettings;

    // A new refresh rate takes effect through the relayout: resized calls updateMeterVisibility,
    // which restarts the timer with the new period.
    if (const int32_t rate = prefs.needleRefreshRate; rate != cachedRefreshRate)
    {
        cachedRefreshRate = rate;
        relayout = true;
    }
    if (const int red = roundedSetting (processor, Setting::RmsRedThreshold); red != cachedRedThreshold)
    {
        cachedRedThreshold = red;
        for (auto* rings : { &peakRings, &peakMarkers })
            for (auto& ring : *rings)
            {
                ring->redThreshold = static_cast<float> (red);
                ring->repaint();
            }
    }
    if (const int comfort = roundedSetting (processor, Setting::RmsComfortZone); comfort != cachedComfortZone)
    {
        cachedComfortZone = comfort;
        for (auto* rings : { &peakRings, &peakMarkers })
            for (auto& ring : *rings)
            {
                ring->comfortZone = static_cast<float> (comfort);
                ring->repaint();
            }
    }
    // A new compensation restyles every ring and marker. It also raises the processor's reset
    // flags for the readouts, clip LED and hold needle.
    if (const int comp = roundedSetting (processor, Setting::RmsOffset); comp != cachedRmsCompensation)
    {
        cachedRmsCompensation = comp;
        for (auto* rings : { &peakRings, &peakMarkers })
            for (auto& ring : *rings)
                setCompensation (*ring, comp);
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
    // This reads the ShowDualMeters setting directly, not cachedDual, and compares with the
    // needle's current visibility rather than a cached copy.
    if (const bool second = ! processor.settingOn (Setting::ShowDualMeters) && processor.displaySolo != displaySoloMono;
        second != secondChannelNeedle->isVisible())
        secondChannelNeedle->setVisible (second);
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
    // ShowDualMeters is followed only for a stereo input; with a mono input resized keeps
    // cachedDual false.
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
    // HideAll is checked last and lays out at once. It returns false so the caller does not lay
    // out a second time; any relayout asked for above is covered by this call.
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
    // The counter runs 1, 2, then resets on the third tick, so the slow state is followed on every
    // third tick.
    if (slowTickCounter < 2)
        ++slowTickCounter;
    else
    {
        slowTickCounter = 0;
        if (followSlowState())
            resized();
    }
    // The meters are fed after any relayout, so on a slow tick they draw into the new bounds.
    feedMeters();
}

void Editor::feedMeters()
{
    auto& p = processor;
    mainNeedles[0]->setNeedlePosition (needleValue (p.needlePosition[0]));
    if (holdNeedles[0]->isVisible())
        holdNeedles[0]->setNeedlePosition (needleValue (p.holdNeedlePosition[0]));

    const double aux0 = p.auxPeak[0], aux1 = p.auxPeak[1];
    const double hold0 = p.peakHold[0], hold1 = p.peakHold[1];
    // Example: stereo on one meter with aux peaks 0.3 and 0.7 puts the ring at 0.7. The marker
    // takes the largest of both holds and both peaks.
    if (! cachedDual && ! p.monoInput)
    {
        // One meter shows both channels: its rings follow the louder one.
        peakRings[0]->setPeakValue (static_cast<float> (std::max (aux0, aux1)));
        peakMarkers[0]->setPeakValue (static_cast<float> (std::max ({ hold0, hold1, aux0, aux1 })));
    }
    else
    {
        peakRings[0]->setPeakValue (static_cast<float> (aux0));
        peakMarkers[0]->setPeakValue (static_cast<float> (std::max (hold0, aux0)));
    }

    // The hold needles are fed only while visible, so a hidden one keeps its last position until
    // it is shown again.
    if (cachedDual)
    {
        mainNeedles[1]->setNeedlePosition (needleValue (p.needlePosition[1]));
        peakRings[1]->setPeakValue (static_cast<float> (aux1));
        peakMarkers[1]->setPeakValue (static_cast<float> (std::max (hold1, aux1)));
        if (holdNeedles[1]->isVisible())
            holdNeedles[1]->setNeedlePosition (needleValue (p.holdNeedlePosition[1]));
    }
    else if (secondChannelNeedle->isVisible())
        secondChannelNeedle->setNeedlePosition (needleValue (p.needlePosition[1]));
}
