#include "EngineTestSupport.h"
#include "TestSupport.h"
#include "gui/GuiTestSupport.h"

#include "engine/HostParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#if defined(__SSE2__)
    #include <xmmintrin.h>
#endif

using namespace qarn::test;

namespace
{
// The trims glide in over 50 ms; after 200 ms the gain is settled to double precision.
constexpr int settle = 9600;

// -6 dB as a gain, 10^(-6/20) (-6.0206 dB would be exactly one half; the trims' grid is 0.1 dB).
constexpr double minus6dB = 0.501187233627;

struct Output
{
    double left, right;
};

Output settledOutput (Processor& p, double inLeft, double inRight)
{
    const auto out = runSignal<double> (p, settle + 16, 64, [=] (int, int ch) { return ch == 0 ? inLeft : inRight; });
    return { out[0].back(), out[1].back() };
}

struct ChangeCounter : juce::AudioProcessorParameter::Listener
{
    int changes = 0;
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}
};
} // namespace

TEST (AudioPath, TrimsLinkMidSideAndForceMono)
{
    struct Case
    {
        const char* name;
        bool dual;
        float trimL, trimR, trimMid, trimSide;
        bool link, forceMono;
        double inL, inR, outL, outR;
    };
    const double g6 = dbToGain (-6.0), g3 = dbToGain (3.0), m6 = dbToGain (6.0);
    const Case cases[] = {
        { "dual: each channel its own trim", true, -6.0f, 3.0f, 0.0f, 0.0f, false, false, 0.5, 0.25, 0.5 * g6,
          0.25 * g3 },
        { "single: TrimL serves both", false, -6.0f, 3.0f, 0.0f, 0.0f, false, false, 0.5, 0.25, 0.5 * g6, 0.25 * g6 },
        { "link: right takes the left gain", true, -6.0f, 3.0f, 0.0f, 0.0f, true, false, 0.5, 0.25, 0.5 * g6,
          0.25 * g6 },
        { "TrimMid +6 on a left-only signal", true, 0.0f, 0.0f, 6.0f, 0.0f, false, false, 0.5, 0.0, 0.5 * (m6 + 1) / 2,
          0.5 * (m6 - 1) / 2 },
        { "TrimSide +6 on a left-only signal", true, 0.0f, 0.0f, 0.0f, 6.0f, false, false, 0.5, 0.0, 0.5 * (1 + m6) / 2,
          0.5 * (1 - m6) / 2 },
        { "ForceMono sums both outputs", true, 0.0f, 0.0f, 0.0f, 0.0f, false, true, 0.5, 0.25, 0.375, 0.375 },
        { "ForceMono after the trims", true, -6.0f, 0.0f, 0.0f, 0.0f, false, true, 0.5, 0.25, (0.5 * g6 + 0.25) / 2,
          (0.5 * g6 + 0.25) / 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Processor p;
        prepare (p);
        setSetting (p, Setting::ShowDualMeters, c.dual ? 1.0f : 0.0f);
        setSetting (p, Setting::ForceMono, c.forceMono ? 1.0f : 0.0f);
        *p.trimL = c.trimL;
        *p.trimR = c.trimR;
        *p.trimMid = c.trimMid;
        *p.trimSide = c.trimSide;
        *p.link = c.link;
        const auto out = settledOutput (p, c.inL, c.inR);
        // Trim gains are worked out in single precision.
        EXPECT_NEAR (out.left, c.outL, 1e-6);
        EXPECT_NEAR (out.right, c.outR, 1e-6);
        if (c.link)
        {
            EXPECT_EQ (p.trimR->get(), p.trimL->get());
        }
    }
}

TEST (AudioPath, FloatOutputIsTheTrimmedInput)
{
    // What the stand-alone end-to-end check relies on: TrimL -6 dB in the dual view.
    Processor p;
    prepare (p);
    *p.trimL = -6.0f;
    const auto out = runSignal<float> (p, settle + 64, 512, noise (0.5));
    const auto in = noise (0.5);
    for (int i = settle; i < settle + 64; ++i)
    {
        EXPECT_NEAR (out[0][static_cast<size_t> (i)], static_cast<float> (in (i, 0)) * minus6dB, 1e-6);
        EXPECT_EQ (out[1][static_cast<size_t> (i)], static_cast<float> (in (i, 1)));
    }
}

TEST (AudioPath, ZeroDbTrimsPassBitExactAtOnce)
{
    Processor p;
    prepare (p);
    *p.trimL = 6.0f;
    runSignal<float> (p, 512, 512, noise (0.5));
    // Straight back to exactly 0 dB: no glide, the samples pass untouched.
    *p.trimL = 0.0f;
    const auto in = noise (0.5, 7);
    const auto out = runSignal<float> (p, 512, 512, in);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (out[0][static_cast<size_t> (i)], static_cast<float> (in (i, 0))) << i;

    // A small non-zero trim glides: the first samples still carry most of the +6 dB.
    *p.trimL = 6.0f;
    runSignal<float> (p, settle, 512, dc (0.1));
    *p.trimL = 0.1f;
    const auto glide = runSignal<double> (p, 4800, 512, dc (0.1));
    EXPECT_GT (glide[0][0], 0.1 * dbToGain (5.9));
    EXPECT_NEAR (glide[0][2399], 0.1 * dbToGain (0.1), 0.1 * 0.01 * (dbToGain (6.0) - 1.0) + 1e-6);
}

TEST (AudioPath, HiddenControlsDisableTheTrimsButNotForceMono)
{
    Processor p;
    prepare (p);
    p.globalSettings->disableParamsIfHiddenOnGUI = true;
    setSetting (p, Setting::ShowMetersOnly, 1.0f);
    setSetting (p, Setting::ForceMono, 1.0f);
    *p.trimL = -6.0f;
    *p.trimMid = 6.0f;
    const auto out = settledOutput (p, 0.5, 0.25);
    p.globalSettings->disableParamsIfHiddenOnGUI = false;
    EXPECT_DOUBLE_EQ (out.left, 0.375);
    EXPECT_DOUBLE_EQ (out.right, 0.375);
}

TEST (AudioPath, MonoInputWritesChannelZeroOnlyAndForcesSingleView)
{
    Processor p;
    prepare (p, 48000.0, 512, 1);
    ASSERT_EQ (p.getTotalNumInputChannels(), 1);
    setSetting (p, Setting::ShowDualMeters, 1.0f);
    *p.trimL = -6.0f;
    *p.trimR = 12.0f;
    *p.trimMid = 6.0f;
    const auto out = runSignal<double> (p, settle, 512, dc (0.5), 1);
    EXPECT_TRUE (p.monoInput.load());
    EXPECT_FALSE (p.settingOn (Setting::ShowDualMeters));
    EXPECT_NEAR (out[0].back(), 0.5 * minus6dB, 1e-6);
    EXPECT_EQ (p.needlePosition[0].load(), p.needlePosition[1].load());
}

// With Link on the block gives TrimR TrimL's value at once, and the host hears of it once per
// change, from the message thread: telling it takes the parameter's listener lock, which the
// audio thread must never take.
TEST (AudioPath, LinkTellsTheHostOncePerChangeFromTheMessageThread)
{
    struct Host : juce::AudioProcessorListener
    {
        int rightIndex = -1, fromMessageThread = 0, fromElsewhere = 0;
        float lastValue = -1.0f;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            if (index != rightIndex)
                return;
            ++(juce::MessageManager::existsAndIsCurrentThread() ? fromMessageThread : fromElsewhere);
            lastValue = value;
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    } host;

    Processor p;
    prepare (p);
    host.rightIndex = p.trimR->getParameterIndex();
    p.addListener (&host);
    *p.link = true;
    int told = 0;
    for (const float trim : { -6.0f, 3.5f, 3.5f })
    {
        SCOPED_TRACE (trim);
        const bool change = trim != p.trimL->get();
        *p.trimL = trim;
        std::thread audio ([&p] { runSignal<float> (p, 2048, 512, dc (0.1)); });
        audio.join();
        EXPECT_EQ (p.trimR->get(), trim);
        EXPECT_EQ (host.fromElsewhere, 0);

        told += change ? 1 : 0;
        EXPECT_TRUE (runMessageLoopUntil ([&] { return host.fromMessageThread >= told; }));
        runMessageLoopFor (100); // and no second time
        EXPECT_EQ (host.fromMessageThread, told);
        EXPECT_EQ (p.trimR->convertFrom0to1 (host.lastValue), trim);
    }
    p.removeListener (&host);
}

TEST (AudioPath, PrepareToPlayForcesTheSingleViewForMonoOrForceMono)
{
    struct Case
    {
        int channels;
        bool forceMono;
        bool dualAfter;
    };
    const Case cases[] = { { 1, false, false }, { 2, true, false }, { 2, false, true } };
    for (const auto& c : cases)
    {
        Processor p;
        setSetting (p, Setting::ForceMono, c.forceMono ? 1.0f : 0.0f);
        setSetting (p, Setting::ShowDualMeters, 1.0f);
        prepare (p, 44100.0, 256, c.channels);
        EXPECT_EQ (p.settingOn (Setting::ShowDualMeters), c.dualAfter) << c.channels << " " << c.forceMono;
        EXPECT_EQ (p.monoInput.load(), c.channels == 1);
        EXPECT_NEAR (p.smoothingCoeffL, 0.99791367, 1e-8);
    }
}

// Filters decaying towards silence reach the denormal range, which is slow on x86: the block runs
// with flush-to-zero and denormals-are-zero on, whatever the caller's mode, and hands that mode
// back. Inside the block a denormal input sample reads as zero, so its peak reads 0.
TEST (AudioPath, BlockFlushesDenormalsAndRestoresTheCallersMode)
{
#if defined(__SSE2__)
    constexpr unsigned ftzAndDaz = 0x8040;
    const auto callersCsr = _mm_getcsr();
    for (const unsigned callersMode : { 0u, ftzAndDaz })
    {
        SCOPED_TRACE (callersMode);
        Processor p;
        prepare (p);
        _mm_setcsr ((callersCsr & ~ftzAndDaz) | callersMode);
        runSignal<float> (p, 512, 512, dc (1.0e-40));
        const auto after = _mm_getcsr() & ftzAndDaz;
        _mm_setcsr (callersCsr);

        EXPECT_EQ (p.peakReadout[0].load(), 0.0) << "inside the block";
        EXPECT_EQ (after, callersMode) << "after the block";
    }
#endif
}

TEST (AudioPath, SideNeedleRestsForIdenticalChannels)
{
    Processor p;
    prepare (p);
    setSetting (p, Setting::ShowDualMeters, 0.0f);
    p.displaySolo = displaySoloMS;
    runSignal<float> (p, 24000, 512, [] (int i, int) { return 0.3 * std::sin (i * 0.05); });
    EXPECT_GT (p.needlePosition[0].load(), 0.3);
    EXPECT_DOUBLE_EQ (p.needlePosition[1].load(), 0.101);
}

// Trim defaults from default.xml off the 0.1 dB grid: with Link on, TrimR must take TrimL's value
// once, not be set (and the host told) anew in every block.
TEST (AudioPath, LinkedTrimDefaultsOffTheGridTellTheHostOnce)
{
    for (const char* trim : { "1.2", "12.3", "-0.05", "23.97" })
    {
        SCOPED_TRACE (trim);
        ScopedUserHome home;
        const auto file = home.configHome().getChildFile ("Orvandell/QARN/default.xml");
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (juce::String ("<OrvandellQARN TrimL=\"") + trim + "\" Link=\"1\"/>"));

        Processor p;
        prepare (p);
        ASSERT_TRUE (p.link->get());
        // The value a host gets when it sets the same number: the grid's.
        Processor host;
        *host.trimL = static_cast<float> (std::atof (trim));
        EXPECT_EQ (p.trimL->get(), host.trimL->get());
        EXPECT_EQ (p.trimDefaults[0], host.trimL->get());

        ChangeCounter counter;
        p.trimR->addListener (&counter);
        for (int part = 0; part < 4; ++part)
        {
            runSignal<float> (p, 512 * 250, 512, dc (0.1));
            runMessageLoopFor (60); // where the host is told
        }
        p.trimR->removeListener (&counter);
        EXPECT_LE (counter.changes, 1);
        EXPECT_EQ (p.trimR->get(), p.trimL->get());
    }
}

// A host that sends NaN for a trim: 0 dB on the audio (never NaN) and in the saved state.
TEST (AudioPath, TrimThatIsNoNumberIsZeroDb)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int which = 0; which < 4; ++which)
    {
        SCOPED_TRACE (which);
        Processor p;
        prepare (p);
        setSetting (p, Setting::ShowDualMeters, 1.0f);
        TrimParameter* trims[] = { p.trimL, p.trimR, p.trimMid, p.trimSide };
        *trims[which] = 6.0f;
        if (which == 0)
            *p.link = true;
        trims[which]->setValueNotifyingHost (nan);
        EXPECT_EQ (HostParameters::trimDb (*trims[which]), 0.0f);

        const auto out = settledOutput (p, 0.25, -0.5);
        EXPECT_EQ (out.left, 0.25);
        EXPECT_EQ (out.right, -0.5);

        juce::MemoryBlock state;
        p.getStateInformation (state);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute (trims[which]->paramID), "0.5");
        juce::XmlElement preset ("OrvandellQARN");
        p.writeStateXml (preset);
        EXPECT_EQ (preset.getDoubleAttribute (trims[which]->paramID), 0.0);
    }
}
