#include "BenchHome.h"

#include "standalone/SettingsFileGuard.h"
#include "standalone/StandaloneFilterApp.h"

#include <benchmark/benchmark.h>

#include <string>

// The stand-alone settings file's guard on the worst files of each kind, as large as a state
// (16 kB), 64 kB and the bound (1 MB), and JUCE's property file reading (at start) and writing
// (at every save) the files the guard takes. The guard writes every value back as JUCE would, so
// a value JUCE writes six times as long (a '"' as "&quot;") is the worst it reads. Each set-up
// checks that the guard takes or refuses the file as its row says; 16 times the file should take
// about 16 times as long.
//   qarn_bench --benchmark_filter=SettingsGuard

namespace
{
constexpr size_t sizes[] = { 16 * 1024, 64 * 1024, 1024 * 1024 };

struct Case
{
    const char* name;
    // The i-th of `count` entries, each about `share` bytes long.
    std::string (*entry) (int i, size_t share);
    int count;
    bool taken;
};

std::string run (char c, size_t bytes)
{
    return std::string (bytes, c);
}

const Case cases[] = {
    { "plainValue", [] (int, size_t share) { return "<VALUE name=\"note\" val=\"" + run ('a', share) + "\"/>"; }, 1,
      true },
    // Written back six times as long, and far too much for JUCE's parser then.
    { "quotes", [] (int, size_t share) { return "<VALUE name=\"note\" val='" + run ('"', share) + "'/>"; }, 1, false },
    // Each value alone within the work bound once written back, two of them beyond it.
    { "greaterThanRuns",
      [] (int i, size_t) { return "<VALUE name=\"n" + std::to_string (i) + "\" val=\"" + run ('>', 2000) + "\"/>"; },
      1000, false },
    // As many values of markup as the element bound leaves room for, JUCE writing each as an
    // element; as they stand and as JUCE's text.
    { "markupValues",
      [] (int i, size_t share)
      { return "<VALUE name=\"m" + std::to_string (i) + "\"><x a=\"" + run ('a', share) + "\"/></VALUE>"; },
      100, true },
    { "escapedMarkupValues",
      [] (int i, size_t share) {
          return "<VALUE name=\"m" + std::to_string (i) + "\" val=\"&lt;x a=&quot;" + run ('a', share)
                 + "&quot;/&gt;\"/>";
      },
      100, true },
    // Values of markup naming as many attributes as fit, each a name of its own for JUCE's parser
    // to intern: refused before JUCE reads any of them.
    { "attributeNames",
      [] (int i, size_t share)
      {
          std::string entry = "<VALUE name=\"n" + std::to_string (i) + "\" val=\"&lt;x";
          for (int a = 0; entry.size() + 24 < share; ++a)
              entry += " v" + std::to_string (i) + "_" + std::to_string (a) + "=''";
          return entry + "/&gt;\"/>";
      },
      20, false },
    // The same with element names: refused before JUCE reads any value.
    { "elementNames",
      [] (int i, size_t share)
      {
          std::string entry = "<VALUE name=\"n" + std::to_string (i) + "\" val=\"&lt;x>";
          for (int e = 0; entry.size() + 24 < share; ++e)
              entry += "&lt;e" + std::to_string (i) + "_" + std::to_string (e) + "/>";
          return entry + "&lt;/x>\"/>";
      },
      20, false },
};

// Exactly `bytes`: the entries fill about seven eighths, white space the rest (JUCE drops it
// when it writes the file back).
std::string fileOf (const Case& c, size_t bytes)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n", tail = "\n</PROPERTIES>\n";
    const auto room = bytes - head.size() - tail.size();
    const auto share = room * 7 / 8 / static_cast<size_t> (c.count) - 64;
    std::string body;
    for (int i = 0; i < c.count; ++i)
    {
        const auto entry = c.entry (i, share);
        if (body.size() + entry.size() > room)
            break;
        body += entry;
    }
    return head + body + std::string (room - body.size(), ' ') + tail;
}

juce::File writeFile (const BenchHome&, const Case& c, size_t bytes)
{
    const auto file = juce::StandaloneFilterApp::settingsOptions().getDefaultFile();
    file.getParentDirectory().createDirectory();
    const auto text = fileOf (c, bytes);
    file.replaceWithData (text.data(), text.size());
    return file;
}

bool expectedOutcome (benchmark::State& state, const juce::File& file, const Case& c, size_t bytes)
{
    if (static_cast<size_t> (file.getSize()) != bytes)
    {
        state.SkipWithError ("the file is not of its size");
        return false;
    }
    if (qarn::SettingsFileGuard::isReadable (file) != c.taken)
    {
        state.SkipWithError (c.taken ? "the guard refuses the file" : "the guard takes the file");
        return false;
    }
    return true;
}

void guard (benchmark::State& state, const Case& c, size_t bytes)
{
    const BenchHome home ("bench-settings-guard");
    const auto file = writeFile (home, c, bytes);
    if (! expectedOutcome (state, file, c, bytes))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize (qarn::SettingsFileGuard::isReadable (file));
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (bytes));
}

// What JUCE's property file does with a file the guard takes: reads it at start, writes it back.
void juceLoadAndSave (benchmark::State& state, const Case& c, size_t bytes)
{
    const BenchHome home ("bench-settings-guard");
    const auto file = writeFile (home, c, bytes);
    if (! expectedOutcome (state, file, c, bytes))
        return;
    const auto original = file.loadFileAsString();
    for (auto _ : state)
    {
        state.PauseTiming();
        file.replaceWithText (original);
        state.ResumeTiming();
        juce::PropertiesFile settings (file, juce::StandaloneFilterApp::settingsOptions());
        settings.setNeedsToBeSaved (true);
        benchmark::DoNotOptimize (settings.save());
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (bytes));
}

[[maybe_unused]] const bool registered = []
{
    for (const auto& c : cases)
        for (const auto bytes : sizes)
        {
            const auto suffix = std::string ("/") + c.name + "/" + std::to_string (bytes);
            benchmark::RegisterBenchmark (("SettingsGuard" + suffix).c_str(), guard, c, bytes)
                ->Unit (benchmark::kMillisecond);
            if (c.taken)
                benchmark::RegisterBenchmark (("SettingsGuardJuce" + suffix).c_str(), juceLoadAndSave, c, bytes)
                    ->Unit (benchmark::kMillisecond);
        }
    return true;
}();
} // namespace
