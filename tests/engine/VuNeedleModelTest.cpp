#include "engine/VuNeedleModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double fs = 48000.0;

// The follower time in ms that a 1 % coefficient stands for.
double onePercentTimeMs (double coefficient)
{
    return std::log (0.01) / std::log (coefficient) / fs * 1000.0;
}

// The corner frequency of a designed stage, read back from its coefficients: for the cookbook
// low-pass, a1 = -2 cos w0 / a0 and a2 = (1 - alpha) / a0, so cos w0 = -a1 / (1 + a2).
double cornerHz (const LowPassStage& s)
{
    return std::acos (-s.a1 / (1.0 + s.a2)) * fs / (2.0 * M_PI);
}
} // namespace

TEST (VuNeedleModel, ConfigurationOfEachVariant)
{
    VuNeedleModel m;

    m.configure (0, 150.0, 1500.0, fs, 1.0, 1); // "QARN 2": filter at 0.99 / min, follower m/2 + difference
    EXPECT_NEAR (cornerHz (m.stage0), 6.6, 1e-9);
    EXPECT_NEAR (onePercentTimeMs (m.attackCoeff1), 75.0, 1e-6);
    EXPECT_NEAR (onePercentTimeMs (m.releaseCoeff1), 1425.0, 1e-6);

    VuNeedleModel ideal, idealOtherFall;
    ideal.configure (0, 300.0, 300.0, fs, 1.0, 2);
    idealOtherFall.configure (0, 300.0, 1500.0, fs, 1.0, 2);
    EXPECT_NEAR (cornerHz (ideal.stage0), 2.357142857, 1e-6);
    EXPECT_EQ (ideal.stage0.b0, idealOtherFall.stage0.b0); // "ideal" ignores the fall time
    EXPECT_EQ (ideal.stage0.a2, idealOtherFall.stage0.a2);

    struct Overshoot
    {
        double s, mix, rise, release1, release2;
    };
    const Overshoot fits[] = { { 1.0, 0.0000228, 1.0533, 1.2500, 1.1100 },
                               { 2.0, 0.1326, 1.0108, 1.2221, 1.0852 },
                               { 5.0, 0.4639, 1.0062, 1.1208, 0.9953 },
                               { 10.0, 1.0000, 1.0551, 1.2499, 1.1099 } };
    for (const auto& f : fits)
    {
        VuNeedleModel q;
        q.configure (0, 300.0, 300.0, fs, f.s, 0); // "QARN 1"
        EXPECT_NEAR (q.overshootMix, f.mix, f.s == 1.0 ? 1e-6 : 5e-5) << f.s;
        EXPECT_DOUBLE_EQ (q.directMix, 1.0 - q.overshootMix);
        EXPECT_NEAR (onePercentTimeMs (q.attackCoeff1) / 300.0, f.rise, 5e-5) << f.s;
        EXPECT_EQ (q.attackCoeff1, q.attackCoeff2);
        EXPECT_NEAR (onePercentTimeMs (q.releaseCoeff1) / 300.0, f.release1, 5e-5) << f.s;
        EXPECT_NEAR (onePercentTimeMs (q.releaseCoeff2) / 300.0, f.release2, 5e-5) << f.s;
        EXPECT_NEAR (cornerHz (q.stage0), 8.0 / 3.0, 1e-7); // read back through acos near 1
        EXPECT_NEAR (cornerHz (q.stage1), 1.5797788309636651, 1e-7);
    }

    VuNeedleModel din;
    din.configure (1, 0.0, 3600.0, fs, 1.0, 1);
    EXPECT_EQ (din.dinAttackCoeff, 0.0); // RiseDIN 0: instant rise
    EXPECT_NEAR (onePercentTimeMs (din.dinReleaseCoeff), 4392.0, 1e-6);
    EXPECT_NEAR (cornerHz (din.stage2), 200.0, 1e-9);
}

TEST (VuNeedleModel, ScaleLawsRestAndSaturate)
{
    EXPECT_DOUBLE_EQ (VuNeedleModel::vuPosition (0.0), 0.101);
    EXPECT_DOUBLE_EQ (VuNeedleModel::dinPosition (0.0), 0.106);
    EXPECT_DOUBLE_EQ (VuNeedleModel::rmsPosition (0.0, 7), 0.0);
    for (double huge : { 100.0, 1.0e6, 1.0e30 })
    {
        EXPECT_EQ (VuNeedleModel::vuPosition (huge), 1.0);
        EXPECT_EQ (VuNeedleModel::dinPosition (huge), 1.0);
        for (int top : { 7, 15, 17, 23 })
            EXPECT_EQ (VuNeedleModel::rmsPosition (huge, top), 1.0);
    }
    // The scale's marks: RMS reference - 42, - 14 and + 2 dB (reference = B - 5) at 0.059, 0.498, 0.940.
    for (int top : { 7, 15, 17, 23 })
    {
        const double reference = top - 5;
        EXPECT_NEAR (VuNeedleModel::rmsPosition (std::pow (10.0, (reference - 42) / 20), top), 0.059, 0.0005);
        EXPECT_NEAR (VuNeedleModel::rmsPosition (std::pow (10.0, (reference - 14) / 20), top), 0.498, 0.0005);
        EXPECT_NEAR (VuNeedleModel::rmsPosition (std::pow (10.0, (reference + 2) / 20), top), 0.940, 0.0005);
    }
}

TEST (VuNeedleModel, TypeChangeShowsZeroOnceAndResetRests)
{
    VuNeedleModel m;
    m.configure (0, 300.0, 300.0, fs, 1.0, 1);
    for (int i = 0; i < 48000; ++i)
        m.process (0.5);
    EXPECT_GT (m.level, 0.4);

    m.configure (1, 5.0, 1800.0, fs, 1.0, 1);
    EXPECT_EQ (m.process (0.5), 0.0); // the first sample after the switch
    EXPECT_EQ (m.level, 0.0);
    for (int i = 0; i < 480; ++i) // then DIN ballistics start from 0
        m.process (0.5);
    EXPECT_GT (m.process (0.5), 0.106);

    m.reset();
    EXPECT_EQ (m.process (0.5), 0.106); // until it is designed again the needle rests
    m.configure (1, 5.0, 1800.0, fs, 1.0, 1);
    for (int i = 0; i < 480; ++i)
        m.process (0.5);
    EXPECT_GT (m.process (0.5), 0.106);
}
