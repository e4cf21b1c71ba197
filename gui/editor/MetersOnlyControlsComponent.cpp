/*
 * Builds the compact control strip. It has five integer selector boxes, each made by makeBox and
 * bound to a processor field, and a reference-level slider driven by the referenceLevel helpers.
 * The constructor fills and wires the children, runs timerCallback once and then polls every
 * pollIntervalMs. Each tick picks which display box shows from mono input, ForceMono and
 * ShowDualMeters, hides the slider for RMS and pulls the stored reference value. Slider moves
 * travel the other way through sliderValueChanged. resized splits the width into five columns, and
 * both display boxes share one column because a tick leaves at most one of them visible.
 */
#include "gui/editor/MetersOnlyControlsComponent.h"

#include "engine/Processor.h"
#include "gui/editor/ReferenceLevel.h"
#include "gui/kit/widgets/ComboBox_Int.h"

namespace
{
const char* const meterTypeNames[] = { "VU", "DIN", "RMS" };
const char* const displaySoloNames[] = { "MonoSum", "Stereo", "MidSide" };
const char* const displayDuoNames[] = { "Stereo", "MidSide" };
const char* const skinNames[] = { "creme", "blue", "woody", "neon", "brown", "beige", "green", "sky" };
const char* const sizeNames[] = { "50%", "75%", "100%", "125%", "150%", "200%" };

const char* const selectTip = "use right-click to switch through the different options";
const char* const displayTip = "left click to select channel display mode from the dropdown menu, use right-click to "
                               "switch through the different options";

// Item ids start at 1 because JUCE reserves id 0 for "nothing selected": names[0] gets id 1, so
// skinNames yields ids 1 to 8.
template <size_t N>
std::unique_ptr<ComboBox_Int> makeBox (IndexSource target, const char* const (&names)[N])
{
    auto box = std::make_unique<ComboBox_Int> (target);
    for (size_t i = 0; i < N; ++i)
        box->addItem (juce::translate (names[i]), (int) i + 1);
    return box;
}

// Compares first, so each poll only calls setVisible on a real change of state.
void showIfDifferent (juce::Component& c, bool shown)
{
    if (c.isVisible() != shown)
        c.setVisible (shown);
}
} // namespace

MetersOnlyControlsComponent::MetersOnlyControlsComponent (Processor& p)
    : processor (p)
{
    // Set before any child is added, so every child without its own look-and-feel draws with the
    // strip's one.
    setLookAndFeel (&lookAndFeel);

    meterTypeBox = makeBox (&processor.meterType, meterTypeNames);
    meterTypeBox->setTooltip (juce::String ("left click to select meter type from the dropdown menu, ") + selectTip);
    addAndMakeVisible (*meterTypeBox);

    referenceSlider = std::make_unique<juce::Slider>();
    referenceLevel::setUpSlider (*referenceSlider);
    referenceSlider->addListener (this);
    referenceSlider->setTooltip ("click or click/drag to set the refererence level for the selected meter type");
    addAndMakeVisible (*referenceSlider);

    displaySoloBox = makeBox (&processor.displaySolo, displaySoloNames);
    displaySoloBox->setTooltip (displayTip);
    addAndMakeVisible (*displaySoloBox);

    displayDuoBox = makeBox (&processor.displayDuo, displayDuoNames);
    displayDuoBox->setTooltip (displayTip);
    addAndMakeVisible (*displayDuoBox);

    skinBox = makeBox (&processor.skin, skinNames);
    skinBox->setTooltip (juce::String ("left click to select the skin for the GUI from the dropdown menu, ")
                         + selectTip);
    addAndMakeVisible (*skinBox);

    sizeBox = makeBox (&processor.guiSize, sizeNames);
    sizeBox->setTooltip ("left click to select the size of the plugin window from the drop down list. Alternatively "
                         "you can right click to cycle through the available sizes. Right click while holding down "
                         "the Alt-key cycles through modes in the opposite direction.");
    addAndMakeVisible (*sizeBox);

    displaySoloBox->addListener (this);
    displayDuoBox->addListener (this);

    // Shows the processor's values at once rather than at the first tick.
    timerCallback();
    startTimer (pollIntervalMs);
}

MetersOnlyControlsComponent::~MetersOnlyControlsComponent()
{
    stopTimer();
    // The children let go of the strip's look-and-feel before it is destroyed.
    setLookAndFeel (nullptr);
    referenceSlider.reset();
    meterTypeBox.reset();
    skinBox.reset();
    sizeBox.reset();
    displaySoloBox.reset();
    displayDuoBox.reset();
}

std::array<juce::ComboBox*, 5> MetersOnlyControlsComponent::selectorBoxes() const noexcept
{
    return { meterTypeBox.get(), skinBox.get(), sizeBox.get(), displaySoloBox.get(), displayDuoBox.get() };
}

void MetersOnlyControlsComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    // With w = 500 and h = 30: c = 100, top = -6, tall = 36, d = 5, gap = 10. The boxes are taller
    // than the strip and start above it, and the slider sits at y = -1 with height 26.
    const int c = w / 5, top = -(h / 5), tall = (int) (1.2 * h), d = (int) (0.18 * h), gap = w / 50;

    // Menus and box texts scale with the strip.
    lookAndFeel.setMenuFontHeight ((float) (h * 28 / 30));

    meterTypeBox->setBounds (0, top, c, tall);
    referenceSlider->setBounds (c, top + d, c, tall - 2 * d);
    displaySoloBox->setBounds (gap + 2 * c, top, c, tall);
    // Same slot as the single-view box; the timer shows only one of them.
    displayDuoBox->setBounds (gap + 2 * c, top, c, tall);
    skinBox->setBounds (gap + 3 * c, top, c, tall);
    sizeBox->setBounds (4 * c, top, c, tall);
}

void MetersOnlyControlsComponent::timerCallback()
{
    // A mono source offers no channel display choice, so both display boxes are hidden.
    if (processor.monoInput.load() || processor.settingOn (Setting::ForceMono))
    {
        showIfDifferent (*displaySoloBox, false);
        showIfDifferent (*displayDuoBox, false);
    }
    else
    {
        const bool dual = processor.settingOn (Setting::ShowDualMeters);
        showIfDifferent (*displayDuoBox, dual);
        showIfDifferent (*displaySoloBox, ! dual);
    }

    const int meterType = processor.meterType.load();
    // The reference bar is hidden only for RMS; any other type keeps it.
    showIfDifferent (*referenceSlider, meterType != meterTypeRMS);

    // When settingFor gives no setting for this type, the slider keeps whatever value it last
    // showed.
    if (auto* setting = referenceLevel::settingFor (processor, meterType))
        referenceLevel::show (*referenceSlider, setting->value.load());
}

void MetersOnlyControlsComponent::sliderValueChanged (juce::Slider* slider)
{
    // The slider is the only one this listens to; its value goes back through
    // referenceLevel::write.
    if (slider == referenceSlider.get())
        referenceLevel::write (processor, *referenceSlider);
}
