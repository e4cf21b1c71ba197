/*
 * Times one paint on the message thread of a trim knob or a glass button, each inside a panel that
 * carries a skin's look-and-feel. Every iteration first changes the widget's state (the knob's
 * value, the button's toggle), then paints the panel into a reused offscreen ARGB image. The
 * registered functions at the end pick a skin, a vector style, filmstrip or not, and dome or not.
 */
#include "BinaryData.h"
#include "gui/kit/LookAndFeelSkins.h"
#include "gui/kit/widgets/ChickenheadDome.h"
#include "gui/kit/widgets/FilmstripSliderComposed_Param.h"
#include "gui/kit/widgets/GlassButton.h"

#include <benchmark/benchmark.h>

// What a drag costs on the message thread: one paint of a trim knob per style, and one glass
// button per shape, at the sizes they have at "200%" (knob 86 x 86 inside its composite, LINK
// button 70 x 70). The widgets' image buffers are switched off so that every iteration paints.
//   qarn_bench --benchmark_filter=Paint

namespace
{
constexpr int knobSide = 86, glassSide = 70;

// One trim parameter, built on first use, serves every knob row: -24 to 24 in 0.1 steps, default
// 0.
TrimParameter& benchTrim()
{
    static TrimParameter trim ("TrimL", juce::NormalisableRange<float> (-24.0f, 24.0f, 0.1f), 0.0f);
    return trim;
}

void paintKnob (benchmark::State& state, int skin, int style, bool filmstrip, bool dome)
{
    juce::ScopedJuceInitialiser_GUI gui;
    SkinLookAndFeels skins;
    // The knob is given reset's address; reset is declared before knob, so it outlives it.
    const float reset = 0.0f;
    juce::Component panel;
    panel.setSize (knobSide, knobSide);
    // The children get the skin from their parent panel.
    panel.setLookAndFeel (&skins[skin]);

    ChickenheadDome chickenheadDome;
    FilmstripSliderComposed_Param knob (&benchTrim(), &reset);
    knob.vectorStyle = style;
    // Only the filmstrip row loads the knob image from the binary resources; the vector rows pass
    // an empty image.
    knob.setImages (filmstrip ? juce::ImageCache::getFromMemory (BinaryData::KnobTCcremeDark_png,
                                                                 BinaryData::KnobTCcremeDark_pngSize)
                              : juce::Image(),
                    {}, {});
    // The dome and the knob share the same bounds; the dome is added first, so the knob is painted
    // over it.
    for (juce::Component* c : { (juce::Component*) &chickenheadDome, (juce::Component*) &knob })
    {
        c->setBufferedToImage (false);
        c->setBounds (0, 0, knobSide, knobSide);
        panel.addAndMakeVisible (*c);
    }
    // The dome is hidden in every row except the one with a dome.
    chickenheadDome.setVisible (dome);

    juce::Image canvas (juce::Image::ARGB, knobSide, knobSide, true);
    double value = -24.0;
    for (auto _ : state)
    {
        // From -24 in 0.7 steps: 23.6 goes on to 24.3, which wraps back to -24, so there are 70
        // values per cycle.
        value = value >= 24.0 ? -24.0 : value + 0.7; // a new frame or angle every time
        knob.setValue (value, juce::dontSendNotification);
        juce::Graphics g (canvas);
        panel.paintEntireComponent (g, false);
        // Reading a pixel makes the paint's result used.
        benchmark::DoNotOptimize (canvas.getPixelAt (knobSide / 2, knobSide / 2));
    }
    // Children and look-and-feel are detached before the locals are destroyed in reverse order.
    panel.removeAllChildren();
    panel.setLookAndFeel (nullptr);
}

void paintGlass (benchmark::State& state, int type)
{
    juce::ScopedJuceInitialiser_GUI gui;
    SkinLookAndFeels skins;
    juce::Component panel;
    panel.setSize (glassSide, glassSide);
    // One index picks both the skin and the button's shape.
    panel.setLookAndFeel (&skins[type]);
    GlassButton button ("LINK");
    button.fontFactor = 0.24f;
    button.setType (type);
    button.setBufferedToImage (false);
    button.setBounds (0, 0, glassSide, glassSide);
    panel.addAndMakeVisible (button);

    juce::Image canvas (juce::Image::ARGB, glassSide, glassSide, true);
    bool on = false;
    for (auto _ : state)
    {
        // On and off alternate, so both states are painted equally often.
        on = ! on;
        button.setToggleState (on, juce::dontSendNotification);
        juce::Graphics g (canvas);
        panel.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (canvas.getPixelAt (glassSide / 2, glassSide / 2));
    }
    panel.removeAllChildren();
    panel.setLookAndFeel (nullptr);
}
} // namespace

static void PaintKnobFilmstrip (benchmark::State& s)
{
    paintKnob (s, 0, 0, true, false);
}
static void PaintKnobVectorDisc (benchmark::State& s)
{
    paintKnob (s, 5, 0, false, false);
}
static void PaintKnobVectorRingGauge (benchmark::State& s)
{
    paintKnob (s, 6, 1, false, false);
}
static void PaintKnobVectorChickenheadWithDome (benchmark::State& s)
{
    paintKnob (s, 4, 3, false, true);
}
static void PaintGlassImage (benchmark::State& s)
{
    paintGlass (s, 0);
}
static void PaintGlassFlat (benchmark::State& s)
{
    paintGlass (s, 5);
}
static void PaintGlassEmbossed (benchmark::State& s)
{
    paintGlass (s, 4);
}

// Paints take microseconds, so the rows report in that unit.
BENCHMARK (PaintKnobFilmstrip)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintKnobVectorDisc)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintKnobVectorRingGauge)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintKnobVectorChickenheadWithDome)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintGlassImage)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintGlassFlat)->Unit (benchmark::kMicrosecond);
BENCHMARK (PaintGlassEmbossed)->Unit (benchmark::kMicrosecond);
