#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the editor puts its meters, needles and printed ticks, worked out independently of the
// program's own layout code: the editor's sizes and child bounds, the meter unit's scale holder,
// the face's tick coordinates and the needle's pivot rule, each as its table gives them.
namespace shot
{
// The view a screenshot shows, read from the same NAME=VALUE words that seed its state; what
// they leave out keeps the built-in default.
struct View
{
    int guiSize = 3;
    bool dual = true;
    bool metersOnly = false;
    bool hideAll = false;
    bool label = true;
    int meterType = 0;
    int rmsCompensation = 1;

    // Unknown words are left to the caller (they may be settings that do not change the layout).
    static View fromWords (const juce::StringArray& words);
    juce::String describe() const;
};

// A printed tick: its two ends in units of the face's reference canvas.
struct Tick
{
    juce::String name;
    juce::Point<float> inner, outer;
    float strokeUnits = 3.2f;

    juce::Point<float> midpoint() const { return (inner + outer) * 0.5f; }
};

// The editor's geometry for one view, in pixels of its content area.
class Layout
{
public:
    explicit Layout (const View& v);

    float scale() const noexcept { return editorScale; }
    // The editor's rounding of reference units: the single-precision product, half to even.
    int scaled (float v) const noexcept;

    juce::Point<int> editorSize() const;
    int meterCount() const noexcept { return view.dual ? 2 : 1; }
    juce::Rectangle<int> meterUnit (int meter) const;
    juce::Rectangle<int> needleArea (int meter) const;

    // A point of the face's reference canvas in content pixels (continuous coordinates: pixel
    // (i, j) covers [i, i + 1) x [j, j + 1)).
    juce::Point<float> facePoint (int meter, juce::Point<float> units) const;
    // Pixels per face unit.
    float faceScale (int meter) const;

    // The needle's pivot for a needle position, and its length, in content pixels.
    juce::Point<float> pivot (int meter, float position) const;
    float needleLength (int meter) const;

private:
    View view;
    float editorScale;
    int dx = 0, dy = 0;
};

// Needle angle (0 straight up, clockwise positive) for a position, with the needle's end stops.
float needleAngle (float position);
// The needle's resting position for a meter type: VU 0.101, DIN 0.106, RMS 0.
float restPosition (int meterType);

// A labelled tick of the face by its printed number; the RMS numbers depend on the compensation.
// Returns false for a number the scale does not print (or prints without a tick).
bool findTick (int meterType, int rmsCompensation, const juce::String& number, Tick& tick);

// The number printed at the RMS face's major tick k (0-8) with that compensation.
juce::String rmsMajorNumber (int rmsCompensation, int k);
} // namespace shot
