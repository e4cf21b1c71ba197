/*
 * Builds one meter unit without its needles and lays out its children from a width-based
 * sizeFactor against a 594-wide reference. The unit's look-and-feel is set on the component, so
 * the background and scale layers read their colours from it at paint time. setSkin writes those
 * colours and the glow. The timer copies RMS settings from the processor into the scale holder,
 * whose own timer passes them to the layers. It also toggles the name label and the wrench button
 * from the processor's settings.
 */
#include "gui/kit/meter/VuComponent.h"

#include "engine/Processor.h"
#include "engine/SharedStaticData.h"
#include "gui/kit/SkinMeterColours.h"
#include "gui/kit/widgets/GlassButton.h"
#include "gui/kit/widgets/Label_Orvandell.h"

namespace
{
constexpr float referenceWidth = 594.0f;
// This is the same value as the scale layers' default, so a unit at reference width prints the
// scale at its reference size.
constexpr float scaleInUnit = 0.661f;
constexpr int timerMs = 100;
constexpr float nameAlpha = 0.5f;
constexpr int nameFontHeight = 25;
const char* const makerName = "Orvandell";
const char* const settingsTooltip = "click to enter the advanced meter settings";
} // namespace

VuComponent::VuComponent (Processor& p, int index)
    : processor (p),
      meterIndex (index)
{
    setBufferedToImage (true);
    // Children without their own look-and-feel inherit this one, which carries the skin's meter
    // colours.
    setLookAndFeel (&lookAndFeelVU);

    background = std::make_unique<VUBackground>();
    // This size is provisional; resized gives the background the unit's full bounds.
    background->setSize (600, 400);
    background->setBufferedToImage (true);
    addAndMakeVisible (*background);

    nameLabel = std::make_unique<Label_Orvandell> (juce::String(), juce::String());
    addAndMakeVisible (*nameLabel);
    // If the typeface lookup yields nothing, the label keeps its default font.
    if (auto face = embeddedTypefaces()[typefaceScript])
        nameLabel->setFont (juce::Font (face));
    nameLabel->setLookAndFeel (&labelLookAndFeel);
    nameLabel->setText (makerName, juce::dontSendNotification);
    nameLabel->setJustificationType (juce::Justification::topLeft);
    nameLabel->setAlpha (nameAlpha);
    // A caption, not a field: the maker's name is not for editing.
    nameLabel->setEditable (false, false, false);

    scaleHolder = std::make_unique<VUmeterComponentScaleOnly> (&processor.meterType);
    addAndMakeVisible (*scaleHolder);

    // Only the first meter gets the settings button; the other units leave the pointer null, which
    // resized and the timer check.
    if (meterIndex == 0)
    {
        settingsButton = std::make_unique<GlassButton> (juce::String());
        addAndMakeVisible (*settingsButton);
        settingsButton->setTooltip (settingsTooltip);
        settingsButton->setClickingTogglesState (false);
        settingsButton->imageForm = glassFormRound;
        settingsButton->symbol = glassSymbolWrench;
        settingsButton->onImage = {};
        settingsButton->offImage = {};
    }

    startTimer (timerMs);
}

VuComponent::~VuComponent()
{
    // Both look-and-feels are detached before the members that own them are destroyed with this
    // object.
    stopTimer();
    nameLabel->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void VuComponent::resized()
{
    // For example, a width of 1188 gives a factor of 2: the name font is 50 high, the label is 375
    // by 75 at (20, 54), and the scale holder is at (58, 52) and 1068 by 566.
    sizeFactor = (float) getWidth() / referenceWidth;
    const auto r = [this] (float v) { return juce::roundToInt (v * sizeFactor); };

    background->setBounds (getLocalBounds());

    auto font = nameLabel->getFont();
    font.setHeight ((float) r (nameFontHeight));
    nameLabel->setFont (font);
    const auto e = (int) (font.getHeight() * 1.5f);
    nameLabel->setBounds (r (10), r (27), 5 * e, e);

    // The factor is stored before setBounds because the holder's resized reads it to size the
    // layers.
    scaleHolder->sizeFactor = sizeFactor;
    for (auto* layer : { scaleHolder->accentLayer.get(), scaleHolder->mainLayer.get() })
    {
        layer->scale = sizeFactor * scaleInUnit;
        layer->repaint();
    }
    scaleHolder->setBounds (r (29), r (26), r (534), r (283));

    if (settingsButton != nullptr)
        settingsButton->setBounds (r (16), r (24), r (50), r (50));
}

void VuComponent::setSkin (int skin)
{
    // Out-of-range skins are clamped to 0..7 before indexing the colour tables.
    const auto i = (size_t) juce::jlimit (0, 7, skin);
    const auto ink = skinInkColours[i];
    const auto transparent = juce::Colour (0x00000000);

    lookAndFeelVU.setColour (juce::ProgressBar::backgroundColourId, skinPalette[i]);
    lookAndFeelVU.setColour (juce::ProgressBar::foregroundColourId, skinPaletteDark[i]);
    lookAndFeelVU.setColour (juce::Label::textColourId, ink);
    lookAndFeelVU.setColour (juce::Label::textWhenEditingColourId, skinRedColours[i]);
    lookAndFeelVU.setColour (juce::TextButton::textColourOffId, ink);
    lookAndFeelVU.setColour (juce::TextButton::textColourOnId, ink);
    lookAndFeelVU.setColour (juce::TextButton::buttonColourId, transparent);
    lookAndFeelVU.setColour (juce::TextButton::buttonOnColourId, transparent);

    if (settingsButton != nullptr)
        settingsButton->setColour (juce::TextButton::buttonOnColourId, ink);
    nameLabel->setColour (juce::Label::textColourId, ink);

    // Only skin 3 gets a visible glow, at full alpha; every other skin removes the shadow effects.
    scaleHolder->setLayerShadows (skin == 3, 1.0f);
    scaleHolder->repaint();
    background->repaint();

    // The maker's name shows only when both the meters-only and hide-all settings are above 0.5.
    nameLabel->setVisible (metersOnlyWithHideAll());
}

bool VuComponent::metersOnlyWithHideAll() const
{
    return processor.setting (Setting::ShowMetersOnly) > 0.5f && processor.setting (Setting::HideAll) > 0.5f;
}

void VuComponent::timerCallback()
{
    const auto showName = metersOnlyWithHideAll();
    if (nameLabel->isVisible() != showName)
        nameLabel->setVisible (showName);

    // Settings are rounded and compared with cached copies, so the holder's fields change only on
    // a real change, and its timer forwards them within 100 ms.
    const auto red = juce::roundToInt (processor.setting (Setting::RmsRedThreshold));
    if (red != cachedRedThreshold)
        scaleHolder->redThreshold = cachedRedThreshold = red;

    const auto comfort = juce::roundToInt (processor.setting (Setting::RmsComfortZone));
    if (comfort != cachedComfortZone)
        scaleHolder->comfortZone = cachedComfortZone = comfort;

    const auto offset = juce::roundToInt (processor.setting (Setting::RmsOffset));
    if (offset != cachedRmsOffset)
        scaleHolder->rmsCompensation = cachedRmsOffset = offset;

    // The wrench shows only while the meters-only view keeps its controls; once hidden there it
    // stays hidden until that view comes back with its controls.
    if (settingsButton != nullptr && processor.setting (Setting::ShowMetersOnly) > 0.5f)
    {
        const auto show = processor.setting (Setting::HideAll) <= 0.5f;
        if (settingsButton->isVisible() != show)
            settingsButton->setVisible (show);
    }
}
