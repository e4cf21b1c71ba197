#include "BenchHome.h"

#include "standalone/SettingsFileGuard.h"
#include "standalone/StandaloneFilterApp.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <string>
#include <vector>

// The stand-alone settings file's guard on the worst files of each kind, as large as a state
// (16 kB), 64 kB and the bound (1 MB), and JUCE's property file reading (at start) and writing
// (at every save) the files the guard takes. The guard writes every value back as JUCE would, so
// a value JUCE writes six times as long (a '"' as "&quot;") is the worst it reads. Each set-up
// checks that the guard takes or refuses the file as its row says; 16 times the file should take
// about 16 times as long. A row of entries of fixed length has the one size that holds them.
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
    // The one size of a row whose entries do not grow with the file; 0 for all of `sizes`.
    size_t onlySize = 0;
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
    // The same in an attribute of a value's child element, which JUCE writes back as an element.
    { "childQuotes",
      [] (int, size_t share) { return "<VALUE name=\"note\"><x a='" + run ('"', share) + "'/></VALUE>"; }, 1, false },
    // Within the file bound and the attribute bound as it stands; written back ("&gt;" for each
    // '>'), over three times the file bound.
    { "childGreaterThanAttributes",
      [] (int, size_t)
      {
          std::string entry = "<VALUE name=\"note\"><x";
          for (int a = 0; a < 1000; ++a)
              entry += " a" + std::to_string (a) + "=\"" + run ('>', 900) + "\"";
          return entry + "/></VALUE>";
      },
      1, false, 1024 * 1024 },
    // A meter state filling the file, in JUCE's base 64 (byte count, '.', characters): taken.
    { "largeState",
      [] (int, size_t share)
      {
          juce::MemoryBlock state (share * 3 / 4);
          for (size_t b = 0; b < state.getSize(); ++b)
              state[b] = static_cast<char> (b * 131 + 7);
          return "<VALUE name=\"filterState\" val=\"" + state.toBase64Encoding().toStdString() + "\"/>";
      },
      1, true },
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
    // Each within the bounds alone; together, written back as elements, beyond the work bound.
    { "escapedGreaterThanMarkup",
      [] (int i, size_t) {
          return "<VALUE name=\"m" + std::to_string (i) + "\" val=\"&lt;x a=&quot;" + run ('>', 2040)
                 + "&quot;/&gt;\"/>";
      },
      125, false, 256 * 1024 },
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
    {
        const auto rowSizes = c.onlySize != 0 ? std::vector<size_t> { c.onlySize }
                                              : std::vector<size_t> (std::begin (sizes), std::end (sizes));
        for (const auto bytes : rowSizes)
        {
            const auto suffix = std::string ("/") + c.name + "/" + std::to_string (bytes);
            benchmark::RegisterBenchmark (("SettingsGuard" + suffix).c_str(), guard, c, bytes)
                ->Unit (benchmark::kMillisecond);
            if (c.taken)
                benchmark::RegisterBenchmark (("SettingsGuardJuce" + suffix).c_str(), juceLoadAndSave, c, bytes)
                    ->Unit (benchmark::kMillisecond);
        }
    }
    return true;
}();
} // namespace
