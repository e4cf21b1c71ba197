/*
 * Checks first that the allocation hook counts only while a ScopedAllocationCounter lives and
 * counts every form of new. It then uses the hook to show that processBlock allocates nothing once
 * both overloads have run, across meter types, views, mono input and mid-run changes. The first
 * test reads the cumulative per-thread total, so all of its checks are relative to a baseline
 * taken at the start.
 */
#include "AllocationHook.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

using namespace qarn::test;

// The hook must count what is allocated while a counter lives, every form of new, and nothing
// while none does: a hook that counted always would blame set-up work on the audio block.
TEST (Allocation, HookCountsOnlyWhileArmed)
{
    // countedOnThisThread is cumulative over the whole run, so earlier tests on this thread may
    // already have added to it.
    const auto before = ScopedAllocationCounter::countedOnThisThread();
    {
        auto unarmed = std::make_unique<int> (1);
        EXPECT_EQ (ScopedAllocationCounter::countedOnThisThread(), before) << "counted with no counter alive";
    }
    {
        ScopedAllocationCounter counter;
        auto single = std::make_unique<int> (3);
        auto array = std::make_unique<int[]> (4);
        auto* nothrow = new (std::nothrow) int (5);
        delete nothrow;
        // Single new, array new[] and nothrow new count once each; the delete adds nothing.
        EXPECT_EQ (counter.count(), 3u);
        {
            // A nested counter's start is taken at its construction, so it sees only the reserve,
            // while the outer counter sees it too: 3 + 1 = 4 below.
            ScopedAllocationCounter nested;
            std::vector<int> grown;
            grown.reserve (64);
            EXPECT_EQ (nested.count(), 1u);
        }
        EXPECT_EQ (counter.count(), 4u);
    }
    {
        auto unarmedAgain = std::make_unique<int> (6);
        // The four allocations made while a counter lived stay in the total; the unarmed
        // make_unique adds none.
        EXPECT_EQ (ScopedAllocationCounter::countedOnThisThread(), before + 4) << "counted after the counter ended";
    }
}

TEST (Allocation, ProcessBlockNeverAllocatesAfterWarmUp)
{
    const int meters[][2] = { { meterTypeVU, 0 },
                              { meterTypeVU, 1 },
                              { meterTypeVU, 2 },
                              { meterTypeDIN, 1 },
                              { meterTypeRMS, 1 } };
    for (auto [type, vuMode] : meters)
        for (int view = 0; view < 4; ++view) // single, dual, dual MS, mono input
        {
            SCOPED_TRACE (testing::Message() << "type " << type << "/" << vuMode << " view " << view);
            Processor p;
            prepare (p, 48000.0, 512, view == 3 ? 1 : 2);
            p.meterType = type;
            setSetting (p, Setting::VUmode, static_cast<float> (vuMode));
            setSetting (p, Setting::ShowDualMeters, view == 1 || view == 2 ? 1.0f : 0.0f);
            p.displayDuo = view == 2 ? displayDuoMS : displayDuoLR;
            *p.trimL = -3.0f;
            *p.trimMid = 2.0f;
            *p.link = true;

            const int channels = view == 3 ? 1 : 2;
            juce::AudioBuffer<float> floats (channels, 512);
            juce::AudioBuffer<double> doubles (channels, 512);
            juce::MidiBuffer midi;
            const auto in = noise (0.5);
            // processBlock writes its output into the buffers, so both are refilled with the same
            // noise before every call.
            auto fill = [&]
            {
                for (int ch = 0; ch < channels; ++ch)
                    for (int i = 0; i < 512; ++i)
                    {
                        floats.setSample (ch, i, static_cast<float> (in (i, ch)));
                        doubles.setSample (ch, i, in (i, ch));
                    }
            };
            fill();
            // Both overloads run once before the counter is armed, so the counted blocks see only
            // steady-state work.
            p.processBlock (floats, midi); // warm-up: Link has copied TrimL into TrimR
            p.processBlock (doubles, midi);

            ScopedAllocationCounter counter;
            for (int block = 0; block < 8; ++block)
            {
                fill();
                // The resets and setting changes land in the middle of the counted run, between
                // blocks 4 and 5 of each overload.
                if (block == 4)
                {
                    // Resets, a window change (refill) and a display-mode change on the way.
                    p.resetHoldNeedle = true;
                    p.resetClipLed = true;
                    p.resetReadouts = true;
                    p.displaySolo = displaySoloLR;
                    p.settingParams[Setting::RmsWindow]->value = 900.0f;
                }
                p.processBlock (floats, midi);
                p.processBlock (doubles, midi);
            }
            // Zero across all 16 counted calls, 8 float and 8 double.
            EXPECT_EQ (counter.count(), 0u);
        }
}
