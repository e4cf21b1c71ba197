/*
 * Checks the editor's pixel size against a table for four views and six GUI sizes, with and
 * without the instance label. It also covers the rounding in scaled(), the clamping of
 * out-of-range GUI sizes, and the exact child bounds of one dual layout. Views are chosen through
 * setView, which writes the four settings that select them. A newly opened OwnedEditor takes its
 * size from those settings at once, while an already open one is checked only after runSlowTick.
 */
#include "gui/editor/EditorTestSupport.h"

#include "gui/editor/MainComponent.h"
#include "gui/kit/meter/KPeakMeter.h"
#include "gui/kit/meter/VUneedleComponent.h"
#include "gui/kit/meter/VuComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using qarn::test::OwnedEditor;
using qarn::test::setSetting;

namespace
{
// single turns all four view settings off, dual sets only ShowDualMeters, metersOnly sets
// ShowMetersOnly, and metersOnlyHideAll adds HideAll to it.
enum class View
{
    single,
    dual,
    metersOnly,
    metersOnlyHideAll
};

// One row of sizeCases; the label height is added only when ShowInstanceLabel is on, e.g. GUI size
// 2 single with the label expects 288 + 18 = 306.
struct SizeCase
{
    int guiSize;
    View view;
    int width, height; // without the label
    int labelHeight;
};

// The editor's sizes in pixels, by GUI size "50%" to "200%".
const SizeCase sizeCases[] = {
    { 0, View::single, 211, 203, 12 },
    { 1, View::single, 259, 249, 15 },
    { 2, View::single, 300, 288, 18 },
    { 3, View::single, 368, 353, 22 },
    { 4, View::single, 436, 419, 26 },
    { 5, View::single, 477, 458, 28 },
    { 0, View::dual, 407, 203, 12 },
    { 1, View::dual, 499, 249, 15 },
    { 2, View::dual, 577, 288, 18 },
    { 3, View::dual, 708, 353, 22 },
    { 4, View::dual, 840, 419, 26 },
    { 5, View::dual, 918, 458, 28 },
    { 0, View::metersOnly, 192, 126, 12 },
    { 1, View::metersOnly, 235, 155, 15 },
    { 2, View::metersOnly, 272, 180, 18 },
    { 3, View::metersOnly, 334, 220, 22 },
    { 4, View::metersOnly, 396, 261, 26 },
    { 5, View::metersOnly, 433, 286, 28 },
    { 0, View::metersOnlyHideAll, 192, 101, 12 },
    { 1, View::metersOnlyHideAll, 235, 124, 15 },
    { 2, View::metersOnlyHideAll, 272, 143, 18 },
    { 3, View::metersOnlyHideAll, 334, 176, 22 },
    { 4, View::metersOnlyHideAll, 396, 208, 26 },
    { 5, View::metersOnlyHideAll, 433, 228, 28 },
};

// Writes all four settings every time, so nothing from the previous case carries over.
void setView (Processor& p, View view, bool label)
{
    setSetting (p, Setting::ShowDualMeters, view == View::dual ? 1.0f : 0.0f);
    setSetting (p, Setting::ShowMetersOnly, view == View::metersOnly || view == View::metersOnlyHideAll ? 1.0f : 0.0f);
    setSetting (p, Setting::HideAll, view == View::metersOnlyHideAll ? 1.0f : 0.0f);
    setSetting (p, Setting::ShowInstanceLabel, label ? 1.0f : 0.0f);
}
} // namespace

// Every view at every size, as a new editor opens it and as an open one follows a change.
TEST (EditorSize, TableOfSizesByViewGuiSizeAndLabel)
{
    Processor processor;
    for (const auto& c : sizeCases)
    {
        for (const bool label : { false, true })
        {
            SCOPED_TRACE (testing::Message()
                          << "GUI size " << c.guiSize << " view " << static_cast<int> (c.view) << " label " << label);
            const int expectedHeight = c.height + (label ? c.labelHeight : 0);

            processor.guiSize = c.guiSize;
            setView (processor, c.view, label);
            {
                OwnedEditor editor (processor);
                EXPECT_EQ (editor->getWidth(), c.width);
                EXPECT_EQ (editor->getHeight(), expectedHeight);
                // The main panel must fill the editor exactly, from (0, 0).
                EXPECT_EQ (editor->getMainPanel().getBounds(), editor->getLocalBounds());
            }

            // An open editor at another size and view follows within one slow tick: first a change
            // of view and label alone, then of the size alone.
            const int otherSize = (c.guiSize + 3) % 6;
            // The second editor opens three GUI sizes away modulo 6 (e.g. 4 becomes 1), in the
            // other single/dual view and with the label flipped, so the slow tick must change
            // size, view and label together.
            processor.guiSize = otherSize;
            setView (processor, c.view == View::dual ? View::single : View::dual, ! label);
            OwnedEditor editor (processor);
            // The view and label go back to the case's own after opening, while the size stays
            // otherSize, so the expected row is otherSize in the case's view.
            setView (processor, c.view, label);
            qarn::test::runSlowTick (*editor);
            // Dereferencing the find_if result needs every GUI size 0 to 5 to have a row for every
            // view, which sizeCases has.
            const auto& atOtherSize =
                *std::find_if (std::begin (sizeCases), std::end (sizeCases),
                               [&] (const SizeCase& s) { return s.guiSize == otherSize && s.view == c.view; });
            EXPECT_EQ (editor->getWidth(), atOtherSize.width);
            EXPECT_EQ (editor->getHeight(), atOtherSize.height + (label ? atOtherSize.labelHeight : 0));

            // Now only the size changes back, so the editor must return to the case's own width
            // and height.
            processor.guiSize = c.guiSize;
            qarn::test::runSlowTick (*editor);
            EXPECT_EQ (editor->getWidth(), c.width);
            EXPECT_EQ (editor->getHeight(), expectedHeight);
        }
    }
}

// S(v) rounds the single-precision product, half to even.
TEST (EditorSize, ScaledRoundsTheFloatProductHalfToEven)
{
    Processor processor;
    OwnedEditor editor (processor);
    // Each product ends in exactly .5, so only half-to-even rounding gives 2, 4 and -2; rounding
    // half away from zero would give 3, 4 and -3.
    editor->scale = 0.5f;
    EXPECT_EQ (editor->scaled (5.0f), 2);   // 2.5
    EXPECT_EQ (editor->scaled (7.0f), 4);   // 3.5
    EXPECT_EQ (editor->scaled (-5.0f), -2); // -2.5
    // 0.44f is not exact in single precision; the expected values come from rounding the float
    // products, e.g. 33 x 0.44 = 14.52 rounds to 15.
    editor->scale = 0.44f;
    EXPECT_EQ (editor->scaled (625.0f), 275);
    EXPECT_EQ (editor->scaled (33.0f), 15);
}

// Indexes from files outside the tables take the nearest entry.
TEST (EditorSize, OutOfRangeGuiSizeTakesTheNearestScale)
{
    Processor processor;
    setView (processor, View::single, false);
    // 9 lies above the table and takes GUI size 5's single width 477; -4 lies below it and takes
    // GUI size 0's 211.
    for (const auto& [guiSize, width] : { std::pair { 9, 477 }, std::pair { -4, 211 } })
    {
        processor.guiSize = guiSize;
        OwnedEditor editor (processor);
        EXPECT_EQ (editor->getWidth(), width) << "GUI size " << guiSize;
    }
}

// Where each child lies at "100%" with two meters (hand-rounded from the reference layout at
// scale 0.44), and the needles shifted by the meters-only offsets.
TEST (EditorSize, ChildBoundsAtHundredPercentDual)
{
    Processor processor;
    processor.guiSize = 2;
    setView (processor, View::dual, false);
    processor.displaySolo = displaySoloLR;
    OwnedEditor editor (processor);
    // ASSERT rather than EXPECT, since every child bound below is only meaningful in this exact
    // 577 x 288 layout.
    ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 577, 288));

    using R = juce::Rectangle<int>;
    EXPECT_EQ (editor->meterUnit (0).getBounds(), R (22, 52, 261, 130));
    EXPECT_EQ (editor->meterUnit (1).getBounds(), R (297, 52, 261, 130));
    EXPECT_TRUE (editor->meterUnit (1).isVisible());
    EXPECT_EQ (editor->peakRing (0).getBounds(), R (37, 65, 261, 130));
    EXPECT_EQ (editor->peakMarker (0).getBounds(), R (37, 65, 261, 130));
    EXPECT_EQ (editor->peakRing (1).getBounds(), R (312, 65, 261, 130));
    EXPECT_EQ (editor->peakMarker (1).getBounds(), R (312, 65, 261, 130));
    EXPECT_EQ (editor->getSecondChannelNeedle().getBounds(), R (50, 84, 202, 101));
    EXPECT_EQ (editor->mainNeedle (0).getBounds(), R (50, 84, 202, 101));
    EXPECT_EQ (editor->holdNeedle (0).getBounds(), R (50, 84, 202, 101));
    EXPECT_EQ (editor->mainNeedle (1).getBounds(), R (325, 84, 202, 101));
    EXPECT_EQ (editor->holdNeedle (1).getBounds(), R (325, 84, 202, 101));
    EXPECT_EQ (editor->meterImage (0).getBounds(), R (23, 56, 257, 126));
    EXPECT_EQ (editor->meterImage (1).getBounds(), R (298, 56, 257, 126));
    EXPECT_EQ (editor->getMainPanel().getBounds(), R (0, 0, 577, 288));
    // The rings draw at the editor's scale x 0.985 x 0.661.
    EXPECT_FLOAT_EQ (editor->peakRing (1).scale, 0.44f * 0.985f * 0.661f);

    // One meter: the meter image is narrower.
    setView (processor, View::single, false);
    qarn::test::runSlowTick (*editor);
    // With one meter the image keeps its origin and height but is 254 wide instead of 257.
    EXPECT_EQ (editor->meterImage (0).getBounds(), R (23, 56, 254, 126));
    EXPECT_FALSE (editor->meterUnit (1).isVisible());

    // Meters-only with HideAll shifts everything left by S(32) and up by S(106).
    setView (processor, View::metersOnlyHideAll, false);
    qarn::test::runSlowTick (*editor);
    // Against the dual layout, main needle 0 moves from (50, 84) to (36, 37) and ring 0 from (37,
    // 65) to (23, 18); 14 = S(32) since 32 x 0.44 = 14.08, and 47 = S(106) since 106 x 0.44 =
    // 46.64.
    EXPECT_EQ (editor->mainNeedle (0).getBounds(), R (36, 37, 202, 101));
    EXPECT_EQ (editor->peakRing (0).getBounds(), R (23, 18, 261, 130));
}
