#include <juce_core/juce_core.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

// Benchmarks build processors, which read the per-user folder: give the whole run a
// temporary home so a benchmark never sees (or depends on) the user's own files.
int main (int argc, char** argv)
{
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("qarn-bench-", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    home.deleteRecursively();
    return 0;
}
