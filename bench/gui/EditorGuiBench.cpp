#include "engine/Processor.h"
#include "gui/editor/Editor.h"
#include "gui/editor/EditorFactory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

// The editor in a real window with moving and resting needles: CPU share of one core, paint
// time per frame, intervals between frames, time to the first paint. Needs a display; run it
// through run_editor_bench.sh, which starts Xvfb.
//   qarn_gui_bench [seconds]

namespace juce
{
// JUCE's own one-message step of the Linux message loop (not in its public headers).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// An Xvfb without a window manager lacks some atoms JUCE sets on a window; the app ignores the
// resulting X errors through JUCE's handler, which only a JUCE application installs.
void ignoreXErrors()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    if (auto* lib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_NOLOAD))
        if (auto setHandler = reinterpret_cast<SetHandler> (dlsym (lib, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });
}

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return static_cast<double> (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double> (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1.0e-6;
}

double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double> (ts.tv_sec) + static_cast<double> (ts.tv_nsec) * 1.0e-9;
}

// Feeds the processor in real time, 512-sample blocks at 48 kHz: a 1 kHz tone whose level
// swings slowly between -30 and 0 dBFS, or silence.
class Feeder : public juce::Thread
{
public:
    Feeder (Processor& p, bool moving)
        : juce::Thread ("feeder"),
          processor (p),
          tone (moving)
    {
    }

    void run() override
    {
        constexpr int blockSize = 512;
        constexpr double rate = 48000.0;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const double start = nowMs();
        const double cpuStart = threadCpuSeconds();
        for (int64_t block = 0; ! threadShouldExit(); ++block)
        {
            for (int i = 0; i < blockSize; ++i, ++sample)
            {
                const double t = static_cast<double> (sample) / rate;
                const double db = -15.0 + 15.0 * std::sin (2.0 * juce::MathConstants<double>::pi * 0.25 * t);
                const double level = tone ? std::pow (10.0, db / 20.0) : 0.0;
                const auto v =
                    static_cast<float> (level * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * t));
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v * 0.7f);
            }
            processor.processBlock (buffer, midi);
            const double due = start + static_cast<double> (block + 1) * blockSize * 1000.0 / rate;
            const double wait = due - nowMs();
            if (wait > 0)
                sleep (static_cast<int> (wait));
        }
        cpuSeconds = threadCpuSeconds() - cpuStart;
    }

    std::atomic<double> cpuSeconds { 0.0 };

private:
    Processor& processor;
    bool tone;
    int64_t sample = 0;
};

// The window brackets every paint of its content: one bracket is one frame on the screen.
class BenchWindow : public juce::DocumentWindow
{
public:
    BenchWindow()
        : juce::DocumentWindow ("QARN bench", juce::Colours::black, 0, true)
    {
        setUsingNativeTitleBar (false);
    }

    void paint (juce::Graphics& g) override
    {
        paintStart = nowMs();
        juce::DocumentWindow::paint (g);
    }

    void paintOverChildren (juce::Graphics& g) override
    {
        juce::DocumentWindow::paintOverChildren (g);
        const double end = nowMs();
        if (recording)
        {
            paintMs.push_back (end - paintStart);
            frameTimes.push_back (end);
        }
        if (firstPaintEnd == 0.0)
            firstPaintEnd = end;
    }

    void closeButtonPressed() override {}

    bool recording = false;
    double paintStart = 0.0, firstPaintEnd = 0.0;
    std::vector<double> paintMs, frameTimes;
};

double percentile (std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    const auto i = static_cast<size_t> (std::lround (p * static_cast<double> (values.size() - 1)));
    return values[i];
}

void runLoopFor (double ms)
{
    const double end = nowMs() + ms;
    // Blocks until the next message: the loop itself costs no CPU while nothing happens.
    while (nowMs() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

void setupProcessor (Processor& p)
{
    p.globalSettings->needleRefreshRate = needleRefreshLightning;
    p.guiSize = 5;
    p.meterType = meterTypeRMS;
    p.settingParams[Setting::ShowDualMeters]->setPlainValue (1.0f);
    p.settingParams[Setting::ShowHoldNeedle]->setPlainValue (1.0f);
    p.setPlayConfigDetails (2, 2, 48000.0, 512);
    p.prepareToPlay (48000.0, 512);
}

// Time from createEditor to the end of the window's first complete paint.
double timeToFirstPaint (Processor& p)
{
    BenchWindow window;
    const double start = nowMs();
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
    window.setContentNonOwned (editor.get(), true);
    window.setTopLeftPosition (0, 0);
    window.setVisible (true);
    while (window.firstPaintEnd == 0.0 && nowMs() - start < 5000.0)
        juce::dispatchNextMessageOnSystemQueue (false);
    const double result = window.firstPaintEnd - start;
    window.clearContentComponent();
    p.editorBeingDeleted (editor.get());
    return result;
}

// A plain black component of the editor's size: what the window, the loop and the feeder cost
// without the editor.
class Blank : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

void measure (Processor& p, bool moving, double seconds, bool blank = false)
{
    BenchWindow window;
    std::unique_ptr<juce::Component> editor;
    if (blank)
    {
        editor = std::make_unique<Blank>();
        editor->setSize (918, 486);
    }
    else
        editor.reset (p.createEditorIfNeeded());
    window.setContentNonOwned (editor.get(), true);
    window.setTopLeftPosition (0, 0);
    window.setVisible (true);

    Feeder feeder (p, moving);
    feeder.startThread();
    // First paints and settling: at rest the peak rings need some seconds to fall below the scale
    // after the moving run.
    runLoopFor (moving ? 1500.0 : 8000.0);

    window.recording = true;
    const double cpuStart = processCpuSeconds();
    const double feederStart = feeder.cpuSeconds;
    const double start = nowMs();
    runLoopFor (seconds * 1000.0);
    const double wallMs = nowMs() - start;
    const double cpu = processCpuSeconds() - cpuStart;
    window.recording = false;
    feeder.stopThread (2000);
    const double feederCpu = feeder.cpuSeconds - feederStart;

    std::vector<double> intervals;
    for (size_t i = 1; i < window.frameTimes.size(); ++i)
        intervals.push_back (window.frameTimes[i] - window.frameTimes[i - 1]);
    double meanPaint = 0.0;
    for (auto ms : window.paintMs)
        meanPaint += ms;
    meanPaint = window.paintMs.empty() ? 0.0 : meanPaint / static_cast<double> (window.paintMs.size());

    std::printf ("%-8s cpu %.2f %% of one core (process), %.2f %% without the audio feeder; frames %zu; "
                 "paint mean %.3f ms; interval p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
                 blank    ? "blank"
                 : moving ? "moving"
                          : "rest",
                 100.0 * cpu * 1000.0 / wallMs, 100.0 * (cpu - feederCpu) * 1000.0 / wallMs, window.paintMs.size(),
                 meanPaint, percentile (intervals, 0.5), percentile (intervals, 0.99),
                 intervals.empty() ? 0.0 : *std::max_element (intervals.begin(), intervals.end()));

    window.clearContentComponent();
    if (! blank)
        p.editorBeingDeleted (dynamic_cast<juce::AudioProcessorEditor*> (editor.get()));
}
} // namespace

int main (int argc, char** argv)
{
    const double seconds = argc > 1 ? std::max (1.0, std::atof (argv[1])) : 10.0;

    auto home = juce::File::createTempFile ("qarn-gui-bench");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    int rc = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        registerEditorFactory();
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        {
            std::printf ("no display: run through run_editor_bench.sh\n");
            rc = 77;
        }
        else
        {
            ignoreXErrors();
            Processor p;
            setupProcessor (p);
            std::printf ("editor at \"200%%\", dual, RMS, hold needles, refresh lightning, %.0f s per run\n", seconds);
            const double first = timeToFirstPaint (p);
            const double later = timeToFirstPaint (p);
            std::printf ("first paint: first editor %.1f ms, a later one %.1f ms\n", first, later);
            measure (p, true, seconds);
            measure (p, false, seconds);
            measure (p, false, seconds, true);
        }
    }
    home.deleteRecursively();
    return rc;
}
