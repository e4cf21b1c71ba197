#include "engine/Processor.h"
#include "gui/editor/Editor.h"
#include "gui/editor/MainComponent.h"

#include <benchmark/benchmark.h>

// A skin switch at "200%" with two meters, as a right-click on the skin selector makes it: the
// editor's slow tick (meter skin), the panel's tick (panel skin) and the next full paint.
// "First" is the first switch in the process, which decodes the artwork; run it alone:
//   qarn_bench --benchmark_filter=SkinSwitchFirst
//   qarn_bench --benchmark_filter=SkinSwitchLater

namespace
{
struct OpenEditor
{
    Processor processor;
    std::unique_ptr<Editor> editor;
    juce::Image frame;

    OpenEditor()
    {
        processor.guiSize = 5;
        processor.settingParams[(size_t) Setting::ShowDualMeters]->setPlainValue (1.0f);
        editor = std::make_unique<Editor> (processor);
        frame = juce::Image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    }

    ~OpenEditor()
    {
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    void switchTo (int skin)
    {
        processor.skin = skin;
        for (int i = 0; i < 3; ++i)
            editor->timerCallback();
        editor->getMainPanel().timerCallback();
        juce::Graphics g (frame);
        editor->paintEntireComponent (g, false);
    }
};

void skinSwitchFirst (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    for (auto _ : state)
    {
        state.PauseTiming();
        OpenEditor open;
        state.ResumeTiming();
        for (int skin = 1; skin < 8; ++skin)
            open.switchTo (skin);
    }
    state.SetLabel ("all seven switches of the first pass through the skins");
}
BENCHMARK (skinSwitchFirst)->Name ("SkinSwitchFirst")->Iterations (1)->Unit (benchmark::kMillisecond);

void skinSwitchLater (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OpenEditor open;
    for (int skin = 0; skin < 8; ++skin)
        open.switchTo (skin);
    int skin = 0;
    for (auto _ : state)
    {
        skin = (skin + 1) % 8;
        open.switchTo (skin);
    }
}
BENCHMARK (skinSwitchLater)->Name ("SkinSwitchLater")->Unit (benchmark::kMillisecond);
} // namespace
