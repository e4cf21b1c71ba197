#include "gui/editor/EditorTestSupport.h"
#include "gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using qarn::test::OwnedEditor;
using qarn::test::runSlowTick;
using qarn::test::setSetting;

// The whole editor drawn in every skin, one and two meters, VU and RMS, with the needles, hold
// needles and rings up: a contact sheet in the build folder to look at.
TEST (EditorPicture, EverySkinInBothViews)
{
    Processor processor;
    processor.guiSize = 3;
    setSetting (processor, Setting::ShowHoldNeedle, 1.0f);
    setSetting (processor, Setting::ShowInstanceLabel, 0.0f);
    processor.displaySolo = displaySoloLR;
    OwnedEditor editor (processor);

    qarn::test::ContactSheet sheet (4);
    for (int skin = 0; skin < 8; ++skin)
    {
        for (const bool dual : { false, true })
        {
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
            runSlowTick (*editor);

            const auto image = qarn::test::renderComponent (*editor);
            // The editor is opaque: no pixel lets the window show through.
            EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 255);
            sheet.add (image, "skin " + juce::String (skin) + (dual ? " dual RMS" : " single VU LR"));
        }
    }
    sheet.write ("editor-skins");
}
