#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One meter needle: an optional needle image under a filled outline, turned about a pivot by an
// angle that follows a position from 0 (left end) to 1 (right end). The pivot lies half the
// component's width below its top and drifts sideways a little with the angle; the needle is as
// long as the component is high. It knows nothing of meter types: the position is the deflection.
class VUneedleComponent : public juce::Component
{
public:
    VUneedleComponent();

    // NaN and negative values become 0, values above 1 become 1; repaints only on a change, and
    // then only what the old and the new needle cover.
    void setNeedlePosition (float newPosition);

    // Outline style 0-7 (others draw no outline), width factor relative to the standard width,
    // image kind 0 none, 1 and 2 the shadow images, 3 the glow image, others keep the image.
    // Rebuilds the outline; does not repaint.
    void setNeedleStyle (int style, int newDrawMode, int imageKind, bool flag, float newWidthFactor, float scale);

    // The outline for the current style and size: call after every change of bounds.
    void buildNeedlePath();

    void paint (juce::Graphics&) override;

    float position = 0.0f;
    juce::Colour needleColour { 0xff000000 }; // the owner writes it and repaints
    juce::Image needleImage;
    juce::Path needlePath;
    int needleStyle = 0;
    int drawMode = 0;       // stored only
    bool styleFlag = false; // stored only
    float widthFactor = 0.02f;
    float drawScale = 1.0f; // stored only

private:
    // From the needle's own frame to the component at a position within the end stops.
    juce::AffineTransform needleTransform (float drawnPosition) const;
    // The pixels the outline and the image cover at that position.
    juce::Rectangle<int> drawnBounds (float drawnPosition) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUneedleComponent)
};

std::unique_ptr<VUneedleComponent> makeVUneedleComponent();
