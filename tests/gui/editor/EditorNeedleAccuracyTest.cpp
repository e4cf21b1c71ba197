// The needle must point at the printed number in the real editor: a processor is driven with a
// steady 1 kHz sine at each labelled value, the editor's timer hands the needle position to its
// main needle, and the centre line of that needle's own pixels must pass the middle of the tick
// where the meter unit prints it, at every GUI size.

#include "gui/editor/EditorTestSupport.h"
#include "gui/GuiTestSupport.h"

#include "gui/kit/meter/VUneedleComponent.h"
#include "gui/kit/meter/VuComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using qarn::test::OwnedEditor;
using qarn::test::runSlowTick;
using qarn::test::setSetting;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double positionTolerance = 0.012; // about 1.7 degrees of needle swing

struct Tick
{
    double reading;       // dB
    float x1, y1, x2, y2; // on the face's reference canvas
};

// Labelled ticks of the VU and PPM scales.
const std::vector<Tick> vuTicks = { { -20, 119, 236, 93, 216 }, { -10, 175, 186, 157, 164 }, { -7, 227, 151, 214, 128 },
                                    { -5, 284, 128, 275, 102 }, { -3, 359, 113, 356, 85 },   { -2, 405, 110, 405, 82 },
                                    { -1, 456, 114, 461, 85 },  { 0, 513, 126, 523, 98 },    { 1, 578, 139, 589, 120 },
                                    { 2, 640, 181, 657, 163 },  { 3, 694, 244, 723, 224 } };
const std::vector<Tick> dinTicks = { { -50, 114, 230, 84, 206 }, { -30, 166, 182, 142, 152 },
                                     { -20, 268, 140, 248, 96 }, { -10, 414, 106, 415, 72 },
                                     { -5, 510, 124, 522, 86 },  { 0, 588, 176, 614, 138 },
                                     { 5, 672, 224, 701, 198 } };

// RMS major k (no compensation, reference 2): t = k / 8, angle t x 1.7584074 - 2.45, from radius
// 424.35 about (400, 531) to 468 about (400, 540); it prints -40, -28, -20, -16, -12, -8, -4, 0, +4.
std::vector<Tick> rmsTicks()
{
    const int printed[] = { -40, -28, -20, -16, -12, -8, -4, 0, 4 };
    std::vector<Tick> ticks;
    for (int k = 1; k <= 8; ++k)
    {
        const auto u = static_cast<float> (k) * 0.125f * 1.7584074f - 2.45f;
        ticks.push_back ({ static_cast<double> (printed[k]), 400 + 424.35f * std::cos (u), 531 + 424.35f * std::sin (u),
                           400 + 468 * std::cos (u), 540 + 468 * std::sin (u) });
    }
    return ticks;
}

struct MeterCase
{
    const char* name;
    int meterType;
    std::vector<Tick> ticks;

    // Sine peak for a reading: VU reads 0 for a peak at -18 dBFS, DIN for a peak at -8.9 dBFS,
    // RMS reads the sine's RMS level.
    double amplitudeFor (double reading) const
    {
        if (meterType == meterTypeVU)
            return std::pow (10.0, (reading - 18.0) / 20.0);
        if (meterType == meterTypeDIN)
            return std::pow (10.0, (reading - 8.9) / 20.0);
        return std::sqrt (2.0) * std::pow (10.0, reading / 20.0);
    }
};

// Feeds a steady sine until the needle has settled; returns the mean needle position of the last
// 100 ms.
double settle (Processor& p, double amplitude, double seconds)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto total = static_cast<int> (seconds * sampleRate);
    const auto averageFrom = total - static_cast<int> (0.1 * sampleRate);
    double sum = 0.0;
    int count = 0;
    for (int start = 0; start < total; start += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto phase = static_cast<double> ((start + i) % 48000) / sampleRate;
            const auto s =
                static_cast<float> (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * phase));
            buffer.setSample (0, i, s);
            buffer.setSample (1, i, s);
        }
        p.processBlock (buffer, midi);
        if (start >= averageFrom)
        {
            sum += p.needlePosition[0].load();
            ++count;
        }
    }
    return sum / count;
}

// The angle (radians, clockwise from straight up) of the line through a needle's pixels.
double needleAngle (const juce::Image& image)
{
    const auto direction = qarn::test::fitNeedleLine (image).direction;
    return std::atan2 (direction.x, -direction.y);
}
} // namespace

TEST (EditorNeedleAccuracy, MainNeedlePointsAtThePrintedNumberAtEveryGuiSize)
{
    const std::vector<MeterCase> cases = { { "VU", meterTypeVU, vuTicks },
                                           { "DIN", meterTypeDIN, dinTicks },
                                           { "RMS", meterTypeRMS, rmsTicks() } };
    for (const auto& c : cases)
    {
        Processor processor;
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.meterType = c.meterType;
        processor.skin = 5; // an outline without an image
        setSetting (processor, Setting::RmsOffset, 0.0f);
        setSetting (processor, Setting::ShowDualMeters, 0.0f);
        setSetting (processor, Setting::ShowMetersOnly, 0.0f);
        OwnedEditor editor (processor);
        auto& needle = editor->mainNeedle (0);

        for (const auto& tick : c.ticks)
        {
            const auto position =
                settle (processor, c.amplitudeFor (tick.reading), c.meterType == meterTypeVU ? 1.5 : 3.0);
            for (int guiSize = 0; guiSize < 6; ++guiSize)
            {
                SCOPED_TRACE (testing::Message() << c.name << " tick " << tick.reading << " GUI size " << guiSize);
                processor.guiSize = guiSize;
                runSlowTick (*editor);
                processor.needlePosition[0] = position;
                editor->timerCallback();
                ASSERT_FLOAT_EQ (needle.position, static_cast<float> (position));

                // Where the meter unit prints the tick: its scale holder sits at (r(29), r(26)) in
                // the unit, at 0.661 x (unit width / 594) pixels per reference unit.
                const auto unit = editor->meterUnit (0).getBounds();
                const auto f = static_cast<float> (unit.getWidth()) / 594.0f;
                const auto perUnit = f * 0.661f;
                const juce::Point<double> middle (
                    unit.getX() + juce::roundToInt (29.0f * f) + (tick.x1 + tick.x2) / 2.0 * perUnit,
                    unit.getY() + juce::roundToInt (26.0f * f) + (tick.y1 + tick.y2) / 2.0 * perUnit);

                // The pivot: half the needle's width below its top, drifting with the angle.
                const auto bounds = needle.getBounds().toDouble();
                const auto c01 = juce::jlimit (0.056, 0.958, position);
                const juce::Point<double> pivot (bounds.getX() + ((c01 - 0.5) * 0.2 + 1.0) * bounds.getWidth() / 2.0,
                                                 bounds.getY() + bounds.getWidth() / 2.0);
                const auto towardsTick = std::atan2 (middle.x - pivot.x, -(middle.y - pivot.y));

                const auto drawn = needleAngle (qarn::test::renderComponent (needle));
                EXPECT_LE (std::abs (drawn - towardsTick) / 2.47, positionTolerance);
            }
        }
    }
}
