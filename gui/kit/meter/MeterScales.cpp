/*
 * Draws the fixed VU, PPM and RMS meter scales, each as an accent layer and a main layer, from
 * reference-canvas tables multiplied by the scale member. paint takes the main colour from the
 * label text colour and the accent colour from the label's editing-text colour. It then chooses
 * the scale by meterType and draws each layer unless its hide flag is set. The VU and PPM layers
 * stroke fixed ticks and curves and place fixed text boxes, while the RMS layers compute zone
 * bands, ticks and numbers from redThreshold, scaleReference and comfortZone with the meterface
 * angle rule. setRmsOffset sets the reference and the compensation caption, then repaints.
 */
#include "gui/kit/meter/MeterScales.h"

#include "engine/SharedStaticData.h"
#include "gui/kit/meter/MeterFaceGeometry.h"

#include <cmath>

namespace
{
// Reference-canvas tables of the fixed scales. Ticks: arc-side end first, outer end second.
struct Tick
{
    // Reference-canvas units; at() multiplies them by scale when drawing.
    float x1, y1, x2, y2;
};

struct Dot
{
    float x, y;
};

// The text and the top-left corner of its box; each scale's constants give the box size and font
// height.
struct BoxText
{
    const char* text;
    float x, y;
};

// ---- VU ----
constexpr Tick vuAccentTicks[] = {
    { 547, 126, 553, 112 }, // between "0" and "+1"
    { 578, 139, 589, 120 }, // "+1"
    { 640, 181, 657, 163 }, // "+2"
    { 694, 244, 723, 224 }, // "+3"
};

constexpr Tick vuMainTicks[] = {
    { 109, 246, 94, 236 },                          // left end of the arc
    { 119, 236, 93, 216 },                          // "-20"
    { 175, 186, 157, 164 },                         // "-10"
    { 227, 151, 214, 128 },                         // "-7"
    { 252, 138, 242, 115 }, { 284, 128, 275, 102 }, // "-5"
    { 319, 119, 313, 92 },  { 359, 113, 356, 85 },  // "-3"
    { 405, 110, 405, 82 },                          // "-2"
    { 456, 114, 461, 85 },                          // "-1"
    { 484, 119, 488, 104 }, { 513, 126, 523, 98 },  // "0", right end of the arc
};

// Top-left corners of each dot's bounding square, since addEllipse takes a box, not a centre.
constexpr Dot vuPercentDots[] = { { 500, 133 }, { 452, 124 }, { 398, 120 }, { 348, 123 }, { 297, 134 },
                                  { 252, 151 }, { 207, 173 }, { 170, 198 }, { 140, 222 }, { 115, 248 } };
constexpr float vuDotDiameter = 13.0f;

constexpr BoxText vuAccentNumbers[] = { { "+1", 569, 77 }, { "+2", 642, 118 }, { "+3", 703, 176 } };
constexpr BoxText vuMainNumbers[] = { { "-20", 21, 172 }, { "-10", 91, 117 }, { "-7", 166, 82 }, { "-5", 229, 57 },
                                      { "-3", 312, 37 },  { "-2", 366, 34 },  { "-1", 429, 37 }, { "0", 501, 53 } };
constexpr BoxText vuPercentFigures[] = { { "0", 109, 256 },  { "20", 145, 228 }, { "40", 204, 184 },
                                         { "60", 287, 150 }, { "80", 382, 136 }, { "100", 480, 149 } };

// Tick and arc widths are multiplied by tickStrokeFactor and scale when drawn; the red band widths
// only by scale.
constexpr float vuStroke = 3.2f;
constexpr float vuRedBandStroke = 20.0f;
// Font height, then box width and height, all in reference units.
constexpr float vuNumberHeight = 48.0f, vuNumberW = 70.0f, vuNumberH = 43.0f;
constexpr float vuPercentHeight = 30.0f, vuPercentW = 52.0f, vuPercentH = 36.0f;
constexpr float vuUnitHeight = 32.0f;

// ---- PPM ----
constexpr Tick ppmAccentTicks[] = {
    { 432, 118, 434, 98 },  // "-9"
    { 486, 136, 498, 92 },  // percent "50"
    { 588, 176, 614, 138 }, // "0" and percent "100"
};

constexpr Tick ppmMainTicks[] = {
    { 114, 230, 84, 206 }, // "-50"
    { 112, 244, 92, 230 }, // left end of the arc, percent "0"
    { 121, 220, 112, 212 },    { 142, 216, 106, 182 }, { 157, 204, 140, 186 }, { 166, 182, 142, 152 }, // "-30"
    { 173, 194, 166, 186 },                                                                            // percent "3"
    { 203, 170, 198, 162 },                                                                            // percent "5"
    { 210, 154, 204, 144 },    { 268, 140, 248, 96 },  // "-20", percent "10"
    { 332, 112, 329, 98 },     { 364, 120, 363, 110 }, // percent "20"
    { 414, 106, 415, 72 },                             // "-10"
    { 411.5f, 120, 412, 109 },                         // percent "30"
    { 510, 124, 522, 86 },                             // "-5"
    { 526, 128, 532, 114 },    { 544, 134, 550, 120 }, { 562, 142, 569, 128 }, { 580, 152, 588, 138 },
    { 612, 172, 622, 158 },    { 628, 183, 638, 170 }, { 643, 195, 654, 182 }, { 658, 209, 670, 196 },
    { 672, 224, 701, 198 }, // "+5"
    { 678, 244, 702, 228 }, // right end of the arc, percent "200"
};

constexpr BoxText ppmUnits[] = { { "dB", 372, 258 }, { "%", 374, 302 } };
constexpr BoxText ppmAccentPercent[] = { { "50", 448, 137 }, { "100", 538, 174 } };
constexpr BoxText ppmMainNumbers[] = { { "-50", 7, 164 }, { "-30", 75, 103 }, { "-20", 196, 45 }, { "-10", 378, 22 },
                                       { "-5", 496, 38 }, { "0", 597, 89 },   { "+5", 679, 150 } };
constexpr BoxText ppmMainSmall[] = { { "0", 96, 234 },  { "1", 118, 213 },  { "2", 136, 200 },  { "3", 156, 186 },
                                     { "5", 181, 168 }, { "10", 246, 140 }, { "20", 330, 121 }, { "30", 377, 121 },
                                     { "-9", 402, 58 }, { "200", 616, 237 } };

constexpr float ppmArcStroke = 3.2f, ppmTickStroke = 3.6f, ppmRedBandStroke = 14.0f;
constexpr float ppmLargeHeight = 50.0f, ppmSmallHeight = 30.0f, ppmBoxH = 44.0f;
constexpr float ppmUnitW = 60.0f, ppmPercentW = 60.0f, ppmNumberW = 70.0f;

// ---- RMS ----
constexpr float rmsMajorStroke = 7.0f, rmsMinorStroke = 2.5f;
// Each tick joins the points at the same angle on the inner and outer circles; the centres differ
// in y, so the tick length shifts a little along the sweep.
constexpr float rmsOuterRadius = 468.0f, rmsOuterCentreY = 540.0f;  // 450 × 1.04
constexpr float rmsInnerRadius = 424.35f, rmsInnerCentreY = 531.0f; // 450 × 0.943
constexpr float rmsCentreX = 400.0f;
// Tick angles are radians for std::cos and std::sin with y pointing down; t in 0-1 maps from
// rmsTickStart to rmsTickStart plus rmsTickSweep, so t = 0.5 gives about -1.571, a tick pointing
// straight up.
constexpr float rmsTickSweep = 1.7584074f, rmsTickStart = -2.45f;
// Proportions for meterface::addBand; all exceed 1, so the bands lie outside the ellipse, the red
// band reaching furthest.
constexpr float rmsBaseLine = 1.01f, rmsComfortBand = 1.04f, rmsRedBand = 1.06f;
constexpr float rmsNumberHeight = 40.0f, rmsNumberW = 60.0f, rmsNumberH = 44.0f;

struct RmsNumber
{
    // The printed value is scaleReference plus this offset: offset -18 with reference 12 prints
    // -6.
    int offsetFromReference;
    float x, y;
    bool k14Only;
};

constexpr RmsNumber rmsNumbers[] = {
    { -42, -15, 195, false }, { -30, 52, 128, false }, { -22, 148, 70, false }, { -18, 250, 38, false },
    { -14, 366, 24, false },  { -12, 424, 28, true },  { -10, 478, 38, false }, { -8, 533, 50, true },
    { -6, 582, 70, false },   { -2, 676, 128, false }, { 2, 746, 195, false },
};
// The rmsCompensation index of the "K-14" caption, for which setRmsOffset sets reference 12.
constexpr int k14Compensation = 3;

// Indexed by rmsCompensation; paintRmsLayer draws only entries 1-4.
const char* const compensationTexts[] = { "", "+3dB (AES-17)", "K-12", "K-14", "K-20" };

// Positive values get an explicit plus sign: 4 prints "+4", while 0 and -6 print as "0" and "-6".
juce::String signedNumber (int v)
{
    return v > 0 ? "+" + juce::String (v) : juce::String (v);
}

// Uses the embedded standard typeface when the table holds one, else a bold default font.
juce::Font standardScaleFont()
{
    if (auto face = embeddedTypefaces()[typefaceStandard])
        return juce::Font (face);
    return juce::Font().boldened();
}
} // namespace

MeterScales::MeterScales (int initialMeterType)
    : scaleFont (standardScaleFont()),
      meterType (initialMeterType)
{
    // The drawing reads only the scale member, never this size.
    setSize (400, 214);
}

// A null pointer gives meter type 0, the VU scale; otherwise the atomic is read once, so later
// changes to it do not reach the new object.
std::unique_ptr<MeterScales> makeMeterScales (const RelaxedAtomic<int32_t>* meterType)
{
    return std::make_unique<MeterScales> (meterType != nullptr ? static_cast<int> (meterType->load()) : 0);
}

void MeterScales::setRmsOffset (int index)
{
    // Index 1 keeps reference 2 like index 0 but adds the "+3dB (AES-17)" caption; an index
    // outside 0-4 is still stored, keeps the old reference and gets no caption.
    rmsCompensation = index;
    switch (index)
    {
        case 0:
        case 1: scaleReference = 2; break;
        case 2: scaleReference = 10; break;
        case 3: scaleReference = 12; break;
        case 4: scaleReference = 18; break;
        default: break;
    }
    repaint();
}

void MeterScales::paint (juce::Graphics& g)
{
    // Both colours are fetched on every paint, so a look-and-feel colour change needs only a
    // repaint.
    mainColour = getLookAndFeel().findColour (juce::Label::textColourId);
    accentColour = getLookAndFeel().findColour (juce::Label::textWhenEditingColourId);

    // The accent layer is drawn first, so the main layer lands on top where they overlap; a type
    // outside 0-2 draws nothing.
    switch (meterType)
    {
        case 0:
            if (! hideAccentLayer)
                paintVuScaleA (g);
            if (! hideMainLayer)
                paintVuScaleB (g);
            break;
        case 1:
            if (! hideAccentLayer)
                paintPpmScaleA (g);
            if (! hideMainLayer)
                paintPpmScaleB (g);
            break;
        case 2:
            if (! hideAccentLayer)
                paintRmsScaleA (g);
            if (! hideMainLayer)
                paintRmsScaleB (g);
            break;
        default: break;
    }
}

//==============================================================================
namespace
{
juce::Point<float> at (float x, float y, float s) noexcept
{
    return { x * s, y * s };
}

template <size_t n>
void strokeTicks (juce::Graphics& g, const Tick (&ticks)[n], float s, float width,
                  juce::PathStrokeType::EndCapStyle cap)
{
    // All ticks share one path, stroked once with the width converted to pixels.
    juce::Path path;
    for (const auto& t : ticks)
    {
        path.startNewSubPath (at (t.x1, t.y1, s));
        path.lineTo (at (t.x2, t.y2, s));
    }
    g.strokePath (path, juce::PathStrokeType (width * s, juce::PathStrokeType::mitered, cap));
}

void strokeQuadratic (juce::Graphics& g, Dot from, Dot control, Dot to, float s, float width)
{
    juce::Path path;
    path.startNewSubPath (at (from.x, from.y, s));
    path.quadraticTo (at (control.x, control.y, s), at (to.x, to.y, s));
    g.strokePath (path, juce::PathStrokeType (width * s, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
}
} // namespace

void MeterScales::drawText (juce::Graphics& g, const juce::String& text, float x, float y, float w, float h,
                            float fontHeight)
{
    // The shared font's height is reset for each text, so every caller passes its own height.
    scaleFont.setHeight (fontHeight * scale);
    g.setFont (scaleFont);
    // Box edges are truncated to whole pixels after scaling: x 21 at scale 0.661 becomes 13.
    juce::Rectangle<int> box ((int) (x * scale), (int) (y * scale), (int) (w * scale), (int) (h * scale));
    // The lowest RMS number's box starts left of the canvas; the layer would cut its sign off.
    if (box.getX() < 0)
        box.setX (0);
    // The last argument lets JUCE shorten text that does not fit its box with an ellipsis.
    g.drawText (text, box, juce::Justification::centred, true);
}

void MeterScales::paintVuScaleA (juce::Graphics& g)
{
    g.setColour (accentColour);
    strokeQuadratic (g, { 525, 121 }, { 620, 149 }, { 695, 232 }, scale, vuRedBandStroke);
    strokeTicks (g, vuAccentTicks, scale, vuStroke * tickStrokeFactor, juce::PathStrokeType::square);
    drawText (g, juce::translate ("VU"), 602, 24, 42, 36, vuUnitHeight);
    for (const auto& t : vuAccentNumbers)
        drawText (g, juce::translate (t.text), t.x, t.y, vuNumberW, vuNumberH, vuNumberHeight);
}

void MeterScales::paintVuScaleB (juce::Graphics& g)
{
    g.setColour (mainColour);
    strokeQuadratic (g, { 109, 246 }, { 271, 68 }, { 512, 126 }, scale, vuStroke * tickStrokeFactor);
    strokeTicks (g, vuMainTicks, scale, vuStroke * tickStrokeFactor, juce::PathStrokeType::square);

    juce::Path dots;
    // All dots are filled as one path.
    for (const auto& d : vuPercentDots)
        dots.addEllipse (d.x * scale, d.y * scale, vuDotDiameter * scale, vuDotDiameter * scale);
    g.fillPath (dots);

    drawText (g, juce::translate ("VU"), 159, 24, 52, 36, vuUnitHeight);
    for (const auto& t : vuMainNumbers)
        drawText (g, juce::translate (t.text), t.x, t.y, vuNumberW, vuNumberH, vuNumberHeight);
    for (const auto& t : vuPercentFigures)
        drawText (g, juce::translate (t.text), t.x, t.y, vuPercentW, vuPercentH, vuPercentHeight);
}

void MeterScales::paintPpmScaleA (juce::Graphics& g)
{
    g.setColour (accentColour);
    strokeQuadratic (g, { 608, 160 }, { 654, 189 }, { 688, 230 }, scale, ppmRedBandStroke);
    strokeTicks (g, ppmAccentTicks, scale, ppmTickStroke * tickStrokeFactor, juce::PathStrokeType::square);
    for (const auto& t : ppmUnits)
        drawText (g, juce::translate (t.text), t.x, t.y, ppmUnitW, ppmBoxH, ppmLargeHeight);
    for (const auto& t : ppmAccentPercent)
        drawText (g, juce::translate (t.text), t.x, t.y, ppmPercentW, ppmBoxH, ppmSmallHeight);
}

void MeterScales::paintPpmScaleB (juce::Graphics& g)
{
    g.setColour (mainColour);
    juce::Path arc;
    arc.startNewSubPath (at (106, 240, scale));
    arc.cubicTo (at (252, 64, scale), at (540, 64, scale), at (684, 238, scale));
    g.strokePath (arc, juce::PathStrokeType (ppmArcStroke * tickStrokeFactor * scale, juce::PathStrokeType::mitered,
                                             juce::PathStrokeType::square));
    strokeTicks (g, ppmMainTicks, scale, ppmTickStroke * tickStrokeFactor, juce::PathStrokeType::square);
    for (const auto& t : ppmMainNumbers)
        drawText (g, juce::translate (t.text), t.x, t.y, ppmNumberW, ppmBoxH, ppmLargeHeight);
    for (const auto& t : ppmMainSmall)
        drawText (g, juce::translate (t.text), t.x, t.y, ppmNumberW, ppmBoxH, ppmSmallHeight);
}

void MeterScales::paintRmsScaleA (juce::Graphics& g)
{
    paintRmsLayer (g, true);
}

void MeterScales::paintRmsScaleB (juce::Graphics& g)
{
    paintRmsLayer (g, false);
}

void MeterScales::paintRmsLayer (juce::Graphics& g, bool accent)
{
    const auto red = (float) redThreshold;
    const auto ref = (float) scaleReference;
    // With redThreshold 0, scaleReference 12 and comfortZone 12, redStart is zoneAngle(-12), about
    // 0.121. comfortStart is zoneAngle(-24): about -0.595, squeezed to about -0.548. Only
    // comfortStart is clamped to sweepStart.
    const auto redStart = meterface::zoneAngle (red - ref);
    const auto comfortStart =
        juce::jmax (meterface::sweepStart, meterface::zoneAngle (red - ref - (float) comfortZone));

    g.setColour (accent ? accentColour : mainColour);

    // Zone bands.
    const auto ellipse = meterface::ellipse (scale);
    juce::Path bands;
    // The accent layer fills the red band from redStart to the end of the sweep; the main layer
    // fills the thin base line up to the comfort zone and the comfort band up to redStart.
    if (accent)
    {
        meterface::addBand (bands, ellipse, redStart, meterface::sweepEnd, rmsRedBand);
    }
    else
    {
        meterface::addBand (bands, ellipse, meterface::sweepStart, comfortStart, rmsBaseLine);
        meterface::addBand (bands, ellipse, comfortStart, redStart, rmsComfortBand);
    }
    g.fillPath (bands);

    const auto tickAt = [this] (float t)
    {
        const auto u = t * rmsTickSweep + rmsTickStart;
        const auto c = std::cos (u), s = std::sin (u);
        return std::pair { at (rmsCentreX + rmsInnerRadius * c, rmsInnerCentreY + rmsInnerRadius * s, scale),
                           at (rmsCentreX + rmsOuterRadius * c, rmsOuterCentreY + rmsOuterRadius * s, scale) };
    };

    // Major ticks: the accent begins at the first major at or above the red zone.
    const auto majorSplit = meterface::compressLowEnd ((red - ref + 33.0f) * 0.25f - 0.8f, 2.0f, 1.0f);
    // With red 0 and reference 12 the split is (-12 + 33) × 0.25 - 0.8 = 4.45, so majors 0-4
    // belong to the main layer and majors 5-8, at t 0.625 and up, to the accent layer.
    juce::Path majors;
    for (int k = 0; k <= 8; ++k)
    {
        // Every tick passes this test in exactly one of the two layers, so each is drawn once.
        if (((float) k >= majorSplit) != accent)
            continue;
        const auto [inner, outer] = tickAt ((float) k * 0.125f);
        majors.startNewSubPath (inner);
        majors.lineTo (outer);
    }
    g.strokePath (majors, juce::PathStrokeType (rmsMajorStroke * tickStrokeFactor * scale,
                                                juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));

    // Minor ticks between the majors.
    const auto minorSplit = meterface::compressLowEnd (red - ref + 29.0f, 7.0f, 3.0f);
    // With red 0 and reference 12 the minor split is 17, so minors from t = 18/32 on are accent.
    juce::Path minors;
    for (int l = 0; l < 32; ++l)
    {
        // Every fourth 1/32 step is a 1/8 step where a major tick already stands, so it is
        // skipped.
        if ((l + 1) % 4 == 0 || ((float) l >= minorSplit) != accent)
            continue;
        const auto [inner, outer] = tickAt ((float) (l + 1) * 0.03125f);
        minors.startNewSubPath (inner);
        minors.lineTo (outer);
    }
    g.strokePath (minors, juce::PathStrokeType (rmsMinorStroke * tickStrokeFactor * scale,
                                                juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));

    for (const auto& n : rmsNumbers)
    {
        // The numbers for offsets -12 and -8 appear only with the K-14 caption.
        if (n.k14Only && rmsCompensation != k14Compensation)
            continue;
        const auto value = scaleReference + n.offsetFromReference;
        // Same split as the ticks but by printed value: with reference 12 and red 0, "0" and above
        // are accent.
        if ((value >= redThreshold) != accent)
            continue;
        drawText (g, signedNumber (value), n.x, n.y, rmsNumberW, rmsNumberH, rmsNumberHeight);
    }

    // The "RMS" caption and the compensation caption belong to the main layer only.
    if (accent)
        return;

    drawText (g, juce::translate ("RMS"), 339, 260, 122, 50, 62);
    // The range check keeps the index inside compensationTexts.
    if (rmsCompensation >= 1 && rmsCompensation <= 4)
        drawText (g, compensationTexts[rmsCompensation], 271, 318, 260, 30, 40);
}
