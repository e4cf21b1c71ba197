#include "gui/editor/EditorTestSupport.h"
#include "gui/GuiTestSupport.h"

#include "gui/kit/SkinMeterColours.h"
#include "gui/kit/meter/KPeakMeter.h"
#include "gui/kit/meter/VUneedleComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using qarn::test::OwnedEditor;
using qarn::test::runSlowTick;
using qarn::test::setSetting;

namespace
{
struct EditorFastTick : testing::Test
{
    Processor processor;
};

// What KPeakMeter stores for a peak under the rings' default compensation (reference 2, offset 4).
float ringValue (double peak)
{
    return static_cast<float> (peak) * std::pow (10.0f, (2.0f - 4.0f) / 20.0f);
}
} // namespace

// Needle values are clamped to 0..1 (NaN to 0) within one tick; a value already shown repaints
// nothing.
TEST_F (EditorFastTick, NeedleValuesAreClampedAndUnchangedOnesRepaintNothing)
{
    OwnedEditor editor (processor);
    auto& needle = editor->mainNeedle (0);
    auto& counter = qarn::test::installRepaintCounter (needle);

    const struct
    {
        double fed;
        float shown;
    } cases[] = { { 0.5, 0.5f },
                  { 1.7, 1.0f },
                  { -0.3, 0.0f },
                  { 0.25, 0.25f },
                  { std::numeric_limits<double>::quiet_NaN(), 0.0f } };
    for (const auto& c : cases)
    {
        processor.needlePosition[0] = c.fed;
        editor->timerCallback();
        EXPECT_EQ (needle.position, c.shown) << "fed " << c.fed;
    }

    processor.needlePosition[0] = 0.4;
    editor->timerCallback();
    counter.reset();
    for (int tick = 0; tick < 6; ++tick)
        editor->timerCallback();
    EXPECT_EQ (counter.requests, 0);

    processor.needlePosition[0] = 0.41;
    editor->timerCallback();
    EXPECT_GT (counter.requests, 0);
}

// In the single view "LR" shows channel 1 on the red needle and feeds the rings the louder
// channel; "M" hides the red needle. Two meters feed each meter its own channel.
TEST_F (EditorFastTick, SingleViewShowsBothChannelsAndDualViewOneEach)
{
    processor.meterType = meterTypeRMS;
    processor.displaySolo = displaySoloLR;
    setSetting (processor, Setting::ShowDualMeters, 0.0f);
    setSetting (processor, Setting::ShowHoldNeedle, 1.0f);
    OwnedEditor editor (processor);
    auto& red = editor->getSecondChannelNeedle();
    ASSERT_TRUE (red.isVisible());

    processor.needlePosition[0] = 0.3;
    processor.needlePosition[1] = 0.6;
    processor.holdNeedlePosition[0] = 0.7;
    processor.auxPeak[0] = 0.2;
    processor.auxPeak[1] = 0.5;
    processor.peakHold[0] = 0.4;
    processor.peakHold[1] = 0.3;
    editor->timerCallback();
    EXPECT_EQ (editor->mainNeedle (0).position, 0.3f);
    EXPECT_EQ (red.position, 0.6f);
    EXPECT_EQ (editor->holdNeedle (0).position, 0.7f);
    EXPECT_FLOAT_EQ (editor->peakRing (0).peakValue, ringValue (0.5));
    EXPECT_FLOAT_EQ (editor->peakMarker (0).peakValue, ringValue (0.5));
    processor.peakHold[1] = 0.9;
    editor->timerCallback();
    EXPECT_FLOAT_EQ (editor->peakMarker (0).peakValue, ringValue (0.9));

    processor.displaySolo = displaySoloMono;
    runSlowTick (*editor);
    EXPECT_FALSE (red.isVisible());
    processor.needlePosition[1] = 0.65;
    editor->timerCallback();
    EXPECT_EQ (red.position, 0.6f);

    // Two meters: each meter its own channel, the red needle stays hidden.
    processor.displaySolo = displaySoloLR;
    setSetting (processor, Setting::ShowDualMeters, 1.0f);
    runSlowTick (*editor);
    EXPECT_FALSE (red.isVisible());
    EXPECT_TRUE (editor->peakRing (1).isVisible());
    EXPECT_TRUE (editor->holdNeedle (1).isVisible());
    processor.holdNeedlePosition[1] = 0.8;
    editor->timerCallback();
    EXPECT_EQ (editor->mainNeedle (1).position, 0.65f);
    EXPECT_EQ (editor->holdNeedle (1).position, 0.8f);
    EXPECT_FLOAT_EQ (editor->peakRing (0).peakValue, ringValue (0.2));
    EXPECT_FLOAT_EQ (editor->peakMarker (0).peakValue, ringValue (0.4));
    EXPECT_FLOAT_EQ (editor->peakRing (1).peakValue, ringValue (0.5));
    EXPECT_FLOAT_EQ (editor->peakMarker (1).peakValue, ringValue (0.9));
}

// The rings show only for the RMS meter, and only on the meters that show.
TEST_F (EditorFastTick, RingsShowOnlyForTheRmsMeter)
{
    setSetting (processor, Setting::ShowDualMeters, 1.0f);
    OwnedEditor editor (processor);
    for (const auto type : { meterTypeVU, meterTypeDIN, meterTypeRMS })
    {
        processor.meterType = type;
        runSlowTick (*editor);
        for (int m = 0; m < 2; ++m)
        {
            EXPECT_EQ (editor->peakRing (m).isVisible(), type == meterTypeRMS) << type;
            EXPECT_EQ (editor->peakMarker (m).isVisible(), type == meterTypeRMS) << type;
        }
    }
    setSetting (processor, Setting::ShowDualMeters, 0.0f);
    runSlowTick (*editor);
    EXPECT_TRUE (editor->peakRing (0).isVisible());
    EXPECT_FALSE (editor->peakRing (1).isVisible());
    EXPECT_FALSE (editor->peakMarker (1).isVisible());
}

// A compensation reaches every ring and marker with its pair; an index outside the table
// changes the index but keeps the pair.
TEST_F (EditorFastTick, CompensationSetsTheRingPairs)
{
    processor.meterType = meterTypeRMS;
    setSetting (processor, Setting::RmsOffset, 1.0f);
    OwnedEditor editor (processor);
    const auto expectPair = [&] (int compensation, float reference, float offset)
    {
        for (int m = 0; m < 2; ++m)
            for (auto* ring : { &editor->peakRing (m), &editor->peakMarker (m) })
            {
                EXPECT_EQ (ring->rmsCompensation, compensation);
                EXPECT_EQ (ring->scaleReference, reference);
                EXPECT_EQ (ring->peakOffset, offset);
            }
    };
    expectPair (1, 2.0f, 4.0f);

    const struct
    {
        int compensation;
        float reference, offset;
    } cases[] = { { 3, 12.0f, 0.0f }, { 2, 10.0f, 0.0f }, { 4, 18.0f, 0.0f }, { 0, 2.0f, 4.0f } };
    for (const auto& c : cases)
    {
        setSetting (processor, Setting::RmsOffset, static_cast<float> (c.compensation));
        runSlowTick (*editor);
        expectPair (c.compensation, c.reference, c.offset);
    }

    // Red threshold and comfort zone follow too.
    setSetting (processor, Setting::RmsRedThreshold, -6.0f);
    setSetting (processor, Setting::RmsComfortZone, 8.0f);
    runSlowTick (*editor);
    for (int m = 0; m < 2; ++m)
    {
        EXPECT_EQ (editor->peakMarker (m).redThreshold, -6.0f);
        EXPECT_EQ (editor->peakRing (m).comfortZone, 8.0f);
    }
}

// A skin change restyles the main needles, the rings and the meter images; the red, orange and
// hold needles keep their colours; skins 5-7 have no meter image.
TEST_F (EditorFastTick, SkinChangeRestylesNeedlesRingsAndImages)
{
    // The needle style of each skin: style and width factor (in 0.02 units of the width).
    const struct
    {
        int style;
        float widthFactor;
        bool image;
    } skins[] = { { 2, 1.5f, true }, { 4, 0.9f, true },  { 1, 1.0f, true },  { 2, 1.5f, true },
                  { 3, 1.8f, true }, { 0, 1.7f, false }, { 2, 1.8f, false }, { 4, 1.2f, false } };
    OwnedEditor editor (processor);
    for (int skin = 7; skin >= 0; --skin)
    {
        SCOPED_TRACE (testing::Message() << "skin " << skin);
        processor.skin = skin;
        runSlowTick (*editor);
        const auto& e = skins[skin];
        for (int m = 0; m < 2; ++m)
        {
            EXPECT_EQ (editor->mainNeedle (m).needleStyle, e.style);
            EXPECT_FLOAT_EQ (editor->mainNeedle (m).widthFactor, e.widthFactor * 0.02f);
            EXPECT_EQ (editor->mainNeedle (m).needleColour, skinInkColours[(size_t) skin]);
            EXPECT_EQ (editor->peakRing (m).mainColour, skinInkColours[(size_t) skin]);
            EXPECT_EQ (editor->peakMarker (m).accentColour, skinRedColours[(size_t) skin]);
            EXPECT_EQ (editor->meterImage (m).getImage().isValid(), e.image);
            EXPECT_EQ (editor->holdNeedle (m).needleColour, juce::Colour (0xffffa500));
        }
        EXPECT_EQ (editor->getSecondChannelNeedle().needleColour, juce::Colour (0xffff0000));
    }
}
