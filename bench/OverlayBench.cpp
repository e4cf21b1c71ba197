#include "engine/Processor.h"
#include "gui/editor/VuTopControlsComponent.h"
#include "gui/kit/widgets/ClipPeakLED.h"
#include "gui/kit/widgets/MeterReadoutLabelComponent.h"

#include <benchmark/benchmark.h>

// What one meter's overlay costs on the message thread: one round of its timers (LED, both
// readouts, the overlay's own) with a steady level, where nothing may change; and one round with
// a moving level plus the repaint it causes, at "200%" (392 x 186).
//   qarn_bench --benchmark_filter=Overlay

namespace
{
struct Rig
{
    Processor processor;
    VuTopControlsComponent overlay { processor, 0 };
    juce::Component parent;
    juce::Image frame { juce::Image::ARGB, 392, 186, true };

    Rig()
    {
        processor.settingParams[(size_t) Setting::ShowMeterValues]->setPlainValue (1.0f);
        overlay.stopTimer();
        overlay.clipPeakLed->stopTimer();
        overlay.valueReadout->stopTimer();
        overlay.peakReadout->stopTimer();
        overlay.setSkin (0);
        parent.setSize (392, 186);
        parent.addAndMakeVisible (overlay);
        overlay.setBounds (parent.getLocalBounds());
        overlay.timerCallback();
    }

    void round()
    {
        overlay.clipPeakLed->timerCallback();
        overlay.valueReadout->timerCallback();
        overlay.peakReadout->timerCallback();
        overlay.timerCallback();
    }
};

void overlaySteadyRound (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Rig rig;
    rig.processor.ledLevel[0] = 0.7;
    rig.processor.valueReadout[0] = 0.5;
    rig.processor.peakReadout[0] = 0.9;
    rig.round();
    for (auto _ : state)
        rig.round();
    state.SetLabel ("LED, two readouts and the overlay's tick, nothing changed");
}

void overlayMovingRoundAndPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Rig rig;
    double level = 0.1;
    for (auto _ : state)
    {
        level = level > 1.0 ? 0.1 : level * 1.07; // a new glow, text and colour every time
        rig.processor.ledLevel[0] = level;
        rig.processor.valueReadout[0] = level;
        rig.processor.peakReadout[0] = level * 1.3;
        rig.round();
        juce::Graphics g (rig.frame);
        rig.parent.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (rig.frame.getPixelAt (20, 20));
    }
    state.SetLabel ("a round with a moving level, then a paint of the overlay");
}
} // namespace

BENCHMARK (overlaySteadyRound)->Name ("OverlaySteadyRound")->Unit (benchmark::kNanosecond);
BENCHMARK (overlayMovingRoundAndPaint)->Name ("OverlayMovingRoundAndPaint")->Unit (benchmark::kMicrosecond);
