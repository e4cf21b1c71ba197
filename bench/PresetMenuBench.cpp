#include "BenchHome.h"

#include "engine/Processor.h"
#include "gui/editor/PresetBrowserComponent.h"

#include <benchmark/benchmark.h>

// A click on the preset button rescans the user presets and rebuilds the menu before it shows.
//   qarn_bench --benchmark_filter=PresetMenu

namespace
{
// range(0) user presets in the folder.
void presetMenuBuild (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchHome home ("preset-menu-bench");
    Processor p;
    const auto folder = home.presetFolder();
    folder.createDirectory();
    for (int i = 0; i < state.range (0); ++i)
    {
        p.presetName = "User preset " + juce::String (i);
        p.savePresetFile (folder.getChildFile (p.presetName + ".xml"));
    }
    PresetBrowserComponent browser (p);
    for (auto _ : state)
        browser.buildPresetMenu();
    state.counters["presets"] = static_cast<double> (p.presetCount);
}
} // namespace

BENCHMARK (presetMenuBuild)->Name ("PresetMenu/ClickToBuiltMenu")->Arg (0)->Arg (500)->Unit (benchmark::kMillisecond);
