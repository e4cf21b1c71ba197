/*
 * Builds and runs the meter-settings page, which edits the processor's meter type and ballistics
 * settings. Each child control comes from a row of a fixed table giving its kind, caption, setting
 * index, slider range and bounds. The constructor builds the children in a separate creation order
 * and adds them in child order. User edits reach the processor's setting parameters through the
 * button, slider and combo-box listeners. A timer pulls outside changes back into the controls,
 * and visibility follows the meter type, the VU mode and the "inf" switches. The meter type read
 * at construction is written back to the processor when the page is destroyed.
 */
#include "gui/editor/MeterSettingsComponent.h"

#include "engine/NumberText.h"
#include "engine/Processor.h"
#include "gui/kit/widgets/ComboBox_Orvandell.h"
#include "gui/kit/widgets/ToggleButton_Orvandell.h"

#include <cmath>

namespace
{
using Page = MeterSettingsComponent;

// Picks the control the constructor builds for a row: styledToggle gets the kit toggle, while
// plainToggle gets a stock juce::ToggleButton.
enum class Kind
{
    textButton,
    label,
    comboBox,
    slider,
    styledToggle,
    plainToggle
};

// One row per child, indexed by the page's child enum. The range fields are read only for sliders,
// and the bounds are fixed pixels used by resized().
struct ChildRow
{
    Kind kind;
    const char* text;
    int setting; // index in the settings table, or -1
    // A NaN minimum or maximum means the slider takes that bound from its parameter. The step goes
    // straight to setRange and also sets the number of decimals shown.
    double minimum, maximum, step;
    int x, y, w, h;
};

// Marks rows that edit no setting. It is also what settingOf returns for an unmatched component,
// and what pullSwitch takes as "no paired slider".
constexpr int none = -1;
// The constructor tests this marker with std::isnan rather than ==, because NaN never compares
// equal, not even to itself.
constexpr double fromSetting = std::numeric_limits<double>::quiet_NaN(); // the setting's own range

// In child order; the bounds do not depend on the page size.
const ChildRow childRows[Page::numChildren] {
    { Kind::textButton, "VU", none, 0, 0, 0, 17, 48, 44, 24 },
    { Kind::textButton, "DIN", none, 0, 0, 0, 62, 48, 44, 24 },
    { Kind::textButton, "RMS", none, 0, 0, 0, 107, 48, 44, 24 },
    { Kind::label, "VU-mode:", none, 0, 0, 0, 22, 81, 95, 24 },
    { Kind::comboBox, "", Setting::VUmode, 0, 2, 1, 110, 82, 80, 24 },
    { Kind::slider, "", Setting::RiseVU, 150, 1500, 1, 29, 136, 64, 24 },
    { Kind::slider, "", Setting::RiseDIN, 0, 300, 1, 29, 136, 64, 24 },
    { Kind::slider, "", Setting::FallVU, 150, 1500, 1, 121, 136, 64, 24 },
    { Kind::slider, "", Setting::FallDIN, 200, 3600, 1, 121, 136, 64, 24 },
    { Kind::label, "INTEGRATION ms", none, 0, 0, 0, 16, 112, 110, 24 },
    { Kind::label, "RISE ms", none, 0, 0, 0, 16, 112, 90, 24 },
    { Kind::label, "FALLBACK ms", none, 0, 0, 0, 107, 112, 90, 24 },
    { Kind::label, "(-24dB)", none, 0, 0, 0, 193, 115, 60, 20 },
    { Kind::label, "OVERSHOOT %", none, 0, 0, 0, 198, 112, 90, 24 },
    { Kind::slider, "", Setting::Overshoot, 1, 10, 0.1, 210, 136, 64, 24 },
    { Kind::label, "RMS WINDOW", none, 0, 0, 0, 16, 112, 90, 24 },
    { Kind::slider, "", Setting::RmsWindow, 150, 3000, 1, 29, 136, 64, 24 },
    { Kind::label, "RED THRESH.", none, 0, 0, 0, 107, 112, 90, 24 },
    { Kind::slider, "", Setting::RmsRedThreshold, fromSetting, fromSetting, 1, 121, 136, 64, 24 },
    { Kind::label, "COMFORT (dB)", none, 0, 0, 0, 198, 112, 90, 24 },
    { Kind::slider, "", Setting::RmsComfortZone, fromSetting, fromSetting, 1, 210, 136, 64, 24 },
    { Kind::styledToggle, "analog behavior", Setting::RMSanalog, 0, 0, 0, 24, 82, 124, 24 },
    { Kind::slider, "", Setting::LEDpeakLevel, -24, 0, 0.1, 29, 248, 64, 24 },
    { Kind::slider, "", Setting::LEDclipLevel, -12, 0, 0.01, 121, 248, 64, 24 },
    { Kind::slider, "", Setting::LEDclipHoldTime, 0.1, 10, 0.1, 210, 249, 64, 24 },
    { Kind::styledToggle, "inf", Setting::LEDclipHoldInf, 0, 0, 0, 222, 280, 48, 24 },
    { Kind::slider, "", Setting::VUholdTime, 0.1, 10, 0.1, 314, 76, 64, 24 },
    { Kind::styledToggle, "inf", Setting::VUholdTimeInf, 0, 0, 0, 381, 76, 48, 24 },
    { Kind::slider, "", Setting::ReadoutHoldTime, 0.1, 10, 0.1, 313, 200, 64, 24 },
    { Kind::plainToggle, "inf", Setting::ReadoutHoldTimeInf, 0, 0, 0, 383, 203, 48, 24 },
    { Kind::textButton, "close", none, 0, 0, 0, 306, 252, 130, 60 },
};

// Creation order: it decides the order of the asynchronous value notifications, and with
// them the order in which the sliders write their values back.
constexpr int creationOrder[Page::numChildren] {
    // A slider's queued notification is posted only when setValue actually changes its value. Any
    // such callbacks then run after the constructor in this list's order, so sliderRiseVU writes
    // before sliderFallVU.
    Page::buttonVU,
    Page::buttonDIN,
    Page::buttonRMS,
    Page::labelIntegration,
    Page::labelRise,
    Page::labelFallback,
    Page::labelMinus24dB,
    Page::sliderRiseVU,
    Page::sliderFallVU,
    Page::sliderRiseDIN,
    Page::sliderFallDIN,
    Page::labelOvershoot,
    Page::sliderOvershoot,
    Page::comboVuMode,
    Page::labelVuMode,
    Page::labelRmsWindow,
    Page::sliderRmsWindow,
    Page::labelRedThreshold,
    Page::sliderRedThreshold,
    Page::labelComfortZone,
    Page::sliderComfortZone,
    Page::toggleRmsAnalog,
    Page::sliderLedPeakLevel,
    Page::sliderLedClipLevel,
    Page::sliderLedClipHoldTime,
    Page::buttonClose,
    Page::sliderVuHoldTime,
    Page::toggleVuHoldTimeInf,
    Page::sliderReadoutHoldTime,
    Page::toggleLedClipHoldInf,
    Page::toggleReadoutHoldTimeInf,
};

// The sliders that follow outside changes, in the order they are pulled. The rise and fall
// sliders are not among them.
constexpr int pulledSliders[] { Page::sliderRmsWindow,       Page::sliderRedThreshold, Page::sliderComfortZone,
                                Page::sliderOvershoot,       Page::sliderLedPeakLevel, Page::sliderLedClipLevel,
                                Page::sliderLedClipHoldTime, Page::sliderVuHoldTime,   Page::sliderReadoutHoldTime };

// Each "inf" switch and the time slider it stands in for.
struct InfPair
{
    // Both are child indices, not setting indices. The setting written comes from the toggle's row
    // in childRows.
    int toggle, slider;
};
// buttonClicked uses this list to write the switch's setting and to hide the paired slider while
// the switch is on.
constexpr InfPair infPairs[] { { Page::toggleReadoutHoldTimeInf, Page::sliderReadoutHoldTime },
                               { Page::toggleVuHoldTimeInf, Page::sliderVuHoldTime },
                               { Page::toggleLedClipHoldInf, Page::sliderLedClipHoldTime } };

// Shared only by the three type buttons, so clicking one turns the other two off.
constexpr int meterTypeRadioGroup = 1234;

// Frames and captions share one grey, and headings are orange. These are all the colours paint()
// uses apart from the black fill.
constexpr juce::uint32 frameColour = 0xffd5d5d5;
constexpr juce::uint32 headingColour = 0xffff9700;
constexpr juce::uint32 captionColour = 0xffd5d5d5;

// Static text drawn in paint() instead of by child labels. `centred` chooses between centred and
// centred-left justification.
struct PageText
{
    const char* text;
    juce::uint32 colour;
    int x, y, w, h;
    bool centred;
};

// Drawn in table order with a 15 pt font. Each text is translated again on every paint.
const PageText pageTexts[] {
    { "METER TYPE", headingColour, 27, 21, 109, 30, false },
    { "LED", headingColour, 27, 182, 109, 30, false },
    { "HOLD NEEDLE", headingColour, 319, 21, 109, 30, false },
    { "TIME s", captionColour, 319, 45, 53, 30, false },
    { "PEAK dBFS", captionColour, 17, 214, 85, 30, true },
    { "CLIP dBFS", captionColour, 116, 214, 75, 30, true },
    { "CLIP HOLD s", captionColour, 200, 214, 85, 30, true },
    { "METER VALUES -", headingColour, 317, 127, 109, 30, false },
    { "DISPLAY HOLD", headingColour, 317, 145, 109, 30, false },
    { "TIME s", captionColour, 319, 170, 53, 30, false },
};

// Rounded boxes around the meter-type and ballistics area, the LED area, the needle-hold area and
// the display-hold area. They are drawn with corner radius 10 and line width 2.
const juce::Rectangle<float> frames[] { { 13, 15, 278, 158 },
                                        { 13, 181, 278, 134 },
                                        { 305, 15, 131, 95 },
                                        { 305, 122, 131, 116 } };

// Both factories return base-class pointers, so the constructor can store kit widgets in the same
// slots as stock ones.
std::unique_ptr<juce::ComboBox> makeStyledComboBox()
{
    return std::make_unique<ComboBox_Orvandell> (juce::String());
}

std::unique_ptr<juce::ToggleButton> makeStyledToggle (const juce::String& text)
{
    return std::make_unique<ToggleButton_Orvandell> (text);
}
} // namespace

// savedMeterType is captured before any child exists. The type buttons then change
// processor->meterType live, and the destructor restores this value.
MeterSettingsComponent::MeterSettingsComponent (Processor* processorToEdit)
    : processor (processorToEdit),
      savedMeterType (processorToEdit->meterType.load())
{
    setLookAndFeel (&lookAndFeel);

    // Creation follows creationOrder, but each child is stored at its own index. The array
    // therefore ends up in child order whatever order the children were built in.
    for (const auto index : creationOrder)
    {
        const auto& row = childRows[index];
        const auto text = TRANS (row.text);
        auto& child = children[static_cast<size_t> (index)];

        switch (row.kind)
        {
            case Kind::textButton:
            {
                auto b = std::make_unique<juce::TextButton> (text);
                // The close button is the only text button outside the radio group.
                if (index == buttonClose)
                {
                    b->setColour (juce::TextButton::buttonColourId, lightGrey);
                    b->setColour (juce::TextButton::buttonOnColourId, orange);
                }
                else
                {
                    b->setRadioGroupId (meterTypeRadioGroup);
                    b->setClickingTogglesState (true);
                    b->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
                    // Child indices 0-2 are the VU, DIN and RMS rows, so the clamped type picks
                    // the button that starts lit; for example, meterType 5 clamps to 2 and lights
                    // RMS. It is set without notification, so no click is handled during
                    // construction.
                    if (index == clampedMeterType())
                        b->setToggleState (true, juce::dontSendNotification);
                }
                b->addListener (this);
                child = std::move (b);
                break;
            }
            case Kind::label:
            {
                auto l = std::make_unique<juce::Label> (juce::String(), text);
                l->setEditable (false, false, false);
                l->setColour (juce::Label::textColourId, lightGrey);
                // The -24 dB note uses 12 pt, the overshoot label keeps the look-and-feel font,
                // and every other label uses 15 pt.
                if (index == labelMinus24dB)
                    l->setFont (juce::Font (12.0f));
                else if (index != labelOvershoot)
                    l->setFont (juce::Font (15.0f));
                l->setJustificationType (index == labelVuMode || index == labelMinus24dB
                                             ? juce::Justification::centredLeft
                                             : juce::Justification::centred);
                child = std::move (l);
                break;
            }
            case Kind::comboBox:
            {
                auto box = makeStyledComboBox();
                // Item ids 1-3 stand for VUmode 0-2. comboBoxChanged writes the selected index,
                // and timerCallback selects id mode + 1.
                box->addItem (TRANS ("QARN 1"), 1);
                box->addItem (TRANS ("QARN 2"), 2);
                box->addItem (TRANS ("ideal"), 3);
                box->setColour (juce::ComboBox::textColourId, juce::Colour (0xff000000));
                box->setColour (juce::ComboBox::backgroundColourId, lightGrey);
                box->addListener (this);
                child = std::move (box);
                break;
            }
            case Kind::slider:
            {
                auto s = std::make_unique<juce::Slider>();
                s->setSliderStyle (juce::Slider::LinearBar);
                // Only slider rows reach this point, and each of them names a setting, so
                // row.setting is a real index here.
                const auto& param = *processor->settingParams[static_cast<size_t> (row.setting)];
                // Only the red-threshold and comfort-zone rows carry NaN, so only those two follow
                // their parameter's own range.
                const auto minimum = std::isnan (row.minimum) ? (double) param.minimum : row.minimum;
                const auto maximum = std::isnan (row.maximum) ? (double) param.maximum : row.maximum;
                s->setRange (minimum, maximum, row.step);
                // Typed text is parsed by NumberText::readTyped. Displayed text uses as many
                // decimals as the step implies; for example, a 0.01 step shows two decimals.
                s->valueFromTextFunction = [] (const juce::String& typed) { return NumberText::readTyped (typed); };
                // The raw pointer lives inside a lambda the slider owns, so it can only be called
                // while that slider exists.
                s->textFromValueFunction = [slider = s.get()] (double v)
                { return NumberText::fixed (v, slider->getNumDecimalPlacesToDisplay()); };

                // The three RMS sliders keep the look-and-feel colours. The readout-hold slider
                // keeps the default thumb colour but gets its own text colour and a left text box
                // below.
                const bool keepsLookAndFeelColours =
                    index == sliderRmsWindow || index == sliderRedThreshold || index == sliderComfortZone;
                if (! keepsLookAndFeelColours && index != sliderReadoutHoldTime)
                    s->setColour (juce::Slider::thumbColourId, darkGrey);
                if (index == sliderOvershoot || index == sliderLedPeakLevel || index == sliderLedClipLevel
                    || index == sliderLedClipHoldTime || index == sliderVuHoldTime)
                    s->setColour (juce::Slider::textBoxTextColourId, lightGrey);
                if (index == sliderReadoutHoldTime)
                {
                    s->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd5d5d5));
                    s->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 80, 20);
                }
                s->addListener (this);
                // The notification is queued, so sliderValueChanged writes this value back only
                // after construction, in creation order.
                s->setValue (param.value.load(), juce::sendNotificationAsync);
                child = std::move (s);
                break;
            }
            // Toggles start off here. The first timer tick brings them in line with their settings
            // and hides a paired slider whose switch is on.
            case Kind::styledToggle:
            case Kind::plainToggle:
            {
                std::unique_ptr<juce::ToggleButton> t;
                if (row.kind == Kind::styledToggle)
                    t = makeStyledToggle (text);
                else
                    t = std::make_unique<juce::ToggleButton> (text);
                t->setColour (juce::ToggleButton::textColourId,
                              row.kind == Kind::styledToggle ? lightGrey : juce::Colour (0xffd5d5d5));
                t->addListener (this);
                child = std::move (t);
                break;
            }
        }
    }

    // Added in child order, each visible; the visibility rules then hide what the type does not use.
    for (auto& child : children)
    {
        // addChildComponent leaves visibility as set, so each child starts shown until
        // updateControlVisibility hides what the current type does not use.
        child->setVisible (true);
        addChildComponent (child.get());
    }

    // Needs every child in place, since it reads the inf toggles and sets visibility by index.
    updateControlVisibility();
    setSize (pageWidth, pageHeight);
    startTimer (pollIntervalMs);
}

MeterSettingsComponent::~MeterSettingsComponent()
{
    // The timer is stopped before any child is destroyed, so timerCallback never reaches a deleted
    // control. The meter-type restore means a type picked on this page does not outlast the page.
    stopTimer();
    processor->meterType = savedMeterType;
    for (auto& child : children)
        child.reset();
    setLookAndFeel (nullptr);
}

//==============================================================================
juce::Slider& MeterSettingsComponent::slider (int index) const
{
    // The cast is unchecked, so callers must pass the index of a slider. button() and vuModeBox()
    // below follow the same rule.
    return *static_cast<juce::Slider*> (getControl (index));
}

juce::Button& MeterSettingsComponent::button (int index) const
{
    return *static_cast<juce::Button*> (getControl (index));
}

juce::ComboBox& MeterSettingsComponent::vuModeBox() const
{
    return *static_cast<juce::ComboBox*> (getControl (comboVuMode));
}

void MeterSettingsComponent::setVisibleAt (int index, bool shouldBeVisible)
{
    getControl (index)->setVisible (shouldBeVisible);
}

// Keeps any stored type inside the button range; for example, 7 clamps to 2, which is RMS.
int MeterSettingsComponent::clampedMeterType() const
{
    return juce::jlimit (0, 2, (int) processor->meterType.load());
}

// A linear search over the children. It returns none for rows without a setting, such as labels,
// and for components that are not on this page.
int MeterSettingsComponent::settingOf (const juce::Component* component) const
{
    for (int i = 0; i < numChildren; ++i)
        if (getControl (i) == component)
            return childRows[i].setting;
    return none;
}

//==============================================================================
void MeterSettingsComponent::updateControlVisibility()
{
    // Rounded so that a value like 1.6 counts as mode 2.
    const auto type = clampedMeterType();
    const auto mode = juce::roundToInt (processor->setting (Setting::VUmode));

    setVisibleAt (labelOvershoot, type == meterTypeVU);
    setVisibleAt (sliderOvershoot, type == meterTypeVU);

    // All four rise and fall sliders are hidden first, and the branches below re-show only the
    // ones the type uses. The VU and DIN pairs share bounds, so this keeps them from overlapping.
    for (const auto index : { sliderRiseVU, sliderRiseDIN, sliderFallVU, sliderFallDIN })
        setVisibleAt (index, false);

    const bool rms = type == meterTypeRMS;
    // Relies on the six RMS children, labelRmsWindow through sliderComfortZone, having consecutive
    // indices.
    for (int index = labelRmsWindow; index <= sliderComfortZone; ++index)
        setVisibleAt (index, rms);
    setVisibleAt (toggleRmsAnalog, rms);

    // VU mode 2, the "ideal" item, swaps the rise and fallback labels for the integration label
    // and hides the fall slider. The rise slider stays visible as the integration time; modes 0
    // and 1 show rise and fallback.
    if (type == meterTypeVU)
    {
        setVisibleAt (labelRise, mode < 2);
        setVisibleAt (labelFallback, mode < 2);
        setVisibleAt (labelMinus24dB, false);
        setVisibleAt (labelIntegration, mode == 2);
        setVisibleAt (sliderRiseVU, true);
        setVisibleAt (sliderFallVU, mode < 2);
    }
    else if (type == meterTypeDIN)
    {
        setVisibleAt (labelRise, true);
        setVisibleAt (labelFallback, true);
        setVisibleAt (labelMinus24dB, true);
        setVisibleAt (labelIntegration, false);
        setVisibleAt (sliderRiseDIN, true);
        setVisibleAt (sliderFallDIN, true);
    }
    else
    {
        // The RMS type uses no ballistics labels, and its rise and fall sliders were already
        // hidden above.
        for (const auto index : { labelRise, labelFallback, labelMinus24dB, labelIntegration })
            setVisibleAt (index, false);
    }

    setVisibleAt (labelVuMode, type == meterTypeVU);
    setVisibleAt (comboVuMode, type == meterTypeVU);

    // Only the VU and LED hold sliders are checked here. The readout-hold slider is shown or
    // hidden only by buttonClicked and pullSwitch.
    setVisibleAt (sliderVuHoldTime, ! button (toggleVuHoldTimeInf).getToggleState());
    setVisibleAt (sliderLedClipHoldTime, ! button (toggleLedClipHoldInf).getToggleState());
}

//==============================================================================
void MeterSettingsComponent::buttonClicked (juce::Button* clicked)
{
    // buttonVU + type maps each type to its button. Visibility is then refreshed after every
    // click, including clicks that are not type changes.
    for (const auto type : { meterTypeVU, meterTypeDIN, meterTypeRMS })
        if (clicked == getControl (static_cast<int> (buttonVU) + static_cast<int> (type)))
            processor->meterType = type;

    updateControlVisibility();

    if (clicked == getControl (toggleRmsAnalog))
    {
        // Writes a normalised 0 or 1, then returns so the inf-pair search below is skipped.
        processor->settingParams[Setting::RMSanalog]->setValue (clicked->getToggleState() ? 1.0f : 0.0f);
        return;
    }

    for (const auto& pair : infPairs)
    {
        if (clicked == getControl (pair.toggle))
        {
            const auto on = clicked->getToggleState();
            processor->settingParams[static_cast<size_t> (childRows[pair.toggle].setting)]->setValue (on ? 1.0f : 0.0f);
            // The paired slider hides at once, without waiting for the next timer tick.
            setVisibleAt (pair.slider, ! on);
            return;
        }
    }

    // Ends the enclosing modal state with result 0. Nothing happens if the page has no parent.
    if (clicked == getControl (buttonClose))
        if (auto* dialog = getParentComponent())
            dialog->exitModalState (0);
}

void MeterSettingsComponent::sliderValueChanged (juce::Slider* moved)
{
    // Any slider bound to a setting writes its plain value, which the parameter maps into its own
    // range.
    const auto setting = settingOf (moved);
    if (setting != none)
        processor->settingParams[static_cast<size_t> (setting)]->setPlainValue ((float) moved->getValue());
}

void MeterSettingsComponent::comboBoxChanged (juce::ComboBox* changed)
{
    // No other combo box exists on the page, but unknown senders are ignored anyway.
    if (changed != &vuModeBox())
        return;
    // No selection gives -1, which the setting clamps to its lowest mode.
    processor->settingParams[Setting::VUmode]->setPlainValue ((float) changed->getSelectedItemIndex());
    updateControlVisibility();
}

//==============================================================================
void MeterSettingsComponent::pullSwitch (int settingIndex, int toggleIndex, int sliderIndex)
{
    // Acts only when the processor disagrees with the switch. The update is sent without
    // notification, so buttonClicked does not fire and write the value straight back.
    const auto on = processor->settingOn (settingIndex);
    auto& toggle = button (toggleIndex);
    if (on == toggle.getToggleState())
        return;
    toggle.setToggleState (on, juce::dontSendNotification);
    if (sliderIndex != none)
        setVisibleAt (sliderIndex, ! on);
}

void MeterSettingsComponent::timerCallback()
{
    // A hidden page skips the pull entirely, and the controls catch up on the first tick after it
    // becomes visible.
    if (! isVisible())
        return;

    // The queued notification makes sliderValueChanged write the pulled value back later. The rise
    // and fall sliders are never pulled.
    for (const auto index : pulledSliders)
    {
        auto& s = slider (index);
        const auto value = processor->setting (childRows[index].setting);
        // Compared in the setting's own precision: a slider on a 0.01 grid never equals the
        // float it wrote exactly.
        if ((float) s.getValue() != value)
            s.setValue (value, juce::sendNotificationAsync);
    }

    pullSwitch (Setting::VUholdTimeInf, toggleVuHoldTimeInf, sliderVuHoldTime);
    pullSwitch (Setting::LEDclipHoldInf, toggleLedClipHoldInf, sliderLedClipHoldTime);
    pullSwitch (Setting::RMSanalog, toggleRmsAnalog, none);
    pullSwitch (Setting::ReadoutHoldTimeInf, toggleReadoutHoldTimeInf, sliderReadoutHoldTime);

    // Id mode + 1 maps modes 0-2 to ids 1-3. At startup the box has no selection (index -1), so
    // the first tick with mode 0 selects id 1.
    const auto mode = juce::roundToInt (processor->setting (Setting::VUmode));
    auto& box = vuModeBox();
    if (mode != box.getSelectedItemIndex())
    {
        box.setSelectedId (mode + 1, juce::sendNotificationAsync);
        updateControlVisibility();
    }
}

//==============================================================================
void MeterSettingsComponent::resized()
{
    // Bounds come straight from the table, so the layout does not scale with the page.
    for (int i = 0; i < numChildren; ++i)
    {
        const auto& row = childRows[i];
        getControl (i)->setBounds (row.x, row.y, row.w, row.h);
    }
}

void MeterSettingsComponent::paint (juce::Graphics& g)
{
    // Paint order is black fill, then frames, then texts, so the texts sit on top of the frame
    // lines.
    g.fillAll (juce::Colour (0xff000000));

    g.setColour (juce::Colour (frameColour));
    for (const auto& frame : frames)
        g.drawRoundedRectangle (frame, 10.0f, 2.0f);

    g.setFont (juce::Font (15.0f));
    for (const auto& t : pageTexts)
    {
        g.setColour (juce::Colour (t.colour));
        // Each text is limited to one line and is squeezed to fit its box rather than wrapped.
        g.drawFittedText (TRANS (t.text), t.x, t.y, t.w, t.h,
                          t.centred ? juce::Justification::centred : juce::Justification::centredLeft, 1);
    }
}
