/*
 * Builds and runs the clickable overlay for one meter face. The constructor creates every child
 * from the processor's per-channel fields and starts a 100 ms timer; from then on the timer polls
 * the settings and keeps the readouts' red threshold and the visibility of the readouts, click
 * areas and settings area in step with them. resized lays everything out on the 560-wide reference
 * canvas scaled to the actual width. setSkin recolours through the shared look-and-feel and swaps
 * the LED artwork. Button clicks only set the processor's reset flags or open the settings window.
 */
#include "gui/editor/VuTopControlsComponent.h"

#include "engine/Processor.h"
#include "engine/SharedStaticData.h"
#include "gui/editor/MeterSettingsComponent.h"
#include "gui/kit/EmbeddedImages.h"
#include "gui/kit/SkinMeterColours.h"
#include "gui/kit/widgets/ClipPeakLED.h"
#include "gui/kit/widgets/MeterReadoutLabelComponent.h"
#include "gui/kit/widgets/TextButton_Orvandell.h"

#include <limits>

namespace
{
// Skin indices run from 0 to numSkins - 1, matching the per-skin colour tables indexed in setSkin;
// setSkin clamps to this range.
constexpr int numSkins = 8;
// Alpha 0, so the click-area buttons draw no fill and the meter face shows through them.
constexpr juce::uint32 transparent = 0x00000000;

// Reference-canvas geometry (units of the 560-wide overlay).
constexpr float areaMargin = 60.0f; // the hold area leaves this much free left, right and below
// Top edge of the hold area; resized derives its height so that the bottom keeps areaMargin free.
constexpr float holdTop = 10.0f;
// At full width the LED square spans x 493 to 553, leaving 7 units free at the right edge; the
// clip reset area lies exactly on top of it.
constexpr float ledX = 493.0f, ledY = 8.0f, ledSize = 60.0f;
constexpr float readoutX = 14.0f, readoutY = 208.0f, readoutW = 106.0f, readoutH = 52.0f;
// Added to readoutX after each is scaled and rounded, so at full width the peak readout starts at
// x 450 in the dual view or x 445 otherwise.
constexpr float peakOffsetDual = 436.0f, peakOffsetSingle = 431.0f; // peak readout right of the value one
constexpr float settingsXY = 5.0f, settingsSize = 50.0f;

// The LED artwork sets: the vector skins 4-7 have their own.
int ledSetForSkin (int skin)
{
    return skin >= 4 ? 1 : 0;
}

// The dark wooden and neon faces make the full LED too bright.
float ledOpacityForSkin (int skin)
{
    return skin == 2 || skin == 3 ? 0.8f : 1.0f;
}
} // namespace

VuTopControlsComponent::VuTopControlsComponent (Processor& p, int meterIndex)
    : processor (&p)
{
    // Meter 0 reads channel 0 of the processor's per-channel arrays; any other index reads channel
    // 1.
    const auto channel = (size_t) (meterIndex == 0 ? 0 : 1);
    // Hands out raw pointers into the processor's settings; the processor keeps ownership of them.
    auto param = [this] (int index) { return processor->settingParams[(size_t) index].get(); };

    setBufferedToImage (true);
    // A transparent layer: only its click areas take the mouse.
    setInterceptsMouseClicks (false, true);
    // Cached so that the timer can spot a change and push it to the readouts only then.
    cachedRedThreshold = processor->setting (Setting::RmsRedThreshold);
    setLookAndFeel (&lookAndFeelVUTop);

    holdResetButton = makeTextButtonOrvandell();
    addAndMakeVisible (*holdResetButton);
    holdResetButton->setTooltip ("click to reset the hold needle");
    holdResetButton->addListener (this);
    // The RMS case that updateVisibility also considers is left to the first timer tick, which
    // calls updateVisibility when the area is hidden under an RMS meter.
    holdResetButton->setVisible (settingOn (Setting::ShowHoldNeedle));

    clipPeakLed = std::make_unique<ClipPeakLED> (&processor->ledLevel[channel], param (Setting::LEDpeakLevel),
                                                 param (Setting::LEDclipLevel), &processor->clipLed[channel]);
    addAndMakeVisible (*clipPeakLed);

    clipResetButton = makeTextButtonOrvandell();
    addAndMakeVisible (*clipResetButton);
    clipResetButton->setTooltip ("click to reset the clip/peak LED");
    clipResetButton->addListener (this);

    valueReadout =
        std::make_unique<MeterReadoutLabelComponent> (&processor->valueReadout[channel], &processor->meterType, false);
    addAndMakeVisible (*valueReadout);
    peakReadout =
        std::make_unique<MeterReadoutLabelComponent> (&processor->peakReadout[channel], &processor->meterType, true);
    addAndMakeVisible (*peakReadout);
    const bool showValues = settingOn (Setting::ShowMeterValues);
    valueReadout->setVisible (showValues);
    peakReadout->setVisible (showValues);
    setReadoutThreshold (cachedRedThreshold);

    // These click areas start visible whatever ShowMeterValues says; the timer's check against
    // showValues hides them on its first tick when needed.
    for (auto& button : readoutResetButtons)
    {
        button = makeTextButtonOrvandell();
        addAndMakeVisible (*button);
        button->setTooltip ("click to reset the numerical readouts");
        button->addListener (this);
    }

    // Only meter 0 gets a settings area; for other meters settingsButton stays null, and every use
    // checks for that.
    if (meterIndex == 0)
    {
        settingsButton = makeTextButtonOrvandell();
        addAndMakeVisible (*settingsButton);
        settingsButton->setTooltip ("click to enter the advanced meter settings");
        settingsButton->setClickingTogglesState (false);
        settingsButton->addListener (this);
    }

    startTimer (pollIntervalMs);
}

VuTopControlsComponent::~VuTopControlsComponent()
{
    // The timer stops first so that no tick touches a child after it has been reset; all children
    // are gone before this component's look-and-feel is cleared.
    stopTimer();
    settingsDialog.close();
    settingsButton.reset();
    clipPeakLed.reset();
    clipResetButton.reset();
    holdResetButton.reset();
    valueReadout.reset();
    peakReadout.reset();
    for (auto& button : readoutResetButtons)
        button.reset();
    setLookAndFeel (nullptr);
}

bool VuTopControlsComponent::settingOn (int index) const
{
    return processor->settingOn (index);
}

void VuTopControlsComponent::resized()
{
    // Every geometry constant is in reference units; r() scales and rounds each one separately.
    scale = (float) getWidth() / referenceWidth;
    auto r = [this] (float v) { return juce::roundToInt (scale * v); };
    const int W = getWidth(), H = getHeight();

    // Example at 560 by 400: scale 1 gives x 60, y 10, width 440 and height 400 - 120 - 10 + 60 =
    // 330, so the bottom sits at 340, 60 above the edge. The jmax calls keep the sizes from going
    // negative on a small component.
    holdResetButton->setBounds (r (areaMargin), r (holdTop), juce::jmax (0, W - 2 * r (areaMargin)),
                                juce::jmax (0, juce::jmax (0, H - 2 * r (areaMargin)) - r (holdTop) + r (areaMargin)));

    const juce::Rectangle<int> led (r (ledX), r (ledY), r (ledSize), r (ledSize));
    clipPeakLed->setBounds (led);
    clipResetButton->setBounds (led);

    const juce::Rectangle<int> valueArea (r (readoutX), r (readoutY), r (readoutW), r (readoutH));
    valueReadout->setBounds (valueArea);
    readoutResetButtons[0]->setBounds (valueArea);

    // Read only here, so a change of ShowDualMeters moves the peak readout at the next layout, not
    // at the next timer tick.
    const float peakOffset = settingOn (Setting::ShowDualMeters) ? peakOffsetDual : peakOffsetSingle;
    const auto peakArea = valueArea.withX (r (readoutX) + r (peakOffset));
    peakReadout->setBounds (peakArea);
    readoutResetButtons[1]->setBounds (peakArea);

    if (settingsButton != nullptr)
        settingsButton->setBounds (r (settingsXY), r (settingsXY), r (settingsSize), r (settingsSize));
}

void VuTopControlsComponent::buttonClicked (juce::Button* button)
{
    if (button == clipResetButton.get())
        processor->resetClipLed = true;
    else if (button == holdResetButton.get())
        processor->resetHoldNeedle = true;
    else if (button == readoutResetButtons[0].get() || button == readoutResetButtons[1].get())
        processor->resetReadouts = true;
    else if (settingsButton != nullptr && button == settingsButton.get())
        showMeterSettingsDialog();
}

void VuTopControlsComponent::updateVisibility()
{
    const bool showValues = settingOn (Setting::ShowMeterValues);
    valueReadout->setVisible (showValues);
    peakReadout->setVisible (showValues);
    for (auto& button : readoutResetButtons)
        button->setVisible (showValues);
    // The RMS meter's peak hold needs this area even while ShowHoldNeedle is off.
    holdResetButton->setVisible (settingOn (Setting::ShowHoldNeedle) || processor->meterType.load() == meterTypeRMS);
    // The clip/peak LED is always shown, so its reset area always is too.
    clipResetButton->setVisible (true);
}

void VuTopControlsComponent::timerCallback()
{
    if (const float threshold = processor->setting (Setting::RmsRedThreshold); threshold != cachedRedThreshold)
    {
        cachedRedThreshold = threshold;
        setReadoutThreshold (threshold);
    }

    const bool showValues = settingOn (Setting::ShowMeterValues);
    if (valueReadout->isVisible() != showValues || peakReadout->isVisible() != showValues)
    {
        valueReadout->setVisible (showValues);
        peakReadout->setVisible (showValues);
    }

    const bool holdShown = holdResetButton->isVisible();
    // Calls updateVisibility when the hold area disagrees with ShowHoldNeedle, or when it is
    // hidden while the RMS meter needs it.
    if (holdShown != settingOn (Setting::ShowHoldNeedle)
        || (! holdShown && processor->meterType.load() == meterTypeRMS))
        updateVisibility();

    // The block above does not update the readout click areas, so a mismatch here is handed to
    // updateVisibility.
    if (readoutResetButtons[0]->isVisible() != showValues)
        updateVisibility();

    // Only the meters-only view hides the settings area (with HideAll); leaving the view keeps it
    // as it was.
    if (settingsButton != nullptr && settingOn (Setting::ShowMetersOnly))
    {
        const bool shown = ! settingOn (Setting::HideAll);
        if (settingsButton->isVisible() != shown)
            settingsButton->setVisible (shown);
    }
}

void VuTopControlsComponent::setReadoutThreshold (float threshold)
{
    valueReadout->alertThreshold = threshold;
    peakReadout->alertThreshold = threshold;
}

void VuTopControlsComponent::setSkin (int skinIndex)
{
    jassert (skinIndex >= 0 && skinIndex < numSkins);
    // In a release build an out-of-range index is clamped: 9 gives skin 7, and -1 gives skin 0.
    skin = juce::jlimit (0, numSkins - 1, skinIndex);
    const auto s = (size_t) skin;

    const auto ink = skinInkColours[s];
    const auto red = skinRedColours[s];
    auto& lf = lookAndFeelVUTop;
    lf.setColour (juce::ProgressBar::backgroundColourId, skinPalette[s]);
    lf.setColour (juce::ProgressBar::foregroundColourId, skinPaletteDark[s]);
    lf.setColour (juce::Label::textColourId, ink);
    lf.setColour (juce::Label::textWhenEditingColourId, red);
    lf.setColour (juce::TextButton::textColourOffId, ink);
    lf.setColour (juce::TextButton::textColourOnId, ink);
    // Transparent button fills keep the click areas invisible in every skin; only their text
    // colour follows the ink.
    lf.setColour (juce::TextButton::buttonColourId, juce::Colour (transparent));
    lf.setColour (juce::TextButton::buttonOnColourId, juce::Colour (transparent));

    const int ledSet = ledSetForSkin (skin);
    // Images 0 to 3 of a set are taken in the order off, peak, glow, clip.
    clipPeakLed->offLayer.setImage (getLedImage (ledSet, 0));
    clipPeakLed->peakLayer.setImage (getLedImage (ledSet, 1));
    clipPeakLed->glowLayer.setImage (getLedImage (ledSet, 2));
    clipPeakLed->clipLayer.setImage (getLedImage (ledSet, 3));
    clipPeakLed->setAlpha (ledOpacityForSkin (skin));

    for (auto* readout : { valueReadout.get(), peakReadout.get() })
    {
        readout->normalColour = ink;
        readout->alertColour = red;
    }
    recolourReadouts();

    // The look-and-feel's colours changed under the children that inherit them.
    sendLookAndFeelChange();
}

void VuTopControlsComponent::recolourReadouts()
{
    // Each readout decides its colour again now, by its own rule (its meter type's red threshold
    // and the unrounded value); its own timer would do so only at the next change of the value.
    for (auto* readout : { valueReadout.get(), peakReadout.get() })
    {
        // NaN compares unequal to every number, itself included, so the stored threshold cannot
        // match the current one on the next check.
        readout->lastThreshold = std::numeric_limits<double>::quiet_NaN();
        readout->timerCallback();
    }
}

void VuTopControlsComponent::showMeterSettingsDialog()
{
    // launch first closes any window this dialog still shows, so repeated clicks leave a single
    // page; because the dialog is a member, its window also closes with this component.
    settingsDialog.launch (std::make_unique<MeterSettingsComponent> (processor), TRANS ("Meter Settings"));
}
