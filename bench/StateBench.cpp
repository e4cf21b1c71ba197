/*
 * Times the host state and preset store on the message thread: writing and reading a Processor's
 * state, refusing hand-made hostile chunks, and rebuilding the preset list. Each benchmark starts
 * JUCE's GUI, a BenchHome named "state-bench" and a fresh Processor before it times anything.
 */
#include "BenchHome.h"

#include "engine/Processor.h"
#include "engine/SafeXml.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

// Host state and preset store on the message thread: writing and reading the host state, and
// how fast hostile chunks are refused.
//   qarn_bench --benchmark_filter=State

namespace
{
// Lays a chunk out as an int magic, an int byte count, the UTF-8 bytes, then a zero byte the count
// leaves out; a 4-byte text makes a 13-byte chunk.
juce::MemoryBlock chunkWithText (const juce::String& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (static_cast<int> (SafeXml::stateChunkMagic));
    out.writeInt (static_cast<int> (text.getNumBytesAsUTF8()));
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    // Flushing sizes block to the bytes written before it is returned, without waiting for out's
    // destructor.
    out.flush();
    return block;
}

void stateWrite (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchHome home ("state-bench");
    Processor p;
    for (auto _ : state)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        // Without this use of the block, the compiler could drop the write.
        benchmark::DoNotOptimize (block.getData());
    }
}

void stateRead (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchHome home ("state-bench");
    Processor p;
    juce::MemoryBlock block;
    // The chunk is taken once, so every iteration restores the same state.
    p.getStateInformation (block);
    for (auto _ : state)
        p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// range(0): 0 nested 100000 deep, 1 flooded with 300000 attributes.
void stateRefuseHostile (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchHome home ("state-bench");
    Processor p;
    const auto text = state.range (0) == 0
                          ? juce::String::repeatedString ("<OrvandellQARN>", 100000)
                          : "<OrvandellQARN " + juce::String::repeatedString ("a=\"1\" ", 300000) + "/>";
    const auto block = chunkWithText (text);
    for (auto _ : state)
        p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    // Throughput is counted in chunk bytes, magic and terminator included.
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (block.getSize()));
}

// range(0) user presets in the folder.
void statePresetList (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchHome home ("state-bench");
    Processor p;
    auto folder = home.presetFolder();
    folder.createDirectory();
    // The presets are saved before timing starts; with Arg 0 the folder stays empty.
    for (int i = 0; i < state.range (0); ++i)
        p.savePresetFile (folder.getChildFile ("Preset " + juce::String (i) + ".xml"));
    for (auto _ : state)
        p.rebuildPresetList();
    // The count after the last rebuild shows how many presets the list found.
    state.counters["presets"] = static_cast<double> (p.presetCount);
}
} // namespace

BENCHMARK (stateWrite)->Name ("State/Write");
BENCHMARK (stateRead)->Name ("State/Read");
BENCHMARK (stateRefuseHostile)->Name ("State/RefuseHostile")->Arg (0)->Arg (1);
BENCHMARK (statePresetList)->Name ("State/PresetList")->Arg (0)->Arg (50);
