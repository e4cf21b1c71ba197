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
#include "gui/kit/meter/LookAndFeelVU.h"
#include "gui/kit/meter/VUBackground.h"
#include "gui/kit/meter/VUmeterComponentScaleOnly.h"
#include "gui/kit/meter/VUneedleComponent.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
// Scale of the editor at which the cells are laid out; S() applies it to editor coordinates.
constexpr float editorScale = 0.70f;

// Rounds after scaling; for example, S(682) = round(477.4) = 477.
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
// Indexed by skin 0 to 7, in the order the fields are declared in NeedleStyle.
const NeedleStyle needleStyles[] = {
    { 2, 1, 1, false, 1.5f, 0.2f }, { 4, 1, 2, false, 0.9f, 0.45f }, { 1, 1, 1, true, 1.0f, 0.35f },
    { 2, 0, 3, false, 1.5f, 0.0f }, { 3, 1, 1, false, 1.8f, 0.25f }, { 0, 0, 0, false, 1.7f, 0.0f },
    { 2, 0, 0, false, 1.8f, 0.0f }, { 4, 0, 0, false, 1.2f, 0.0f },
};

// The editor's ring settings by compensation: scale reference and peak offset.
const float ringReference[] = { 2, 2, 10, 12, 18 };
// Like ringReference, indexed by the compensation column value 0 to 4.
const float ringPeakOffset[] = { 4, 4, 0, 0, 0 };

// The face of meter 0 as the meter unit builds it: face and scale holder in the unit's look-and-feel.
struct Face : juce::Component
{
    // Declared first so it is destroyed last, after the children that used it. The destructor also
    // clears it from this component.
    LookAndFeelVU lookAndFeel;
    VUBackground background;
    VUmeterComponentScaleOnly holder;

    // The timer is stopped and timerCallback is called once instead, so the face reflects the
    // chosen compensation at render time without depending on timing.
    Face (const RelaxedAtomic<int32_t>* type, int skin, int compensation) : holder (type)
    {
        holder.stopTimer();
        const auto i = (size_t) skin;
        lookAndFeel.setColour (juce::ProgressBar::backgroundColourId, skinPalette[i]);
        lookAndFeel.setColour (juce::ProgressBar::foregroundColourId, skinPaletteDark[i]);
        lookAndFeel.setColour (juce::Label::textColourId, skinInkColours[i]);
        lookAndFeel.setColour (juce::Label::textWhenEditingColourId, skinRedColours[i]);
        setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (background);
        addAndMakeVisible (holder);
        holder.rmsCompensation = compensation;
        holder.timerCallback();
    }
    ~Face() override { setLookAndFeel (nullptr); }

    void resized() override
    {
        // Maps the 594-wide design to the actual width. At S(594) = 416 this gives f ≈ 0.700.
        const auto f = (float) getWidth() / 594.0f;
        const auto r = [f] (float v) { return juce::roundToInt (v * f); };
        background.setBounds (getLocalBounds());
        holder.sizeFactor = f;
        holder.accentLayer->scale = holder.mainLayer->scale = f * 0.661f;
        holder.setBounds (r (29), r (26), r (534), r (283));
        // Reads glow, which meterCell sets before setBounds triggers this resize.
        holder.setLayerShadows (glow, 1.0f);
    }
    bool glow = false;
};

juce::Image meterCell (int skin, int meterType, int compensation)
{
    // Outlives face, which holds a pointer to it.
    const RelaxedAtomic<int32_t> type{ meterType };
    juce::Component editor;
    editor.setBounds (0, 0, S (682), S (654));

    Face face (&type, skin, compensation);
    face.glow = skin == 3;
    editor.addAndMakeVisible (face);
    face.setBounds (S (50), S (118), S (594), S (296));

    // Added hidden and shown only for type 2, that is, the RMS and K columns.
    KPeakMeter ring (false), marker (true);
    for (auto* k : { &ring, &marker })
    {
        editor.addChildComponent (*k);
        k->setVisible (meterType == 2);
        k->setBounds (S (50) + S (33), S (118) + S (30), S (594), S (296));
        // The layers fold in editorScale here instead of using a factor derived from their width,
        // unlike the Face holder.
        k->scale = editorScale * 0.985f * 0.661f;
        k->scaleReference = ringReference[compensation];
        k->peakOffset = ringPeakOffset[compensation];
        k->mainColour = skinInkColours[(size_t) skin];
        k->accentColour = skinRedColours[(size_t) skin];
    }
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
    // The skin's meter image is stretched over the face and drawn on top of it, since it is added
    // last.
    meterImage.setImage (getMeterImage (skin), juce::RectanglePlacement::stretchToFit);
    meterImage.setBounds (S (52), S (128), S (578), S (287));

    auto image = renderComponent (editor);
    // Crops a margin of 10 editor units around the face: S(40) = 28 and S(614) = 430.
    return image.getClippedImage ({ S (40), S (108), S (614), S (316) }).createCopy();
}
} // namespace

TEST (MeterContactSheet, EveryMeterTypeAndCompensationInEachSkin)
{
    // Names indexed by skin for captions; the order must match the skin numbers used by the
    // tables.
    const char* const skins[] = { "creme", "blue", "woody", "neon", "brown", "beige", "green", "sky" };
    const struct
    {
        int type, compensation;
        const char* name;
    } columns[] = { { 0, 0, "VU" },       { 1, 0, "DIN" },  { 2, 0, "RMS" }, { 2, 1, "RMS +3dB" },
                   { 2, 2, "RMS K-12" }, { 2, 3, "K-14" }, { 2, 4, "K-20" } };

    // One row per skin, one column per meter type and compensation pair.
    ContactSheet sheet ((int) std::size (columns));
    for (int skin = 0; skin < 8; ++skin)
        for (const auto& c : columns)
        {
            const auto cell = meterCell (skin, c.type, c.compensation);
            // More than half the cell's pixels must be counted by countInk at level 255.
            EXPECT_GT (countInk (cell, cell.getBounds(), 255), cell.getWidth() * cell.getHeight() / 2);
            sheet.add (cell, juce::String (skins[skin]) + " - " + c.name);
        }
    // Fails if the sheet image was not written.
    EXPECT_TRUE (sheet.write ("meter-faces").existsAsFile());
}
