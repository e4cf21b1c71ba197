/*
 * Renders one editor through all eight skins, in a single-meter VU view and a dual-meter RMS view,
 * after fixed needle, hold-needle, aux-peak and peak-hold values are written into the processor.
 * Each state change reaches the editor through runSlowTick. After that the test checks that each
 * listed component puts more than 20 pixels into the full render, and compares the image with the
 * previous skin's image in the same view. All images go into a four-column contact sheet, written
 * once at the end.
 */
#include "gui/editor/EditorTestSupport.h"
#include "gui/GuiTestSupport.h"
#include "gui/kit/meter/KPeakMeter.h"
#include "gui/kit/meter/VUneedleComponent.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using qarn::test::OwnedEditor;
using qarn::test::runSlowTick;
using qarn::test::setSetting;

// The whole editor drawn in every skin, one and two meters, VU and RMS, with the needles, hold
// needles and rings up: each of them is drawn where it sits, and each skin draws the editor anew.
// A contact sheet in the build folder to look at.
TEST (EditorPicture, EverySkinInBothViews)
{
    Processor processor;
    processor.guiSize = 3;
    setSetting (processor, Setting::ShowHoldNeedle, 1.0f);
    setSetting (processor, Setting::ShowInstanceLabel, 0.0f);
    processor.displaySolo = displaySoloLR;
    OwnedEditor editor (processor);

    qarn::test::ContactSheet sheet (4);
    // previous[0] keeps the last single-view image and previous[1] the last dual-view image, so
    // each skin is compared with the skin before it in the same view rather than with the other
    // view.
    juce::Image previous[2];
    for (int skin = 0; skin < 8; ++skin)
    {
        for (const bool dual : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "skin " << skin << (dual ? " dual RMS" : " single VU LR"));
            processor.skin = skin;
            processor.meterType = dual ? meterTypeRMS : meterTypeVU;
            setSetting (processor, Setting::ShowDualMeters, dual ? 1.0f : 0.0f);
            processor.needlePosition[0] = 0.55;
            processor.needlePosition[1] = 0.7;
            processor.holdNeedlePosition[0] = 0.8;
            processor.holdNeedlePosition[1] = 0.9;
            processor.auxPeak[0] = 0.3;
            processor.auxPeak[1] = 0.6;
            processor.peakHold[0] = 0.5;
            processor.peakHold[1] = 0.8;
            // Everything above is only written into the processor; the slow tick comes before the
            // render so the editor draws this skin, view and these positions.
            runSlowTick (*editor);

            const auto image = qarn::test::renderComponent (*editor);
            // The hold needle is checked in both views; the rings are checked only with two
            // meters, and the second channel's needle only with one.
            std::vector<std::pair<const char*, juce::Component*>> drawn { { "needle", &editor->mainNeedle (0) },
                                                                          { "hold needle", &editor->holdNeedle (0) } };
            if (dual)
            {
                drawn.push_back ({ "second meter's needle", &editor->mainNeedle (1) });
                drawn.push_back ({ "second meter's hold needle", &editor->holdNeedle (1) });
                drawn.push_back ({ "ring", &editor->peakRing (0) });
                drawn.push_back ({ "second meter's ring", &editor->peakRing (1) });
            }
            else
                drawn.push_back ({ "second channel's needle", &editor->getSecondChannelNeedle() });
            for (const auto& [what, component] : drawn)
                EXPECT_GT (qarn::test::pixelsDrawnBy (*editor, *component), 20) << what;

            auto& before = previous[dual ? 1 : 0];
            // Both images start invalid, so skin 0 of each view has nothing to compare with; from
            // skin 1 on, more than a fifth of all pixels must differ.
            if (before.isValid())
            {
                EXPECT_GT (qarn::test::differingPixels (image, before), image.getWidth() * image.getHeight() / 5)
                    << "against the skin before";
            }
            before = image;
            sheet.add (image, "skin " + juce::String (skin) + (dual ? " dual RMS" : " single VU LR"));
        }
    }
    sheet.write ("editor-skins");
}
