/*
 * Draws a toggle button as a filled triangle that points `direction` turns clockwise from right,
 * or the opposite way while on if flipWhenOn is set. Each paint builds the triangle in the full
 * bounds, rotates it about the centre, squashes it, and fills it in the label text colour.
 */
#include "gui/kit/widgets/ArrowButton_Orvandell.h"

ArrowButton_Orvandell::ArrowButton_Orvandell (float newDirection, const juce::String& buttonName)
    : juce::Button (buttonName),
      direction (newDirection)
{
    setBufferedToImage (true);
    setClickingTogglesState (true);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void ArrowButton_Orvandell::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    juce::Path arrow;
    // The base triangle points right: two corners on the left edge, tip at the middle of the right
    // edge.
    arrow.addTriangle (0.0f, 0.0f, 0.0f, h, w, h / 2.0f);

    auto turns = direction;
    if (getToggleState() && flipWhenOn)
        turns += turns <= 0.5f ? 0.5f : -0.5f;

    const auto cx = w / 2.0f, cy = h / 2.0f;
    // The scale comes after the rotation, so the arrow fills 75% of the width and 50% of the
    // height whichever way it points. For example, a right-pointing arrow spans x from 0.125w to
    // 0.875w.
    arrow.applyTransform (juce::AffineTransform::rotation (turns * juce::MathConstants<float>::twoPi, cx, cy)
                              .scaled (0.75f, 0.5f, cx, cy));

    g.setColour (findColour (juce::Label::textColourId));
    g.fillPath (arrow);
}
