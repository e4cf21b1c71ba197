#pragma once

#include "gui/kit/meter/LookAndFeelVU.h"
#include "gui/kit/meter/VUBackground.h"
#include "gui/kit/meter/VUmeterComponentScaleOnly.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Processor;
class Label_Orvandell;
class GlassButton;

// One analogue meter face without its needles: the face, the printed scale of the current meter
// type in two shadowed layers, the maker's name in script lettering and, on the first meter, the
// wrench button. Its look-and-feel carries the skin's meter colours to every child. A 100 ms timer
// follows the RMS scale settings and the visibility switches; the meter type reaches the scale
// through the scale holder's own timer. The needles and peak rings are the editor's, laid over it.
class VuComponent : public juce::Component, public juce::Timer
{
public:
    VuComponent (Processor& processor, int meterIndex);
    ~VuComponent() override;

    void resized() override;
    void timerCallback() override;

    // Writes the skin's meter colours (skin 0-7) into the unit's look-and-feel and restyles.
    void setSkin (int skin);

    LookAndFeelVU& getLookAndFeelVU() noexcept { return lookAndFeelVU; }
    VUBackground& getBackground() noexcept { return *background; }
    Label_Orvandell& getNameLabel() noexcept { return *nameLabel; }
    GlassButton* getSettingsButton() noexcept { return settingsButton.get(); } // meter 0 only
    VUmeterComponentScaleOnly& getScaleHolder() noexcept { return *scaleHolder; }
    float getSizeFactor() const noexcept { return sizeFactor; }

private:
    bool metersOnlyWithHideAll() const;

    Processor& processor;
    const int meterIndex;
    LookAndFeelVU lookAndFeelVU;
    juce::LookAndFeel_V3 labelLookAndFeel;
    std::unique_ptr<VUBackground> background;
    std::unique_ptr<Label_Orvandell> nameLabel;
    std::unique_ptr<GlassButton> settingsButton;
    std::unique_ptr<VUmeterComponentScaleOnly> scaleHolder;
    float sizeFactor = 1.0f;
    int cachedRedThreshold = 0;
    int cachedComfortZone = 12;
    int cachedRmsOffset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuComponent)
};
