/*
 * Checks the needle ballistics in two ways: a two-lane run on Pair must match two single-channel
 * runs on double bit for bit, and a steady input must settle at itself for each kind. Needle
 * models are configured from a Setup, then loaded into a fresh NeedleBallistics for each block,
 * advanced, and stored back. This means the state carried between blocks is compared as well as
 * the outputs. Each single-channel run passes the same model as both of its lanes.
 */
#include "engine/NeedleBallistics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace MeterEngine;

namespace
{
constexpr double fs = 48000.0;

// Compares stored bits, not values: +0.0 against -0.0 fails, and the last rounding bit must agree
// too.
bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

struct Setup
{
    int meterType, vuMode;
    double rise, fall, overshoot;
};

// Two differently configured needles: the left and right lanes must not mix.
const std::pair<Setup, Setup> pairs[] = {
    { { 0, 0, 300.0, 300.0, 1.0 }, { 0, 0, 150.0, 1500.0, 10.0 } },
    { { 0, 1, 300.0, 300.0, 1.0 }, { 0, 1, 150.0, 1500.0, 4.0 } },
    { { 0, 2, 300.0, 300.0, 1.0 }, { 0, 2, 1500.0, 150.0, 9.0 } },
    { { 1, 1, 5.0, 1800.0, 1.0 }, { 1, 1, 0.0, 3600.0, 1.0 } },
};

VuNeedleModel configured (const Setup& s)
{
    VuNeedleModel m;
    m.configure (s.meterType, s.rise, s.fall, fs, s.overshoot, s.vuMode);
    return m;
}

// Runs 40 blocks of 500 random samples through both setups and then compares the filter and
// follower state left in each model.
template <Kind kind>
void expectLanesEqualSingleChannels (const Setup& left, const Setup& right)
{
    VuNeedleModel pairL = configured (left), pairR = configured (right);
    VuNeedleModel aloneL = configured (left), aloneR = configured (right);
    std::mt19937 rng (3);
    std::uniform_real_distribution<double> dist (0.0, 2.0);
    // In blocks, as the audio block runs them: loaded from the models, advanced, stored back.
    for (int block = 0; block < 40; ++block)
    {
        // Rebuilt each block so that loading from and storing back to the models runs 40 times.
        NeedleBallistics<kind, Pair> both (pairL, pairR);
        NeedleBallistics<kind, double> oneL (aloneL, aloneL), oneR (aloneR, aloneR);
        for (int i = 0; i < 500; ++i)
        {
            // Left input is full range in blocks 0-2, 6-8 and so on, and 100 times smaller in
            // blocks 3-5, 9-11; the right lane always spans 0 to 2.
            const double l = dist (rng) * (block % 6 < 3 ? 1.0 : 0.01), r = dist (rng);
            const Pair y = both.advance (Pair { l, r });
            ASSERT_TRUE (sameBits (y[0], oneL.advance (l))) << block << "/" << i;
            ASSERT_TRUE (sameBits (y[1], oneR.advance (r))) << block << "/" << i;
        }
        both.storeTo (pairL, pairR);
        oneL.storeTo (aloneL, aloneL);
        oneR.storeTo (aloneR, aloneR);
    }
    for (auto [p, a] : { std::pair { &pairL, &aloneL }, std::pair { &pairR, &aloneR } })
    {
        EXPECT_TRUE (sameBits (p->level, a->level));
        EXPECT_TRUE (sameBits (p->follower1, a->follower1));
        EXPECT_TRUE (sameBits (p->follower2, a->follower2));
        for (auto stage : { &VuNeedleModel::stage0, &VuNeedleModel::stage1, &VuNeedleModel::stage2 })
        {
            EXPECT_TRUE (sameBits ((p->*stage).state[0].y1, (a->*stage).state[0].y1));
            EXPECT_TRUE (sameBits ((p->*stage).state[0].x2, (a->*stage).state[0].x2));
        }
    }
}

// Ten seconds at 48 kHz is 480000 samples, long enough for the slowest setups to settle within
// 1e-8.
template <Kind kind>
double settledLevel (const Setup& s, double input)
{
    VuNeedleModel m = configured (s);
    NeedleBallistics<kind, double> one (m, m);
    double level = 0.0;
    for (int i = 0; i < static_cast<int> (fs * 10); ++i)
        level = one.advance (input);
    return level;
}
} // namespace

TEST (NeedleBallistics, BothLanesRunExactlyAsOneChannelEach)
{
    expectLanesEqualSingleChannels<Kind::vuQarn1> (pairs[0].first, pairs[0].second);
    expectLanesEqualSingleChannels<Kind::vuQarn2> (pairs[1].first, pairs[1].second);
    expectLanesEqualSingleChannels<Kind::vuIdeal> (pairs[2].first, pairs[2].second);
    expectLanesEqualSingleChannels<Kind::din> (pairs[3].first, pairs[3].second);
}

TEST (NeedleBallistics, SteadyInputSettlesAtItself)
{
    // The filters have unity gain at 0 Hz and the followers close in on a constant: a steady
    // rectified input of 0.5 leaves every variant's level at 0.5.
    EXPECT_NEAR (settledLevel<Kind::vuQarn1> (pairs[0].second, 0.5), 0.5, 1e-8);
    EXPECT_NEAR (settledLevel<Kind::vuQarn2> (pairs[1].first, 0.5), 0.5, 1e-8);
    EXPECT_NEAR (settledLevel<Kind::vuIdeal> (pairs[2].first, 0.5), 0.5, 1e-8);
    EXPECT_NEAR (settledLevel<Kind::din> (pairs[3].first, 0.5), 0.5, 1e-8);
    // The rms kind is held to the exact input of 0.25, with no tolerance.
    EXPECT_EQ (settledLevel<Kind::rms> (pairs[0].first, 0.25), 0.25);
}
