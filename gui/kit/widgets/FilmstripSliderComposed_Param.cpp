/*
 * Binds a filmstrip knob to a trim parameter through a host float source. The constructor copies
 * the parameter's range and shows its value before polling starts. Slider value changes are pushed
 * back. Mouse drags are wrapped in one begin/end change gesture, while wheel steps, resets and
 * other changes are pushed without one.
 */
#include "gui/kit/widgets/FilmstripSliderComposed_Param.h"

FilmstripSliderComposed_Param::FilmstripSliderComposed_Param (TrimParameter* parameter, const float* resetValue)
    : FilmstripSliderComposed (parameter->getName (256)),
      WidgetBinding<HostFloatSource> (HostFloatSource { parameter }),
      param (parameter),
      defaultValue (resetValue)
{
    const auto& range = param->getNormalisableRange();
    // The last argument turns off the symmetric skew, so the skew applies across the whole range
    // as in the parameter.
    setNormalisableRange (
        { (double) range.start, (double) range.end, (double) range.interval, (double) range.skew, false });
    // Pull runs before polling starts, so the knob shows the parameter's value from the first
    // paint.
    pull();
    startPolling();
}

void FilmstripSliderComposed_Param::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isAltDown() || e.getNumberOfClicks() >= 2)
    {
        // The base mouseDown is skipped, so no drag and no gesture begins. The reset reaches
        // valueChanged asynchronously and is pushed like any other change.
        setValue (*defaultValue, juce::sendNotificationAsync);
        return;
    }
    // This is set before the base mouseDown, which may report the drag start that opens the
    // gesture.
    mouseDragging = true;
    FilmstripSliderComposed::mouseDown (e);
}

void FilmstripSliderComposed_Param::mouseUp (const juce::MouseEvent& e)
{
    FilmstripSliderComposed::mouseUp (e);
    // This is cleared only after the base mouseUp, so its stoppedDragging still closes an open
    // gesture.
    mouseDragging = false;
}

void FilmstripSliderComposed_Param::startedDragging()
{
    // Wheel moves also report drags, but with mouseDragging false they open no gesture.
    // gestureOpen keeps a second begin from being sent.
    if (mouseDragging && ! gestureOpen)
    {
        gestureOpen = true;
        param->beginChangeGesture();
    }
}

void FilmstripSliderComposed_Param::stoppedDragging()
{
    if (gestureOpen)
    {
        gestureOpen = false;
        param->endChangeGesture();
    }
}

void FilmstripSliderComposed_Param::valueChanged()
{
    // Pulled values are shown with dontSendNotification, so they do not come back through here as
    // pushes.
    push ((float) getValue());
}
