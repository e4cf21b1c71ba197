#include "DrawnTexts.h"
#include "MeterTestSupport.h"

#include "engine/Processor.h"
#include "engine/SharedStaticData.h"
#include "gui/editor/Editor.h"
#include "gui/editor/EditorTables.h"
#include "gui/GuiTestSupport.h"
#include "gui/kit/meter/MeterScales.h"
#include "gui/kit/meter/VuComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace qarn::test;

namespace
{
// Tick midpoints and text boxes of the printed scales, on the reference canvas.
struct Point
{
    float x, y;
};

Point mid (float x1, float y1, float x2, float y2)
{
    return { (x1 + x2) / 2, (y1 + y2) / 2 };
}

const std::vector<Point> vuMainTickMids = {
    mid (109, 246, 94, 236),  mid (119, 236, 93, 216),  mid (175, 186, 157, 164), mid (227, 151, 214, 128),
    mid (252, 138, 242, 115), mid (284, 128, 275, 102), mid (319, 119, 313, 92),  mid (359, 113, 356, 85),
    mid (405, 110, 405, 82),  mid (456, 114, 461, 85),  mid (484, 119, 488, 104), mid (513, 126, 523, 98),
};
const std::vector<Point> vuAccentTickMids = { mid (547, 126, 553, 112), mid (578, 139, 589, 120),
                                              mid (640, 181, 657, 163), mid (694, 244, 723, 224) };
const std::vector<Point> ppmMainTickMids = {
    mid (114, 230, 84, 206),  mid (142, 216, 106, 182), mid (166, 182, 142, 152),
    mid (268, 140, 248, 96),  mid (414, 106, 415, 72),  mid (510, 124, 522, 86),
    mid (562, 142, 569, 128), mid (672, 224, 701, 198), mid (678, 244, 702, 228),
};
const std::vector<Point> ppmAccentTickMids = { mid (432, 118, 434, 98), mid (486, 136, 498, 92),
                                               mid (588, 176, 614, 138) };

// Middle of RMS tick t (0..1): outer end at radius 468 about (400, 540), inner end at radius
// 424.35 about (400, 531), angle t × 1.7584074 − 2.45.
Point rmsTickMid (float t)
{
    const auto u = t * 1.7584074f - 2.45f;
    return mid (400 + 424.35f * std::cos (u), 531 + 424.35f * std::sin (u), 400 + 468 * std::cos (u),
                540 + 468 * std::sin (u));
}

const MeterColours colours { juce::Colour (0xff000000), juce::Colour (0xffff0000) };

// A scale at one pixel per reference unit, colours from its own look-and-feel.
struct ScaleFixture
{
    juce::LookAndFeel_V4 lookAndFeel;
    std::unique_ptr<MeterScales> scales;

    explicit ScaleFixture (int meterType)
    {
        applyMeterColours (lookAndFeel, colours);
        const RelaxedAtomic<int32_t> type { meterType };
        scales = makeMeterScales (&type);
        scales->setLookAndFeel (&lookAndFeel);
        scales->scale = 1.0f;
        scales->setSize (820, 420);
    }
    ~ScaleFixture() { scales->setLookAndFeel (nullptr); }

    juce::Image render() { return renderComponent (*scales); }
};

// Pixels that are clearly of one colour.
int countColour (const juce::Image& image, juce::Colour colour)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            n += (p.getAlpha() > 60 && colourDistance (p, colour) < 40) ? 1 : 0;
        }
    return n;
}

void expectColourAt (const juce::Image& image, const std::vector<Point>& points, juce::Colour colour, const char* what)
{
    for (const auto& p : points)
        EXPECT_TRUE (hasColourNear (image, p.x, p.y, colour)) << what << " at " << p.x << ", " << p.y;
}
} // namespace

// The VU and PPM scales: ink at every tick, red inside the red bands, each layer in its colour.
TEST (MeterScales, FixedScalesInkTheirTicksAndRedBands)
{
    const struct
    {
        int type;
        const std::vector<Point>& mainTicks;
        const std::vector<Point>& accentTicks;
        Point redBandMiddle; // the quadratic band at half its parameter
    } cases[] = {
        { 0, vuMainTickMids, vuAccentTickMids, { 615.0f, 162.75f } },
        { 1, ppmMainTickMids, ppmAccentTickMids, { 651.0f, 192.0f } },
    };

    for (const auto& c : cases)
    {
        ScaleFixture f (c.type);
        const auto both = f.render();
        expectColourAt (both, c.mainTicks, colours.ink, "main tick");
        expectColourAt (both, c.accentTicks, colours.red, "accent tick");
        EXPECT_TRUE (hasColourNear (both, c.redBandMiddle.x, c.redBandMiddle.y, colours.red, 0));

        // Each layer alone carries only its own colour.
        f.scales->hideAccentLayer = true;
        const auto mainOnly = f.render();
        f.scales->hideAccentLayer = false;
        f.scales->hideMainLayer = true;
        const auto accentOnly = f.render();
        EXPECT_EQ (countColour (mainOnly, colours.red), 0) << "type " << c.type;
        EXPECT_EQ (countColour (accentOnly, colours.ink), 0) << "type " << c.type;
        EXPECT_GT (countColour (mainOnly, colours.ink), 1000) << "type " << c.type;
        EXPECT_GT (countColour (accentOnly, colours.red), 1000) << "type " << c.type;
    }
}

TEST (MeterScales, UnknownMeterTypePaintsNothing)
{
    ScaleFixture f (3);
    EXPECT_EQ (countInk (f.render(), { 0, 0, 820, 420 }, 1), 0);
}

// Which RMS majors and minors fall to the accent layer, for the settings at the ends of the ranges.
TEST (MeterScales, RmsAccentSplitFollowsTheRedThreshold)
{
    const struct
    {
        int red, compensation;
        std::vector<int> accentMajors;
        bool anyMinorAccent, allMinorsAccent;
    } cases[] = {
        { 4, 0, { 8 }, false, false },                      // ref 2: only +4 is red
        { -21, 4, { 1, 2, 3, 4, 5, 6, 7, 8 }, true, true }, // K-20: only -24 keeps the main colour
        { 0, 1, { 7, 8 }, true, false },                    // the defaults: 0 and +4 red
    };

    for (const auto& c : cases)
    {
        ScaleFixture f (2);
        f.scales->redThreshold = c.red;
        f.scales->setRmsOffset (c.compensation);
        f.scales->hideMainLayer = true;
        const auto accent = f.render();
        f.scales->hideMainLayer = false;
        f.scales->hideAccentLayer = true;
        const auto main = f.render();

        for (int k = 0; k <= 8; ++k)
        {
            const auto p = rmsTickMid ((float) k * 0.125f);
            const bool isAccent = std::find (c.accentMajors.begin(), c.accentMajors.end(), k) != c.accentMajors.end();
            EXPECT_EQ (hasColourNear (accent, p.x, p.y, colours.red), isAccent) << "red " << c.red << " major " << k;
            EXPECT_EQ (hasColourNear (main, p.x, p.y, colours.ink), ! isAccent) << "red " << c.red << " major " << k;
        }

        int accentMinors = 0;
        for (int l = 0; l < 32; ++l)
        {
            if ((l + 1) % 4 == 0)
                continue;
            const auto p = rmsTickMid ((float) (l + 1) * 0.03125f);
            accentMinors += hasColourNear (accent, p.x, p.y, colours.red) ? 1 : 0;
            EXPECT_TRUE (hasColourNear (main, p.x, p.y, colours.ink) || hasColourNear (accent, p.x, p.y, colours.red))
                << "minor " << l;
        }
        EXPECT_EQ (accentMinors > 0, c.anyMinorAccent) << "red " << c.red;
        EXPECT_EQ (accentMinors == 24, c.allMinorsAccent) << "red " << c.red;
    }
}

// The comfort band sits outside the base line; with a zone of 0 dB it has no length at all.
TEST (MeterScales, RmsComfortBandHasTheWidthOfTheComfortZone)
{
    // With red 0 and ref 2 the red zone starts at an angle of about 0.72 and a 12 dB comfort zone
    // at about 0.0. The comfort band reaches 1.04 of the ellipse, the base line only 1.01, so at
    // 1.025 only the band (and the ticks that cross it) leave ink.
    for (const auto comfort : { 12, 0 })
    {
        ScaleFixture f (2);
        f.scales->comfortZone = comfort;
        const auto image = f.render();
        int band = 0, baseLine = 0, probes = 0;
        for (float angle = 0.1f; angle < 0.6f; angle += 0.01f, ++probes)
        {
            const auto p = pointOnFaceEllipse (angle, 1.025f, 1.0f);
            band += hasColourNear (image, p.x, p.y, colours.ink, 0) ? 1 : 0;
            const auto b = pointOnFaceEllipse (angle, 1.005f, 1.0f);
            baseLine += hasColourNear (image, b.x, b.y, colours.ink, 0) ? 1 : 0;
        }
        EXPECT_EQ (baseLine, probes) << "comfort " << comfort;
        if (comfort > 0)
        {
            EXPECT_EQ (band, probes);
        }
        else
        {
            EXPECT_LT (band, probes / 3);
        }
    }
}

// The two extra K-14 numbers and the compensation text, by compensation index.
TEST (MeterScales, RmsTextsFollowTheCompensation)
{
    const juce::Rectangle<int> firstK14Extra { 440, 34, 28, 32 };  // inside box (424, 28, 60, 44)
    const juce::Rectangle<int> secondK14Extra { 549, 56, 28, 32 }; // inside box (533, 50, 60, 44)
    const juce::Rectangle<int> compensationText { 271, 318, 260, 30 };

    for (int index = 0; index <= 5; ++index)
    {
        ScaleFixture f (2);
        f.scales->redThreshold = 30; // every number in the main layer
        f.scales->setRmsOffset (index);
        const auto image = f.render();
        EXPECT_EQ (countInk (image, firstK14Extra) > 0, index == 3) << "index " << index;
        EXPECT_EQ (countInk (image, secondK14Extra) > 0, index == 3) << "index " << index;
        EXPECT_EQ (countInk (image, compensationText) > 0, index >= 1 && index <= 4) << "index " << index;
    }
}

TEST (MeterScales, RmsOffsetSetsTheReference)
{
    ScaleFixture f (2);
    const struct
    {
        int index, reference;
    } cases[] = { { 2, 10 }, { 0, 2 }, { 3, 12 }, { 4, 18 }, { 7, 18 }, { 1, 2 }, { -1, 2 } };
    for (const auto& c : cases)
    {
        f.scales->setRmsOffset (c.index);
        EXPECT_EQ (f.scales->rmsCompensation, c.index);
        EXPECT_EQ (f.scales->scaleReference, c.reference) << "index " << c.index;
    }
}

// Every text of every scale is printed whole, never shortened to "..." or cut, at the size the
// editor gives its meter at every GUI size: the texts are read back from the glyphs the editor's own
// scale draws.
TEST (MeterScales, EveryTextIsPrintedWholeAtEveryGuiSize)
{
    struct Config
    {
        int meterType, compensation;
        std::vector<juce::String> texts; // spaces are not drawn
    };
    std::vector<Config> configs = {
        { 0,
          0,
          { "VU", "VU", "+1", "+2", "+3", "-20", "-10", "-7", "-5", "-3", "-2", "-1", "0", "0", "20", "40", "60", "80",
            "100" } },
        { 1, 0, { "dB", "%", "50", "100", "-50", "-30", "-20", "-10", "-5", "0",  "+5",
                  "0",  "1", "2",  "3",   "5",   "10",  "20",  "30",  "-9", "200" } },
    };
    const int references[] = { 2, 2, 10, 12, 18 };
    const char* const compensationTexts[] = { nullptr, "+3dB(AES-17)", "K-12", "K-14", "K-20" };
    for (int compensation = 0; compensation < 5; ++compensation)
    {
        Config c { 2, compensation, { "RMS" } };
        for (const auto offset : { -42, -30, -22, -18, -14, -12, -10, -8, -6, -2, 2 })
        {
            if ((offset == -12 || offset == -8) && compensation != 3)
                continue; // the two extra K-14 numbers
            const auto v = references[compensation] + offset;
            c.texts.push_back (v > 0 ? "+" + juce::String (v) : juce::String (v));
        }
        if (compensationTexts[compensation] != nullptr)
            c.texts.push_back (compensationTexts[compensation]);
        configs.push_back (c);
    }

    for (int guiSize = 0; guiSize < (int) EditorTables::guiScaleFactors.size(); ++guiSize)
    {
        Processor processor;
        processor.guiSize = guiSize;
        Editor editor (processor);
        auto& scales = *editor.meterUnit (0).getScaleHolder().mainLayer;
        scales.hideAccentLayer = scales.hideMainLayer = false;
        for (const auto& c : configs)
        {
            scales.meterType = c.meterType;
            scales.setRmsOffset (c.compensation);
            std::vector<juce::String> printed;
            for (const auto& t : textsDrawnBy (scales))
                printed.push_back (t.text);
            auto expected = c.texts;
            std::sort (printed.begin(), printed.end());
            std::sort (expected.begin(), expected.end());
            EXPECT_EQ (printed, expected) << "meter type " << c.meterType << " compensation " << c.compensation
                                          << " at GUI size " << guiSize << " (scale " << scales.scale << ")";
        }
    }
}
