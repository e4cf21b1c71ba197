#include "MeterTestSupport.h"

#include "gui/GuiTestSupport.h"
#include "gui/kit/meter/VUneedleComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qarn::test;

namespace
{
constexpr int needleW = 460, needleH = 229;
const juce::Colour needleRed { 0xffff0000 };

// A needle as the editor lays it out at the reference size, inside a parent so that repaint
// requests reach a counter.
struct NeedleFixture
{
    juce::Component parent;
    std::unique_ptr<VUneedleComponent> needle = makeVUneedleComponent();

    NeedleFixture (int style = 0, int imageKind = 0)
    {
        parent.setSize (needleW, needleH);
        parent.addAndMakeVisible (*needle);
        needle->setBounds (0, 0, needleW, needleH);
        needle->setNeedleStyle (style, 0, imageKind, false, 1.7f, 0.0f);
        needle->needleColour = needleRed;
    }

    juce::Image render() { return renderComponent (*needle); }
};

// Where the tip of a needle at a position lies, and its mirror across the vertical through the
// pivot: the pivot at (((c − 0.5) × 0.2 + 1) × w / 2, w / 2), the angle c × 2.47 − 1.235 from
// straight up, clockwise; c is the position held within 0.056 .. 0.958.
juce::Point<float> alongNeedle (float position, float fractionOfLength, bool mirrored)
{
    const auto c = juce::jlimit (0.056f, 0.958f, position);
    const auto a = c * 2.47f - 1.235f;
    const auto px = ((c - 0.5f) * 0.2f + 1.0f) * needleW / 2.0f, py = needleW / 2.0f;
    const auto r = fractionOfLength * needleH;
    return { px + (mirrored ? -1.0f : 1.0f) * r * std::sin (a), py - r * std::cos (a) };
}
} // namespace

// Every outline style reaches the tip at the ends and the middle of the sweep, and never its mirror.
TEST (VUneedleComponent, EveryStylePointsWhereThePositionSays)
{
    for (int style = 0; style <= 7; ++style)
    {
        for (const auto position : { 0.0f, 0.5f, 1.0f })
        {
            NeedleFixture f (style);
            f.needle->setNeedlePosition (position);
            const auto image = f.render();
            const auto tip = alongNeedle (position, 0.93f, false);
            EXPECT_TRUE (hasColourNear (image, tip.x, tip.y, needleRed, 1))
                << "style " << style << " position " << position;
            const auto middle = alongNeedle (position, 0.5f, false);
            EXPECT_TRUE (hasColourNear (image, middle.x, middle.y, needleRed, 1))
                << "style " << style << " position " << position;
            if (position != 0.5f)
            {
                const auto mirror = alongNeedle (position, 0.93f, true);
                EXPECT_FALSE (hasInkNear (image, mirror.x, mirror.y, 3, 10))
                    << "style " << style << " position " << position;
            }
        }
    }
}

// Out-of-range positions: clamped when stored, held at the end stops when drawn.
TEST (VUneedleComponent, PositionsAreClampedAndStopAtTheEnds)
{
    NeedleFixture f;
    const struct
    {
        float given, stored;
    } cases[] = {
        { 0.3f, 0.3f },   { std::numeric_limits<float>::quiet_NaN(), 0.0f }, { 1.7f, 1.0f }, { -0.3f, 0.0f },
        { 0.02f, 0.02f },
    };
    for (const auto& c : cases)
    {
        f.needle->setNeedlePosition (c.given);
        EXPECT_EQ (f.needle->position, c.stored) << c.given;
    }

    // 0.02 lies below the end stop at 0.056: the needle stands where 0.056 puts it.
    const auto image = f.render();
    const auto stop = alongNeedle (0.056f, 0.93f, false);
    EXPECT_TRUE (hasColourNear (image, stop.x, stop.y, needleRed, 1));
}

// The needle repaints only when its value changes.
TEST (VUneedleComponent, RepaintsOnlyOnChange)
{
    NeedleFixture f;
    auto& counter = installRepaintCounter (*f.needle);
    counter.reset(); // installing repaints once
    f.needle->setNeedlePosition (0.4f);
    f.needle->setNeedlePosition (0.4f);
    f.needle->setNeedlePosition (0.4f);
    EXPECT_EQ (counter.requests, 1);
    f.needle->setNeedlePosition (std::numeric_limits<float>::quiet_NaN());
    f.needle->setNeedlePosition (0.0f);
    f.needle->setNeedlePosition (-2.0f);
    EXPECT_EQ (counter.requests, 2);
    f.needle->setNeedleStyle (3, 1, 1, false, 1.0f, 0.5f);
    EXPECT_EQ (counter.requests, 2); // the owner repaints after styling
}

// A style outside 0..7 draws only the image; image kind 0 removes it, kind 4 keeps it.
TEST (VUneedleComponent, ImageKindsAndImageOnlyStyle)
{
    NeedleFixture f (9, 1);
    ASSERT_TRUE (f.needle->needleImage.isValid());
    EXPECT_TRUE (f.needle->needlePath.isEmpty());
    f.needle->setNeedlePosition (0.5f);

    auto image = f.render();
    const auto upright = juce::Rectangle<int> (needleW / 2 - 15, 0, 30, needleH);
    EXPECT_GT (countInk (image, upright), 0);
    int red = 0;
    for (int y = 0; y < needleH; ++y)
        for (int x = upright.getX(); x < upright.getRight(); ++x)
            red += colourDistance (image.getPixelAt (x, y), needleRed) < 60 && image.getPixelAt (x, y).getAlpha() > 128;
    EXPECT_EQ (red, 0);

    f.needle->setNeedleStyle (9, 0, 4, false, 1.0f, 0.0f);
    EXPECT_TRUE (f.needle->needleImage.isValid());
    f.needle->setNeedleStyle (9, 0, 0, false, 1.0f, 0.0f);
    EXPECT_FALSE (f.needle->needleImage.isValid());
    EXPECT_EQ (countInk (f.render(), { 0, 0, needleW, needleH }), 0);

    for (const auto kind : { 1, 2, 3 })
    {
        f.needle->setNeedleStyle (0, 0, kind, false, 1.0f, 0.0f);
        ASSERT_TRUE (f.needle->needleImage.isValid()) << kind;
        EXPECT_EQ (f.needle->needleImage.getWidth(), 32);
        EXPECT_EQ (f.needle->needleImage.getHeight(), 320);
    }
}

// The outline follows the size: after a resize and a rebuild the needle is as long as the
// component is high.
TEST (VUneedleComponent, OutlineFollowsTheSize)
{
    NeedleFixture f (0);
    f.needle->setBounds (0, 0, 230, 115);
    f.needle->buildNeedlePath();
    f.needle->setNeedlePosition (0.5f);
    const auto image = f.render();
    // Position 0.5 stands straight up from (115, 115): ink just below the top, none above the tip.
    EXPECT_TRUE (hasInkNear (image, 115.0f, 3.0f, 1));
    const auto bounds = f.needle->needlePath.getBounds();
    EXPECT_NEAR (bounds.getHeight(), 115.0f, 0.01f);
}
