#include "gui/GuiTestSupport.h"
#include "gui/kit/meter/KPeakMeter.h"
#include "gui/kit/meter/VUneedleComponent.h"

#include <gtest/gtest.h>

#include <limits>

// A needle or ring that moves repaints only part of itself. Drawn through its cached image, the
// result must be the same pixels as a repaint of the whole component.

namespace
{
// Paints the parent, which brings the component's cache up to date for what was invalidated.
juce::Image renderThroughCache (juce::Component& parent)
{
    return qarn::test::renderComponent (parent);
}

using qarn::test::differingPixels;

// Moves the component from one value to another and compares the narrow update with a full one.
template <typename Set>
void expectNarrowEqualsFull (juce::Component& parent, juce::Component& component, Set set, float from, float to)
{
    set (from);
    component.repaint();
    renderThroughCache (parent);
    set (to);
    const auto narrow = renderThroughCache (parent);
    component.repaint();
    const auto full = renderThroughCache (parent);
    EXPECT_EQ (differingPixels (narrow, full), 0) << "from " << from << " to " << to;
}

const float moves[][2] = { { 0.5f, 0.52f }, { 0.1f, 0.9f },  { 0.9f, 0.2f }, { 0.0f, 0.3f },
                           { 0.3f, 0.0f },  { 0.96f, 1.0f }, { 1.0f, 0.7f } };
} // namespace

TEST (NarrowRepaint, NeedleMovesRepaintTheSamePixelsAsAWholeRepaint)
{
    // An outline alone, an outline over the shadow image, and the glow image with its tail.
    const struct
    {
        int style, imageKind;
    } styles[] = { { 0, 0 }, { 4, 2 }, { 2, 3 }, { 5, 1 } };
    for (const auto& s : styles)
    {
        SCOPED_TRACE (testing::Message() << "style " << s.style << " image " << s.imageKind);
        juce::Component parent;
        parent.setSize (460, 260);
        auto needle = makeVUneedleComponent();
        parent.addAndMakeVisible (*needle);
        needle->setBounds (0, 0, 460, 229);
        needle->setNeedleStyle (s.style, 0, s.imageKind, false, 1.5f, 0.0f);
        needle->needleColour = juce::Colours::white;
        for (const auto& m : moves)
            expectNarrowEqualsFull (
                parent, *needle, [&] (float v) { needle->setNeedlePosition (v); }, m[0], m[1]);
    }
}

TEST (NarrowRepaint, RingAndMarkerRepaintTheSamePixelsAsAWholeRepaint)
{
    // Linear peaks from silence through the comfort and red zones to beyond the scale's end.
    const float peaks[][2] = { { 0.0f, 0.3f }, { 0.3f, 0.31f }, { 0.05f, 1.2f }, { 1.2f, 0.1f },
                               { 2.0f, 8.0f }, { 0.7f, 0.0f },  { 0.01f, 0.02f } };
    for (const bool marker : { false, true })
    {
        SCOPED_TRACE (marker ? "marker" : "ring");
        juce::Component parent;
        parent.setSize (560, 300);
        KPeakMeter ring (marker);
        ring.setBufferedToImage (true);
        parent.addAndMakeVisible (ring);
        ring.setBounds (0, 0, 560, 300);
        ring.scale = 0.7f;
        ring.scaleReference = 2.0f;
        ring.peakOffset = 4.0f;
        ring.mainColour = juce::Colours::white;
        ring.accentColour = juce::Colours::red;
        for (const auto& p : peaks)
            expectNarrowEqualsFull (
                parent, ring, [&] (float v) { ring.setPeakValue (v); }, p[0], p[1]);
    }
}

// A needle resting against an end stop, or a ring below the scale, changes no pixel: no repaint.
TEST (NarrowRepaint, InvisibleChangesRepaintNothing)
{
    juce::Component parent;
    parent.setSize (460, 229);
    auto needle = makeVUneedleComponent();
    parent.addAndMakeVisible (*needle);
    needle->setBounds (0, 0, 460, 229);
    needle->setNeedleStyle (2, 0, 0, false, 1.5f, 0.0f);
    KPeakMeter ring (false);
    parent.addAndMakeVisible (ring);
    ring.setBounds (0, 0, 460, 229);
    ring.scaleReference = 2.0f;
    ring.peakOffset = 4.0f;

    needle->setNeedlePosition (0.01f);
    ring.setPeakValue (1.0e-6f);
    auto& needleCounter = qarn::test::installRepaintCounter (*needle);
    auto& ringCounter = qarn::test::installRepaintCounter (ring);
    needleCounter.reset();
    ringCounter.reset();

    for (const float v : { 0.02f, 0.0f, 0.05f })
        needle->setNeedlePosition (v);
    for (const float v : { 2.0e-6f, 1.0e-9f, 0.0f })
        ring.setPeakValue (v);
    EXPECT_EQ (needleCounter.requests, 0);
    EXPECT_EQ (ringCounter.requests, 0);
    EXPECT_EQ (needle->position, 0.05f);

    // A visible move repaints less than the whole needle.
    needle->setNeedlePosition (0.5f);
    EXPECT_EQ (needleCounter.requests, 1);
    EXPECT_LT (needleCounter.requestedAreas.getBounds().getWidth(), needle->getWidth());
}
