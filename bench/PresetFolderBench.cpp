#include "BenchHome.h"

#include "engine/PresetScreen.h"
#include "engine/Processor.h"

#include <benchmark/benchmark.h>

// The start with the user preset folder: the processor's constructor builds the preset list,
// reading the whole folder. Compares an empty folder, a full folder of presets as the program
// saves them, the worst presets the bounds of PresetScreen.h allow, the crafted folder that
// once froze the start for two minutes, and a folder of 100,000 files, each of whose names is
// looked at.
//   qarn_bench --benchmark_filter=PresetFolder

namespace
{
namespace Bounds = PresetFolderBounds;

enum Folder
{
    empty,
    saved,
    worst,
    crafted,
    large
};

// 2048 presets. Those read first each take their share of the byte budget, with as many
// attributes as a preset may carry, the first ones bringing every unknown name the budget
// allows, and long values; the ones after them are never read, but looked at.
void fillWorst (const juce::File& folder)
{
    const auto share = static_cast<int> (Bounds::maxTotalBytes / Bounds::maxPresets);
    const juce::String header ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<OrvandellQARN");
    const juce::String valueStart ("-1234.5e-12 &amp;&#x1F39A;");
    const auto perAttribute = (share - header.length() - 4) / Bounds::maxAttributes;
    juce::String text (header);
    for (int a = 0; a < Bounds::maxAttributes; ++a)
    {
        const auto name = a < Bounds::maxUnknownNames ? "Unknown" + juce::String (a) : juce::String ("InstanceLabel");
        const auto room = perAttribute - name.length() - valueStart.length() - 10;
        text << "\r\n    " << name << "=\"" << valueStart << juce::String::repeatedString ("x", juce::jmax (0, room))
             << "\"";
    }
    text << "/>\r\n";
    for (int i = 0; i < 2048; ++i)
        folder.getChildFile ("preset" + juce::String (i).paddedLeft ('0', 5) + ".xml").replaceWithText (text);
}

// The folder that froze the start: presets that each bring a thousand names of their own.
void fillCrafted (const juce::File& folder)
{
    for (int i = 0; i < 400; ++i)
    {
        juce::String text ("<OrvandellQARN");
        for (int a = 0; a < 1000; ++a)
            text << " n" << i << "_" << a << "=\"1\"";
        text << "/>";
        folder.getChildFile ("crafted" + juce::String (i) + ".xml").replaceWithText (text);
    }
}

// Every name is that of a preset, so each is looked at; only the first ones by name are read,
// the others are empty. Their order on disk is the file system's.
void fillLarge (const juce::File& folder)
{
    const juce::String text ("<OrvandellQARN presetname=\"p\" Skin=\"2\"/>");
    for (int i = 0; i < 100000; ++i)
    {
        const auto file = folder.getChildFile ("preset" + juce::String (i).paddedLeft ('0', 6) + ".xml");
        if (i < Bounds::maxPresets)
            file.replaceWithText (text);
        else
            file.create();
    }
}

void fillSaved (const juce::File& folder)
{
    Processor p;
    for (int i = 0; i < Bounds::maxPresets; ++i)
    {
        p.presetName = "User preset " + juce::String (i);
        p.savePresetFile (folder.getChildFile (p.presetName + ".xml"));
    }
}

// range(0): the folder (Folder).
void presetFolderStart (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchHome home ("preset-folder-bench");
    const auto folder = home.presetFolder();
    folder.createDirectory();
    if (state.range (0) == saved)
        fillSaved (folder);
    else if (state.range (0) == worst)
        fillWorst (folder);
    else if (state.range (0) == crafted)
        fillCrafted (folder);
    else if (state.range (0) == large)
        fillLarge (folder);

    int presets = 0;
    for (auto _ : state)
    {
        Processor p;
        presets = p.presetCount;
        benchmark::DoNotOptimize (p.presetList.size());
    }
    state.counters["presets"] = presets;
}
} // namespace

BENCHMARK (presetFolderStart)
    ->Name ("PresetFolder/ProcessorStart")
    ->ArgName ("empty0_saved1_worst2_crafted3_large4")
    ->Arg (empty)
    ->Arg (saved)
    ->Arg (worst)
    ->Arg (crafted)
    ->Arg (large)
    ->Unit (benchmark::kMillisecond);
