#pragma once

#include "gui/kit/widgets/OverlayTexture.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary slider drawn from a filmstrip of 144 knob frames (frame 0 at the top) with a static and
// a turning overlay; without a filmstrip, one of the vector styles: 0 plain disc, 1 ring gauge,
// 3 chickenhead (others draw nothing). Shift+wheel moves it a hundredth of the plain wheel's step.
class FilmstripSliderComposed : public juce::Slider
{
public:
    static constexpr int framesPerStrip = 144;

    enum VectorStyle
    {
        vectorDisc = 0,
        vectorRingGauge = 1,
        vectorChickenhead = 3
    };

    explicit FilmstripSliderComposed (const juce::String& newName = {});

    // Null images are allowed: without a filmstrip the knob draws its vector style. Repaints.
    void setImages (const juce::Image& filmstrip, const juce::Image& staticOverlay, const juce::Image& frameOverlay);

    // The filmstrip frame shown for the current value.
    int currentFrame();

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

    juce::Image filmstrip, frameOverlay, staticOverlay;
    int numFrames = 0;
    int frameWidth = 0, frameHeight = 0;
    // Used only without a filmstrip; the skin sets them before setImages.
    int pointerKind = 0; // 0 line, 1 dot
    int vectorStyle = vectorDisc;
    bool showGrip = false;

private:
    void paintDisc (juce::Graphics&, float proportion);
    void paintRingGauge (juce::Graphics&, float proportion);
    void paintChickenhead (juce::Graphics&, float proportion);

    OverlayTexture overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmstripSliderComposed)
};
