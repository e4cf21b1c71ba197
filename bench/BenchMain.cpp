#include <juce_core/juce_core.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

// Benchmarks build processors, which read the per-user folder: give the whole run a
// temporary home so a benchmark never sees (or depends on) the user's own files.
int main (int argc, char** argv)
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("qarn-bench-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    if (mkdtemp (pattern.data()) == nullptr)
        return 1;
    const juce::File home (pattern);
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
