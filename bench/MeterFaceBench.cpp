#include "gui/kit/meter/MeterScales.h"
#include "gui/kit/meter/VUmeterComponentScaleOnly.h"
#include "gui/kit/meter/VUneedleComponent.h"

#include <benchmark/benchmark.h>

// Painting the meter face at "200%" (editor scale 0.70): one needle per outline style, as the
// meter timer repaints it, and the printed scale per meter type, as a change of type, setting,
// size or skin repaints it.
//   qarn_bench --benchmark_filter='NeedlePaint|ScalePaint|HolderPaint'

namespace
{
constexpr float editorScale = 0.70f;

int scaled (float v)
{
    return juce::roundToInt (v * editorScale);
}

// One needle of the given outline style (with the shadow image the image skins give it).
void needlePaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto style = (int) state.range (0);
    auto needle = makeVUneedleComponent();
    needle->setSize (scaled (460), scaled (229));
    needle->setNeedleStyle (style, 1, 1, false, 1.5f, 0.2f);
    juce::Image image (juce::Image::ARGB, needle->getWidth(), needle->getHeight(), true);
    float position = 0.2f;
    for (auto _ : state)
    {
        position = position > 0.8f ? 0.2f : position + 0.01f;
        needle->setNeedlePosition (position);
        juce::Graphics g (image);
        needle->paint (g);
    }
    state.SetLabel ("style " + std::to_string (style));
}
BENCHMARK (needlePaint)->Name ("NeedlePaint")->DenseRange (0, 7)->Unit (benchmark::kMicrosecond);

// Both layers of the printed scale of one meter type.
void scalePaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const RelaxedAtomic<int32_t> type { (int32_t) state.range (0) };
    auto scales = makeMeterScales (&type);
    const auto unitWidth = scaled (594);
    const auto factor = (float) unitWidth / 594.0f;
    scales->scale = factor * 0.661f;
    scales->setSize ((int) (534 * factor), (int) (286 * factor));
    scales->setRmsOffset (3);
    juce::Image image (juce::Image::ARGB, scales->getWidth(), scales->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        scales->paint (g);
    }
    const char* names[] = { "VU", "DIN", "RMS" };
    state.SetLabel (names[state.range (0)]);
}
BENCHMARK (scalePaint)->Name ("ScalePaint")->DenseRange (0, 2)->Unit (benchmark::kMicrosecond);

// The whole scale holder of one meter type: both layers with their shadows, rendered afresh as
// after a change; the second argument 1 for the neon skin's glow, 0 for the other skins.
void holderPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const RelaxedAtomic<int32_t> type { (int32_t) state.range (0) };
    juce::LookAndFeel_V4 lookAndFeel;
    lookAndFeel.setColour (juce::Label::textColourId, juce::Colour (0xff1a96e3));
    lookAndFeel.setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xffed2306));
    VUmeterComponentScaleOnly holder (&type);
    holder.stopTimer();
    holder.setLookAndFeel (&lookAndFeel);
    holder.setBufferedToImage (false); // measure the rendering, not the cached copy
    const auto factor = (float) scaled (594) / 594.0f;
    holder.sizeFactor = factor;
    for (auto* layer : { holder.accentLayer.get(), holder.mainLayer.get() })
    {
        layer->scale = factor * 0.661f;
        layer->setRmsOffset (3);
    }
    holder.setBounds (0, 0, juce::roundToInt (534 * factor), juce::roundToInt (283 * factor));
    const auto glow = state.range (1) != 0;
    holder.setLayerShadows (glow, 1.0f);
    juce::Image image (juce::Image::ARGB, holder.getWidth(), holder.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        holder.paintEntireComponent (g, false);
    }
    holder.setLookAndFeel (nullptr);
    const char* names[] = { "VU", "DIN", "RMS" };
    state.SetLabel (std::string (names[state.range (0)]) + (glow ? " glow" : ""));
}
BENCHMARK (holderPaint)->Name ("HolderPaint")->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
} // namespace
