/*
 * Computes where the editor's meters, needles and labelled ticks should appear in pixels for a
 * view described by NAME=VALUE words. View::fromWords turns the words into a View. Layout takes
 * that View, picks a scale factor from guiSize and, in meters-only mode, an offset (dx, dy) that
 * every meter-unit and needle rectangle subtracts. facePoint and faceScale map the face's
 * reference-canvas units into content pixels through the rounded meter-unit rectangle. findTick
 * supplies those units for labelled ticks, from fixed tables for two meter types and from circles
 * for the third.
 */
#include "ShotGeometry.h"

#include <cmath>

namespace shot
{
namespace
{
// A flag counts as on only above 0.5: "1" is on, while "0", "0.5" and text that does not parse as
// a number (read as 0) are off.
bool isOn (const juce::String& value)
{
    return value.getFloatValue() > 0.5f;
}

// Rounds to the nearest integer, half to even (the default floating-point rounding mode).
int roundEven (float v)
{
    return static_cast<int> (std::nearbyint (v));
}
} // namespace

View View::fromWords (const juce::StringArray& words)
{
    // Starts from the defaults declared in View, so only the named settings change; later words
    // override earlier ones, e.g. "label" followed by "ShowInstanceLabel=0" leaves the label off.
    View v;
    for (auto& word : words)
    {
        // A word without '=' yields the whole word as name and an empty value, which is how the
        // bare word "label" switches the label on; unknown names are ignored.
        const auto name = word.upToFirstOccurrenceOf ("=", false, false);
        const auto value = word.fromFirstOccurrenceOf ("=", false, false);
        // size is clamped to 0-5 because describe and Layout index six-entry tables with it.
        if (name == "size")
            v.guiSize = juce::jlimit (0, 5, value.getIntValue());
        else if (name == "type")
            v.meterType = value.getIntValue();
        else if (name == "label")
            v.label = true;
        else if (name == "ShowDualMeters")
            v.dual = isOn (value);
        else if (name == "ShowMetersOnly")
            v.metersOnly = isOn (value);
        else if (name == "HideAll")
            v.hideAll = isOn (value);
        else if (name == "ShowInstanceLabel")
            v.label = isOn (value);
        else if (name == "RmsOffset")
            v.rmsCompensation = value.getIntValue();
    }
    return v;
}

juce::String View::describe() const
{
    static const char* const sizes[] = { "50%", "75%", "100%", "125%", "150%", "200%" };
    // Example: dual, meters-only, label on, guiSize 3 gives "meters-only dual with label at 125%".
    juce::String s = metersOnly ? "meters-only " : "";
    s << (dual ? "dual" : "single") << (hideAll ? " HideAll" : "") << (label ? " with label" : "") << " at "
      << sizes[guiSize];
    return s;
}

Layout::Layout (const View& v)
    : view (v)
{
    // One factor per guiSize, e.g. guiSize 3 scales every reference unit by 0.54; the index is
    // clamped again so a View filled in by hand still indexes the table.
    static const float guiScaleFactors[] = { 0.31f, 0.38f, 0.44f, 0.54f, 0.64f, 0.70f };
    editorScale = guiScaleFactors[juce::jlimit (0, 5, view.guiSize)];
    // Only the meters-only view shifts the meters up and left; dx and dy stay 0 otherwise. At
    // 0.54, dx = scaled(32) = 17 and dy = scaled(53) = 29, or scaled(106) = 57 with HideAll.
    if (view.metersOnly)
    {
        dx = scaled (32);
        dy = scaled (view.hideAll ? 106.0f : 53.0f);
    }
}

int Layout::scaled (float v) const noexcept
{
    // The product is taken in float before rounding, e.g. 682 at 0.54 gives 368.28 and so 368.
    return roundEven (v * editorScale);
}

juce::Point<int> Layout::editorSize() const
{
    // Example: single, not meters-only, label on, guiSize 3 gives w = scaled(682) = 368 and h =
    // scaled(654) + scaled(40) = 353 + 22 = 375.
    int w, h;
    if (view.metersOnly)
    {
        w = scaled (view.dual ? 1248.0f : 619.0f);
        h = scaled (view.hideAll ? 325.0f : 408.0f);
    }
    else
    {
        w = scaled (view.dual ? 1312.0f : 682.0f);
        h = scaled (654);
    }
    if (view.label)
        h += scaled (40);
    return { w, h };
}

juce::Rectangle<int> Layout::meterUnit (int meter) const
{
    // Any meter other than 0 is placed as the second unit; each coordinate is rounded on its own
    // before the meters-only offset is subtracted.
    return { scaled (meter == 0 ? 50.0f : 674.0f) - dx, scaled (118) - dy, scaled (594), scaled (296) };
}

juce::Rectangle<int> Layout::needleArea (int meter) const
{
    // The second meter's offset is rounded separately and added, so x is scaled(113) + scaled(624)
    // rather than scaled(737); at some scales the two differ by a pixel.
    const auto x = scaled (113) - dx + (meter == 0 ? 0 : scaled (624));
    return { x, scaled (192) - dy, scaled (460), scaled (229) };
}

float Layout::faceScale (int meter) const
{
    // Uses the rounded unit width rather than editorScale, so the face follows the unit's actual
    // pixel width: at guiSize 3 the width is scaled(594) = 321, giving 321 / 594 × 0.661 ≈ 0.357.
    const auto f = static_cast<float> (meterUnit (meter).getWidth()) / 594.0f;
    return f * 0.661f;
}

juce::Point<float> Layout::facePoint (int meter, juce::Point<float> units) const
{
    // The unit places its scale holder at (29, 26) of its own 594-wide canvas; the face's
    // layers lie at the holder's origin and draw at 0.661 pixels per unit of that canvas.
    const auto unit = meterUnit (meter);
    const auto f = static_cast<float> (unit.getWidth()) / 594.0f;
    // The holder offset is rounded to whole pixels like the unit itself; at guiSize 3, f ≈ 0.5404,
    // so the holder sits 16 pixels right of and 14 below the unit's corner.
    const auto holderX = static_cast<float> (unit.getX() + roundEven (29.0f * f));
    const auto holderY = static_cast<float> (unit.getY() + roundEven (26.0f * f));
    return { holderX + units.x * faceScale (meter), holderY + units.y * faceScale (meter) };
}

juce::Point<float> Layout::pivot (int meter, float position) const
{
    const auto area = needleArea (meter).toFloat();
    // Clamped to the needle's end stops, the same range needleAngle uses.
    const auto c = juce::jlimit (0.056f, 0.958f, position);
    const auto w = area.getWidth();
    // The pivot stays half the area width below the area's top and slides sideways with the
    // position: 0.5 puts it at the centre, 0.958 moves it right by 0.0458 of the width, and 0.056
    // moves it left by 0.0444.
    return { area.getX() + ((c - 0.5f) * 0.2f + 1.0f) * w / 2.0f, area.getY() + w / 2.0f };
}

float Layout::needleLength (int meter) const
{
    return static_cast<float> (needleArea (meter).getHeight());
}

float needleAngle (float position)
{
    // Linear in the clamped position, with 0.5 mapping to 0; the end stops lie at about -1.097 and
    // 1.131.
    return juce::jlimit (0.056f, 0.958f, position) * 2.47f - 1.235f;
}

float restPosition (int meterType)
{
    return meterType == 0 ? 0.101f : (meterType == 1 ? 0.106f : 0.0f);
}

juce::String rmsMajorNumber (int rmsCompensation, int k)
{
    static const int offsets[] = { -42, -30, -22, -18, -14, -10, -6, -2, 2 };
    // Compensation 2, 3 and 4 raise the reference to 10, 12 and 18; any other value, including the
    // default 1, uses 2.
    const auto ref = rmsCompensation == 2 ? 10 : rmsCompensation == 3 ? 12 : rmsCompensation == 4 ? 18 : 2;
    const auto value = ref + offsets[juce::jlimit (0, 8, k)];
    // Positive values get an explicit '+' so they compare equal to the names findTick is asked
    // for; 0 prints as "0". Example: compensation 1 with k 8 gives 2 + 2 = "+4", and k 0 gives
    // "-40".
    return value > 0 ? "+" + juce::String (value) : juce::String (value);
}

bool findTick (int meterType, int rmsCompensation, const juce::String& number, Tick& tick)
{
    struct Row
    {
        const char* name;
        float x1, y1, x2, y2, stroke;
    };
    // Labelled ticks of the VU and PPM faces: (inner end, outer end).
    static const Row vu[] = {
        { "-20", 119, 236, 93, 216, 3.2f }, { "-10", 175, 186, 157, 164, 3.2f }, { "-7", 227, 151, 214, 128, 3.2f },
        { "-5", 284, 128, 275, 102, 3.2f }, { "-3", 359, 113, 356, 85, 3.2f },   { "-2", 405, 110, 405, 82, 3.2f },
        { "-1", 456, 114, 461, 85, 3.2f },  { "0", 513, 126, 523, 98, 3.2f },    { "+1", 578, 139, 589, 120, 3.2f },
        { "+2", 640, 181, 657, 163, 3.2f }, { "+3", 694, 244, 723, 224, 3.2f },
    };
    static const Row ppm[] = {
        { "-50", 114, 230, 84, 206, 3.6f }, { "-30", 166, 182, 142, 152, 3.6f }, { "-20", 268, 140, 248, 96, 3.6f },
        { "-10", 414, 106, 415, 72, 3.6f }, { "-9", 432, 118, 434, 98, 3.6f },   { "-5", 510, 124, 522, 86, 3.6f },
        { "0", 588, 176, 614, 138, 3.6f },  { "+5", 672, 224, 701, 198, 3.6f },
    };

    // Returns on the first row whose name equals the number exactly, so "+1" matches but "1" does
    // not; tick is written only on a match.
    auto fromRows = [&] (const Row* rows, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            if (number == rows[i].name)
            {
                tick = { number, { rows[i].x1, rows[i].y1 }, { rows[i].x2, rows[i].y2 }, rows[i].stroke };
                return true;
            }
        return false;
    };

    if (meterType == 0)
        return fromRows (vu, std::size (vu));
    if (meterType == 1)
        return fromRows (ppm, std::size (ppm));
    if (meterType != 2)
        return false;

    // RMS: nine major ticks at t = k / 8 carry the numbers ref - 42, -30, -22, -18, -14, -10,
    // -6, -2, +2; the outer end lies on a circle of 468 around (400, 540), the inner one on a
    // circle of 424.35 around (400, 531).
    for (int k = 0; k < 9; ++k)
    {
        // Compares formatted strings, so a number the current reference never produces is not
        // found.
        if (rmsMajorNumber (rmsCompensation, k) != number)
            continue;
        // The nine ticks span 1.7584074 radians in eighths, from -2.45 at k 0 to about -0.692 at k
        // 8.
        const auto u = static_cast<double> (k) * 0.125 * 1.7584074 - 2.45;
        const auto c = static_cast<float> (std::cos (u)), s = static_cast<float> (std::sin (u));
        tick = { number,
                 { 400.0f + 424.35f * c, 531.0f + 424.35f * s },
                 { 400.0f + 468.0f * c, 540.0f + 468.0f * s },
                 7.0f };
        return true;
    }
    return false;
}
} // namespace shot
