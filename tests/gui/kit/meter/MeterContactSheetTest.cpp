// A contact sheet of every meter type and RMS compensation in each skin, laid out as the editor
// lays out meter 0 at "200%": face, scale, peak ring and marker (RMS), needle and meter image.
//   build/test-images/meter-faces.png

#include "MeterTestSupport.h"

#include "engine/Processor.h"
#include "engine/SharedStaticData.h"
#include "gui/GuiTestSupport.h"
#include "gui/kit/EmbeddedImages.h"
#include "gui/kit/SkinMeterColours.h"
#include "gui/kit/meter/KPeakMeter.h"
#include "gui/kit/meter/VUneedleComponent.h"
#include "gui/kit/meter/VuComponent.h"
#include "gui/kit/widgets/Label_Orvandell.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
// Every layout coordinate in this file is in reference units and goes through S with this factor,
// so changing it rescales the whole cell at once.
constexpr float editorScale = 0.70f;

int S (float v)
{
    return juce::roundToInt (v * editorScale);
}

// The editor's needle styles by skin: style, draw mode, image kind, flag, width factor, scale.
struct NeedleStyle
{
    int style, drawMode, imageKind;
    bool flag;
    float widthFactor, scale;
};
// One row per skin index, read as needleStyles[skin]; the tests loop over eight skins, matching
// the eight rows here.
const NeedleStyle needleStyles[] = {
    { 2, 1, 1, false, 1.5f, 0.2f }, { 4, 1, 2, false, 0.9f, 0.45f }, { 1, 1, 1, true, 1.0f, 0.35f },
    { 2, 0, 3, false, 1.5f, 0.0f }, { 3, 1, 1, false, 1.8f, 0.25f }, { 0, 0, 0, false, 1.7f, 0.0f },
    { 2, 0, 0, false, 1.8f, 0.0f }, { 4, 0, 0, false, 1.2f, 0.0f },
};

// The editor's ring settings by compensation: scale reference and peak offset.
const float ringReference[] = { 2, 2, 10, 12, 18 };
// Indexed by the compensation value 0 to 4, like ringReference, and copied into both the ring and
// the marker.
const float ringPeakOffset[] = { 4, 4, 0, 0, 0 };

// Builds one sheet cell in a fresh processor and an unparented editor; the meter type and RMS
// offset are set on the processor before the unit is constructed and its callbacks run.
juce::Image meterCell (int skin, int meterType, int compensation)
{
    Processor processor;
    processor.meterType = meterType;
    processor.settingParams[Setting::RmsOffset]->setPlainValue ((float) compensation);
    juce::Component editor;
    editor.setBounds (0, 0, S (682), S (654));

    VuComponent unit (processor, 0);
    editor.addAndMakeVisible (unit);
    unit.setBounds (S (50), S (118), S (594), S (296));
    unit.setSkin (skin);
    // Called directly, since no timer runs in the test.
    unit.timerCallback();
    unit.getScaleHolder().timerCallback();

    // The ring and the marker are added hidden and shown only for meter type 2 (RMS), so the other
    // types render without them.
    KPeakMeter ring (false), marker (true);
    for (auto* k : { &ring, &marker })
    {
        editor.addChildComponent (*k);
        k->setVisible (meterType == 2);
        // The offsets are rounded separately, e.g. x = S (50) + S (33) = 35 + 23 = 58, which can
        // differ by a pixel from S (83).
        k->setBounds (S (50) + S (33), S (118) + S (30), S (594), S (296));
        // About 0.7 × 0.985 × 0.661 ≈ 0.456 pixels per reference unit.
        k->scale = editorScale * 0.985f * 0.661f;
        k->scaleReference = ringReference[compensation];
        k->peakOffset = ringPeakOffset[compensation];
        k->mainColour = skinInkColours[(size_t) skin];
        k->accentColour = skinRedColours[(size_t) skin];
    }
    // Linear peaks: 0.5 is about −6 dB and 0.8 about −1.9 dB, so the ring and the marker end at
    // different places.
    ring.setPeakValue (0.5f);
    marker.setPeakValue (0.8f);

    auto needle = makeVUneedleComponent();
    editor.addAndMakeVisible (*needle);
    needle->setBounds (S (113), S (192), S (460), S (229));
    const auto& st = needleStyles[skin];
    needle->setNeedleStyle (st.style, st.drawMode, st.imageKind, st.flag, st.widthFactor, st.scale);
    needle->needleColour = skinInkColours[(size_t) skin];
    needle->setNeedlePosition (0.72f);

    juce::ImageComponent meterImage;
    editor.addAndMakeVisible (meterImage);
    // Added last, so the meter image is drawn over the face, rings and needle.
    meterImage.setImage (getMeterImage (skin), juce::RectanglePlacement::stretchToFit);
    meterImage.setBounds (S (52), S (128), S (578), S (287));

    auto image = renderComponent (editor);
    // getClippedImage shares pixels with the full render; createCopy gives the cell its own image.
    return image.getClippedImage ({ S (40), S (108), S (614), S (316) }).createCopy();
}
} // namespace

TEST (MeterContactSheet, EveryMeterTypeAndCompensationInEachSkin)
{
    const char* const skins[] = { "creme", "blue", "woody", "neon", "brown", "beige", "green", "sky" };
    const struct
    {
        int type, compensation;
        const char* name;
    } columns[] = { { 0, 0, "VU" },       { 1, 0, "DIN" },  { 2, 0, "RMS" }, { 2, 1, "RMS +3dB" },
                    { 2, 2, "RMS K-12" }, { 2, 3, "K-14" }, { 2, 4, "K-20" } };

    ContactSheet sheet ((int) std::size (columns));
    for (int skin = 0; skin < 8; ++skin)
        for (const auto& c : columns)
        {
            const auto cell = meterCell (skin, c.type, c.compensation);
            // Requires more than half the cell to be fully opaque (alpha 255), so a missing face
            // or image fails.
            EXPECT_GT (countInk (cell, cell.getBounds(), 255), cell.getWidth() * cell.getHeight() / 2);
            sheet.add (cell, juce::String (skins[skin]) + " - " + c.name);
        }
    EXPECT_TRUE (sheet.write ("meter-faces").existsAsFile());
}

// The meters-only view without controls: the maker's name shows, the wrench does not.
TEST (MeterContactSheet, NameLabelInEachSkin)
{
    ContactSheet sheet (4);
    for (int skin = 0; skin < 8; ++skin)
    {
        Processor processor;
        processor.settingParams[Setting::ShowMetersOnly]->setPlainValue (1.0f);
        processor.settingParams[Setting::HideAll]->setPlainValue (1.0f);
        VuComponent unit (processor, 0);
        unit.setBounds (0, 0, S (594), S (296));
        unit.setSkin (skin);
        unit.timerCallback();
        EXPECT_TRUE (unit.getNameLabel().isVisible());
        const auto image = renderComponent (unit);
        // The name sits in the top left corner, in the ink colour at half strength.
        int marked = 0;
        // Scans the name's box, x 7 to 112 and y 19 to 45, counting pixels that differ by more
        // than 30 from the face colour sampled at (S (300), S (5)).
        for (int y = S (27); y < S (27) + S (37); ++y)
            for (int x = S (10); x < S (10) + S (150); ++x)
                marked += colourDistance (image.getPixelAt (x, y), image.getPixelAt (S (300), S (5))) > 30 ? 1 : 0;
        // More than 50 such pixels counts as the name being drawn.
        EXPECT_GT (marked, 50) << "skin " << skin;
        sheet.add (image, "meters only - " + juce::String (skin));
    }
    EXPECT_TRUE (sheet.write ("meter-names").existsAsFile());
}
