// The needle must point at the printed number: a real processor is driven with a steady 1 kHz
// sine at each labelled value, the needle is laid out over the face as the editor lays it out, and
// the needle's centre line, found from its own pixels, must pass the middle of the labelled tick.

#include "DrawnTexts.h"
#include "MeterTestSupport.h"

#include "engine/Processor.h"
#include "gui/editor/EditorTables.h"
#include "gui/GuiTestSupport.h"
#include "gui/kit/meter/KPeakMeter.h"
#include "gui/kit/meter/MeterScales.h"
#include "gui/kit/meter/VUneedleComponent.h"
#include "gui/kit/meter/VuComponent.h"
#include "engine/SharedStaticData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

using namespace qarn::test;

namespace
{
// The editor's own scale by GUI size.
const auto& guiScaleFactors = EditorTables::guiScaleFactors;
const char* const guiSizeNames[] = { "50%", "75%", "100%", "125%", "150%", "200%" };
static_assert (std::size (guiSizeNames) == EditorTables::guiScaleFactors.size());

// The editor's S(v): v × scale in single precision, rounded half to even.
int S (float v, float scale)
{
    return juce::roundToInt (v * scale);
}

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double positionTolerance = 0.012; // about 1.7° of needle swing
constexpr double radiansPerPosition = 2.47;

struct Tick
{
    const char* label;
    double reading; // dB
    float x1, y1, x2, y2;
};

// Labelled ticks of the fixed scales, reference canvas.
const std::vector<Tick> vuTicks = {
    { "-20", -20, 119, 236, 93, 216 }, { "-10", -10, 175, 186, 157, 164 }, { "-7", -7, 227, 151, 214, 128 },
    { "-5", -5, 284, 128, 275, 102 },  { "-3", -3, 359, 113, 356, 85 },    { "-2", -2, 405, 110, 405, 82 },
    { "-1", -1, 456, 114, 461, 85 },   { "0", 0, 513, 126, 523, 98 },      { "+1", 1, 578, 139, 589, 120 },
    { "+2", 2, 640, 181, 657, 163 },   { "+3", 3, 694, 244, 723, 224 },
};
const std::vector<Tick> dinTicks = {
    { "-50", -50, 114, 230, 84, 206 }, { "-30", -30, 166, 182, 142, 152 }, { "-20", -20, 268, 140, 248, 96 },
    { "-10", -10, 414, 106, 415, 72 }, { "-9", -9, 432, 118, 434, 98 },    { "-5", -5, 510, 124, 522, 86 },
    { "0", 0, 588, 176, 614, 138 },    { "+5", 5, 672, 224, 701, 198 },
};

// RMS major k: t = k / 8, angle t × 1.7584074 − 2.45, ends at radius 424.35 about (400, 531) and
// 468 about (400, 540); it prints reference − 42, −30, −22, −18, −14, −10, −6, −2, +2.
std::vector<Tick> rmsTicks (int reference)
{
    const int offsets[] = { -42, -30, -22, -18, -14, -10, -6, -2, 2 };
    std::vector<Tick> ticks;
    for (int k = 0; k <= 8; ++k)
    {
        const auto u = (float) k * 0.125f * 1.7584074f - 2.45f;
        const auto v = reference + offsets[k];
        ticks.push_back ({ nullptr, (double) v, 400 + 424.35f * std::cos (u), 531 + 424.35f * std::sin (u),
                           400 + 468 * std::cos (u), 540 + 468 * std::sin (u) });
    }
    return ticks;
}

juce::String labelOf (const Tick& t)
{
    if (t.label != nullptr)
        return t.label;
    const auto v = juce::roundToInt (t.reading);
    return v > 0 ? "+" + juce::String (v) : juce::String (v);
}

// A meter configuration: what the processor runs and which sine amplitude gives a reading.
struct MeterCase
{
    juce::String name;
    int meterType, vuMode, compensation;
    std::vector<Tick> ticks;

    // Peak amplitude of the sine that reads `r` dB. VU reads 0 for a peak at CalVU (−18 dBFS),
    // DIN for a peak at CalDIN + 9.1 (−8.9 dBFS); RMS reads the sine's RMS level raised by the
    // compensation gain (0, 3, 15, 17 or 23 dB).
    double amplitudeFor (double r) const
    {
        switch (meterType)
        {
            case 0: return std::pow (10.0, (r - 18.0) / 20.0);
            case 1: return std::pow (10.0, (r - 18.0 + 9.1) / 20.0);
            default:
            {
                const double gainDb[] = { 0.0, 3.0, 15.0, 17.0, 23.0 };
                return std::sqrt (2.0) * std::pow (10.0, (r - gainDb[compensation]) / 20.0);
            }
        }
    }
};

std::vector<MeterCase> meterCases()
{
    std::vector<MeterCase> cases;
    const char* vuNames[] = { "VU QARN 1", "VU QARN 2", "VU ideal" };
    for (int mode = 0; mode < 3; ++mode)
        cases.push_back ({ vuNames[mode], 0, mode, 0, vuTicks });
    cases.push_back ({ "DIN", 1, 1, 0, dinTicks });
    const char* rmsNames[] = { "RMS", "RMS +3dB (AES-17)", "RMS K-12", "RMS K-14", "RMS K-20" };
    const int references[] = { 2, 2, 10, 12, 18 };
    for (int comp = 0; comp < 5; ++comp)
        cases.push_back ({ rmsNames[comp], 2, 1, comp, rmsTicks (references[comp]) });
    return cases;
}

void setSetting (Processor& p, int index, float value)
{
    p.settingParams[(size_t) index]->setPlainValue (value);
}

// Runs a steady 1 kHz sine of the given peak through the processor and returns needle 0's
// position, averaged over the last 100 ms once the needle has settled.
double settledPosition (Processor& p, double amplitude, double seconds)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto total = (int) (seconds * sampleRate);
    const auto averageFrom = total - (int) (0.1 * sampleRate);
    double sum = 0.0;
    int count = 0;
    static long long phase = 0;
    for (int start = 0; start < total; start += blockSize)
    {
        for (int i = 0; i < blockSize; ++i, ++phase)
        {
            const auto s = (float) (amplitude
                                    * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0
                                                * (double) (phase % 48000) / sampleRate));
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

struct Reading
{
    double position, slope; // position at the reading, and its change per dB there
};

// Positions at each tick's reading, measured from quiet to loud so that slow falls never matter.
std::vector<Reading> readingsFor (const MeterCase& c)
{
    Processor p;
    p.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
    p.meterType = c.meterType;
    p.displaySolo = displaySoloLR;
    setSetting (p, Setting::VUmode, (float) c.vuMode);
    setSetting (p, Setting::RmsOffset, (float) c.compensation);

    const auto seconds = c.meterType == 0 ? 1.5 : 3.0;
    std::vector<Reading> readings;
    for (const auto& t : c.ticks)
    {
        const auto below = settledPosition (p, c.amplitudeFor (t.reading - 0.25), seconds);
        const auto at = settledPosition (p, c.amplitudeFor (t.reading), seconds);
        const auto above = settledPosition (p, c.amplitudeFor (t.reading + 0.25), seconds);
        readings.push_back ({ at, (above - below) / 0.5 });
    }
    return readings;
}

// The face and the needle laid out as the editor lays out meter 0 at one GUI size.
struct EditorLayout
{
    float guiScale;
    juce::Rectangle<int> unit, needle;
    float unitFactor;             // unit width / 594
    juce::Point<int> scaleOrigin; // where the unit puts its scale holder

    explicit EditorLayout (float g)
        : guiScale (g)
    {
        unit = { S (50, g), S (118, g), S (594, g), S (296, g) };
        needle = { S (113, g), S (192, g), S (460, g), S (229, g) };
        unitFactor = (float) unit.getWidth() / 594.0f;
        scaleOrigin = unit.getPosition()
                      + juce::Point<int> (juce::roundToInt (29 * unitFactor), juce::roundToInt (26 * unitFactor));
    }

    float pixelsPerUnit() const { return unitFactor * 0.661f; }

    juce::Point<double> onFace (float x, float y) const
    {
        return { scaleOrigin.x + (double) x * pixelsPerUnit(), scaleOrigin.y + (double) y * pixelsPerUnit() };
    }
};

// The face's printed scale at the layout, in editor coordinates (black ink, red accent).
// Meter 0's unit in the "beige" skin at the layout, in editor coordinates, showing the case's scale.
constexpr int faceSkin = 5;

juce::Image renderFace (const EditorLayout& layout, const MeterCase& c, juce::Rectangle<int> editorArea)
{
    Processor processor;
    processor.meterType = c.meterType;
    setSetting (processor, Setting::RmsOffset, (float) c.compensation);
    VuComponent unit (processor, 0);
    unit.setSkin (faceSkin);
    unit.timerCallback();
    unit.getScaleHolder().timerCallback();

    juce::Component editor;
    editor.setBounds (editorArea);
    editor.addAndMakeVisible (unit);
    unit.setBounds (layout.unit);
    return renderComponent (editor);
}

// A printed mark (of any colour but the face's) within a pixel of the point.
bool hasMarkNear (const juce::Image& image, double x, double y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (colourDistance (image.getPixelAt ((int) x + dx, (int) y + dy), skinPalette[faceSkin]) > 30)
                return true;
    return false;
}

struct TickResult
{
    double positionError, dbError;
};

// How far (in needle position, + reading high) the needle at `position` passes the tick.
TickResult measure (const EditorLayout& layout, const Tick& tick, const Reading& reading, juce::Image* picture)
{
    auto needle = makeVUneedleComponent();
    needle->setBounds (layout.needle);
    needle->setNeedleStyle (0, 0, 0, false, 1.7f, 0.0f);
    needle->needleColour = juce::Colour (0xff00a000);
    needle->setNeedlePosition ((float) reading.position);
    const auto image = renderComponent (*needle);
    const auto line = fitNeedleLine (image, layout.needle.getPosition());

    if (picture != nullptr)
    {
        juce::Graphics g (*picture);
        g.drawImageAt (image, layout.needle.getX(), layout.needle.getY());
    }

    // The pivot lies on the line, half the needle's width below its top.
    const auto pivotY = layout.needle.getY() + layout.needle.getWidth() / 2.0;
    const auto t = (pivotY - line.centre.y) / line.direction.y;
    const juce::Point<double> pivot = line.centre + line.direction * t;

    const auto m = layout.onFace ((tick.x1 + tick.x2) / 2, (tick.y1 + tick.y2) / 2);
    const auto toTick = m - pivot;
    const auto cross = line.direction.x * toTick.y - line.direction.y * toTick.x;
    const auto angleError = -std::asin (cross / toTick.getDistanceFromOrigin()); // + : needle clockwise of the tick
    const auto positionError = angleError / radiansPerPosition;
    return { positionError, positionError / reading.slope };
}
} // namespace

TEST (NeedleAccuracy, NeedlePointsAtThePrintedNumberAtEveryGuiSize)
{
    std::printf (
        "\nper-tick error: worst position error over the six GUI sizes (+ reads high), and its dB equivalent\n");
    for (const auto& c : meterCases())
    {
        const auto readings = readingsFor (c);
        std::vector<TickResult> worst (c.ticks.size(), { 0.0, 0.0 });

        for (size_t size = 0; size < std::size (guiScaleFactors); ++size)
        {
            const EditorLayout layout (guiScaleFactors[size]);
            const juce::Rectangle<int> editorArea (0, 0, S (682, layout.guiScale), S (654, layout.guiScale));
            auto face = renderFace (layout, c, editorArea);
            juce::Image picture = face.createCopy();

            for (size_t i = 0; i < c.ticks.size(); ++i)
            {
                const auto& tick = c.ticks[i];
                const auto m = layout.onFace ((tick.x1 + tick.x2) / 2, (tick.y1 + tick.y2) / 2);
                EXPECT_TRUE (hasMarkNear (face, m.x, m.y))
                    << c.name << " tick " << labelOf (tick) << " at " << guiSizeNames[size] << ": no ink";

                const auto r = measure (layout, tick, readings[i], &picture);
                EXPECT_LE (std::abs (r.positionError), positionTolerance)
                    << c.name << " tick " << labelOf (tick) << " at " << guiSizeNames[size] << ": position "
                    << readings[i].position << " misses by " << r.positionError << " (" << r.dbError << " dB)";
                if (std::abs (r.positionError) > std::abs (worst[i].positionError))
                    worst[i] = r;
            }
            if (size == 2 || size == 5)
                writeTestImage (picture, "needle-accuracy-" + c.name.replace (" ", "-").removeCharacters ("()+") + "-"
                                             + juce::String (guiSizeNames[size]).dropLastCharacters (1));
        }

        std::printf ("%-18s", c.name.toRawUTF8());
        for (size_t i = 0; i < c.ticks.size(); ++i)
            std::printf (" %s:%+.4f/%+.2fdB", labelOf (c.ticks[i]).toRawUTF8(), worst[i].positionError,
                         worst[i].dbError);
        std::printf ("\n");
    }
}

namespace
{
// The end of a peak ring along the middle of its band, found from its pixels (rendered at
// `zoom`), as an angle in the addPieSegment convention about the ring's own ellipse.
double ringEndAngle (const juce::Image& image, float ringScale, float zoom)
{
    const double s = ringScale * zoom;
    const double cx = 400.0 * s, cy = (111.0 + 688.86 / 2) * s, rx = 387.0 * 0.97 * s, ry = 688.86 / 2 * 0.97 * s;
    const auto alphaAt = [&] (double angle)
    {
        const auto x = cx + rx * std::sin (angle), y = cy - ry * std::cos (angle);
        const auto px = (int) x, py = (int) y;
        if (px < 0 || py < 0 || px >= image.getWidth() || py >= image.getHeight())
            return 0.0;
        return (double) image.getPixelAt (px, py).getAlpha();
    };
    constexpr double step = 0.0005;
    for (double angle = 0.985; angle > -0.985; angle -= step)
    {
        const auto inside = alphaAt (angle - 0.03);
        if (inside > 20 && alphaAt (angle) >= inside / 2)
            return angle;
    }
    return -1.0;
}
} // namespace

// With the editor's compensation pairs, a peak of P dB ends the ring where the RMS scale prints
// P (no compensation and "+3dB (AES-17)"), P + 12 (K-12), P + 14 (K-14) or P + 20 (K-20): on the
// face's own canvas within 0.015 rad, and laid out as the editor lays it out within 0.02 rad
// (the editor rounds the ring's and the scale's offsets separately, up to half a pixel each).
TEST (NeedleAccuracy, PeakRingEndsAtThePrintedValue)
{
    const struct
    {
        int compensation;
        float reference, peakOffset, printedShift;
    } pairs[] = { { 0, 2, 4, 0 }, { 1, 2, 4, 0 }, { 2, 10, 0, 12 }, { 3, 12, 0, 14 }, { 4, 18, 0, 20 } };
    const int offsets[] = { -42, -30, -22, -18, -14, -10, -6, -2, 2 };
    constexpr float zoom = 4.0f;

    struct Placement
    {
        juce::String name;
        juce::Point<double> ringOrigin, scaleOrigin; // in pixels
        float ringScale, faceScale;                  // pixels per reference unit
        int ringWidth, ringHeight;
        double tolerance;
    };
    std::vector<Placement> placements { { "reference canvas", {}, {}, 1.0f, 1.0f, 820, 560, 0.015 } };
    for (const size_t sizeIndex : { 0u, 2u, 5u })
    {
        const EditorLayout layout (guiScaleFactors[sizeIndex]);
        const auto g = layout.guiScale;
        placements.push_back ({ guiSizeNames[sizeIndex],
                                { (double) (S (50, g) + S (33, g)), (double) (S (118, g) + S (30, g)) },
                                layout.scaleOrigin.toDouble(),
                                g * 0.985f * 0.661f,
                                layout.pixelsPerUnit(),
                                S (594, g),
                                S (296, g),
                                0.02 });
    }

    for (const auto& place : placements)
    {
        double worst = 0.0;
        const double s = place.ringScale;
        const double cx = 400.0 * s, cy = (111.0 + 688.86 / 2) * s, rx = 387.0 * 0.97 * s, ry = 688.86 / 2 * 0.97 * s;

        for (const auto& pair : pairs)
        {
            for (int k = 1; k <= 8; ++k) // major 0 lies below the ring's reach
            {
                KPeakMeter ring (false);
                ring.setSize (place.ringWidth, place.ringHeight);
                ring.scale = place.ringScale;
                ring.scaleReference = pair.reference;
                ring.peakOffset = pair.peakOffset;
                ring.rmsCompensation = pair.compensation;
                const auto printed = pair.reference + (float) offsets[k];
                ring.setPeakValue (std::pow (10.0f, (printed - pair.printedShift) / 20.0f));
                const auto measured = ringEndAngle (renderComponent (ring, zoom), place.ringScale, zoom);

                // The printed tick's middle, seen from the centre of the ring's ellipse.
                const auto u = (double) k * 0.125 * 1.7584074 - 2.45;
                const auto middle = juce::Point<double> (400 + (424.35 + 468) / 2 * std::cos (u),
                                                         (531 + 540) / 2.0 + (424.35 + 468) / 2 * std::sin (u));
                const auto tick = place.scaleOrigin + middle * (double) place.faceScale - place.ringOrigin;
                const auto expected = std::atan2 ((tick.x - cx) / rx, -(tick.y - cy) / ry);

                EXPECT_NEAR (measured, expected, place.tolerance)
                    << "compensation " << pair.compensation << " printed " << printed << " on " << place.name;
                worst = std::max (worst, std::abs (measured - expected));
            }
        }
        std::printf ("peak ring on %s: worst angle error %.4f rad\n", place.name.toRawUTF8(), worst);
    }
}

// Each printed number stands on the line of its labelled tick, beyond the tick's outer end and
// clear of it, so the needle that points at the tick (above) points at the number too. The numbers
// are found where the scale prints them, from the glyphs it draws, on the face's own canvas (the
// design sets some numbers a little aside: up to 18 units across the line, 18 to 46 beyond the end,
// at least 7 clear of it).
TEST (NeedleAccuracy, EveryNumberStandsOnItsTick)
{
    constexpr double maxAcross = 18.0, maxAlong = 50.0, minClearance = 5.0;
    std::vector<std::pair<int, int>> done; // meter type, compensation
    for (const auto& c : meterCases())
    {
        if (std::find (done.begin(), done.end(), std::pair { c.meterType, c.compensation }) != done.end())
            continue;
        done.push_back ({ c.meterType, c.compensation });

        MeterScales scales (c.meterType);
        scales.scale = 1.0f;
        scales.setSize (820, 420);
        scales.setRmsOffset (c.compensation);
        const auto texts = textsDrawnBy (scales);

        for (const auto& tick : c.ticks)
        {
            const auto label = labelOf (tick);
            const juce::Point<double> inner (tick.x1, tick.y1), outer (tick.x2, tick.y2);
            const auto direction = (outer - inner) / inner.getDistanceFrom (outer);
            const DrawnText* best = nullptr;
            double across = 1.0e9, along = 0.0;
            for (const auto& t : texts)
            {
                if (t.text != label)
                    continue;
                const auto w = t.bounds.getCentre().toDouble() - outer;
                if (const auto a = std::abs (w.x * direction.y - w.y * direction.x); a < across)
                {
                    across = a;
                    along = w.x * direction.x + w.y * direction.y;
                    best = &t;
                }
            }
            ASSERT_NE (best, nullptr) << c.name << ": no number " << label;
            // How far the number's glyphs keep from the tick's outer end (negative: over it).
            const auto box = best->bounds.toDouble();
            const auto dx = std::max ({ box.getX() - outer.x, 0.0, outer.x - box.getRight() });
            const auto dy = std::max ({ box.getY() - outer.y, 0.0, outer.y - box.getBottom() });
            const auto clearance = box.contains (outer) ? -1.0 : std::hypot (dx, dy);
            EXPECT_LE (across, maxAcross) << c.name << " " << label << " off its tick's line";
            EXPECT_GT (along, 0.0) << c.name << " " << label << " not beyond its tick";
            EXPECT_LE (along, maxAlong) << c.name << " " << label << " far beyond its tick";
            EXPECT_GE (clearance, minClearance) << c.name << " " << label << " on its tick";
        }
    }
}
