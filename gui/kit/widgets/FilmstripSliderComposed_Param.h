#pragma once

#include "gui/kit/widgets/FilmstripSliderComposed.h"
#include "gui/kit/widgets/WidgetBinding.h"

// A filmstrip knob bound to a host parameter in its own units (the trims, in dB). Alt-click or a
// double click resets it to *defaultValue; a drag is one change gesture; wheel steps, resets and
// typed values carry none.
class FilmstripSliderComposed_Param : public FilmstripSliderComposed, public WidgetBinding<HostFloatSource>
{
public:
    FilmstripSliderComposed_Param (TrimParameter* param, const float* defaultValue);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    TrimParameter* const param;
    const float* const defaultValue;

protected:
    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;

private:
    // JUCE also reports wheel steps as drags; only a mouse drag is a change gesture.
    bool mouseDragging = false, gestureOpen = false;

    float shownValue() override { return (float) getValue(); }
    void showValue (const float& v) override { setValue (v, juce::dontSendNotification); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmstripSliderComposed_Param)
};
