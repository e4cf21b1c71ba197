#pragma once

#include "gui/kit/LookAndFeelSkins.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <array>
#include <cstdint>
#include <memory>

class Processor;
class MainComponent;
class KPeakMeter;
class VuComponent;
class VUneedleComponent;

// The plug-in's editor: one or two meters with their needles and peak rings, the control panel
// on top. A timer copies the meter values to the needles and rings on every tick and follows the
// slower state (skin, size, view, meter type, preferences) on every third tick.
class Editor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit Editor (Processor& processorToUse);
    ~Editor() override;

    // v reference units in pixels at the current scale: the single-precision product, rounded
    // half to even.
    int scaled (float v) const noexcept;

    void updateMeterVisibility();
    void applyMeterSkin (int skinIndex);
    void setTooltipsEnabled (bool enabled);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // Pixels per reference unit; the main panel reads it through a pointer.
    float scale = 1.25f;

    // The children, for the panel and for tests.
    VuComponent& meterUnit (int meter) { return *meterUnits[index (meter)]; }
    KPeakMeter& peakRing (int meter) { return *peakRings[index (meter)]; }
    KPeakMeter& peakMarker (int meter) { return *peakMarkers[index (meter)]; }
    VUneedleComponent& mainNeedle (int meter) { return *mainNeedles[index (meter)]; }
    VUneedleComponent& holdNeedle (int meter) { return *holdNeedles[index (meter)]; }
    VUneedleComponent& getSecondChannelNeedle() { return *secondChannelNeedle; }
    juce::ImageComponent& meterImage (int meter) { return *meterImages[index (meter)]; }
    MainComponent& getMainPanel() { return *mainPanel; }
    juce::TooltipWindow* getTooltipWindow() { return tooltipWindow.get(); }
    juce::OpenGLContext& getOpenGLContext() { return openGLContext; }

private:
    static size_t index (int meter) noexcept { return meter == 0 ? 0u : 1u; }
    void startMeterTimer();
    // The slow part of the tick: follows the state that changes rarely; true asks for a layout.
    bool followSlowState();
    void feedMeters();
    void setCompensation (KPeakMeter& ring, int compensation);

    Processor& processor;

    juce::OpenGLContext openGLContext;
    LookAndFeelSkin0 skinLookAndFeel;

    std::array<std::unique_ptr<KPeakMeter>, 2> peakRings, peakMarkers;
    std::array<std::unique_ptr<VUneedleComponent>, 2> mainNeedles;
    std::unique_ptr<VUneedleComponent> secondChannelNeedle;
    std::array<std::unique_ptr<VUneedleComponent>, 2> holdNeedles;
    std::array<std::unique_ptr<juce::ImageComponent>, 2> meterImages;
    std::unique_ptr<MainComponent> mainPanel;
    std::array<std::unique_ptr<VuComponent>, 2> meterUnits;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    // Copies of the processor's state and the preferences, for change detection.
    bool cachedTooltips = false;
    int32_t cachedRefreshRate = 0;
    bool cachedDual = false;
    bool cachedMetersOnly = false;
    bool cachedShowHoldNeedle = false;
    bool cachedShowLabel = false;
    int32_t cachedDisplayDuo = 0;
    int32_t cachedDisplaySolo = 0;
    bool cachedMono = false;
    bool cachedForceMono = false;
    bool cachedHideAll = false;
    int32_t cachedSkin = 0;
    int32_t cachedGuiSize = 0;
    int32_t cachedMeterType = 0;
    int cachedRedThreshold = 0;
    int cachedComfortZone = 0;
    int cachedRmsCompensation = 0;

    uint8_t slowTickCounter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
