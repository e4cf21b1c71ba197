/*
 * Builds and runs the editor's main panel. The constructor creates every control bound to the
 * processor's parameters and settings, applies the stored skin and the global preferences, and
 * starts a 100 ms timer. Layout follows a few flags (meters-only, dual meters, mono, hide-all)
 * that the timer polls from the processor and caches. updateVisibility shows and hides children
 * from those flags, and resized places the visible ones in design coordinates scaled by the shared
 * editor scale. applySkin pushes one skin's look-and-feel, table row and knob images into the
 * children.
 */
#include "gui/editor/MainComponent.h"

#include "engine/Processor.h"
#include "engine/SharedStaticData.h"
#include "gui/editor/CalibrationBarSliderComponentBig.h"
#include "gui/editor/GlobalSettingsComponent.h"
#include "gui/editor/MetersOnlyControlsComponent.h"
#include "gui/editor/PresetBrowserComponent.h"
#include "gui/editor/VuTopControlsComponent.h"
#include "gui/kit/widgets/ArrowButton_Param.h"
#include "gui/kit/widgets/GlassButton_Param.h"
#include "gui/kit/widgets/Label_Instance.h"
#include "gui/kit/widgets/Label_Orvandell.h"
#include "gui/kit/widgets/RadioButton_Int.h"
#include "gui/kit/widgets/RotaryIndicatorComponent.h"
#include "gui/kit/widgets/SuperComboBox_Int.h"
#include "gui/kit/widgets/SuperKnobComposed_Param.h"
#include "gui/kit/widgets/TextButton_Orvandell.h"
#include "gui/kit/widgets/TextButton_TwoStates_Orvandell.h"
#include "gui/kit/widgets/ToggleButton_Param.h"

#include "BinaryData.h"

namespace
{
// This count sizes the row table, the skin menu and the colour cache, and the stored skin is
// clamped to 0 to 7 with it.
constexpr int numSkins = 8;
// Indexes into selectors.
enum Selector : size_t
{
    skinSelector = 0,
    sizeSelector = 1,
    typeSelector = 2
};
// Indexes into trimKnobs, in the same order as the trims array built in the constructor.
enum Trim : size_t
{
    trimLeft = 0,
    trimRight = 1,
    trimMid = 2,
    trimSide = 3
};

// Per skin: the hidden-trim indicators' colour, the "Trim" colour, the glass shape and the vector
// knob's drawing (used while the skin has no knob filmstrip).
struct SkinRow
{
    // indicatorColour tints the hidden-trim indicators; trimColour tints the Trim label and its
    // shadow.
    juce::uint32 indicatorColour, trimColour;
    // glassShape goes to the link and display buttons, while vectorStyle and pointerKind go to
    // each trim knob.
    int glassShape, vectorStyle, pointerKind;
    bool showGrip;
    float shadowOpacity; // 0: no filmstrip, the shadow is hidden
    // Decides whether each trim knob's dome is shown.
    bool dome;
};

// One row per skin, in the order of the skin menu.
constexpr std::array<SkinRow, numSkins> skinRows { {
    { 0xff287100, 0xff056b05, 0, 0, 0, false, 0.5f, false },
    { 0xff31ff00, 0xff24ca24, 0, 0, 0, false, 0.5f, false },
    { 0xff31ff00, 0xff2ec82e, 0, 0, 0, false, 1.0f, false },
    { 0xff31ff00, 0xff2ed32e, 0, 0, 0, false, 1.0f, false },
    { 0xff31ff00, 0xff2ed32e, 2, 3, 0, false, 0.0f, true },
    { 0xff226000, 0xff056b05, 1, 0, 1, false, 0.0f, false },
    { 0xff31ff00, 0xff3cff3c, 1, 1, 0, true, 0.0f, false },
    { 0xff31ff00, 0xff2bee2b, 1, 0, 1, true, 0.0f, false },
} };

struct KnobImages
{
    juce::Image filmstrip, staticOverlay, frameOverlay; // null: the knob draws its vector style
};

// Each skin's images are decoded when that skin is first shown: a filmstrip is 125 x 18000 pixels,
// and a skin that is never shown should not cost its decoding. A function-local static is
// initialised exactly once even when two threads get here first together.
const KnobImages& knobImagesFor (int skin)
{
    // ImageCache hands back the cached image when the same data was decoded before.
    auto decode = [] (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); };
    // Skins 1 to 3 share this grip filmstrip and differ only in their overlays.
    auto sharp = [&] { return decode (BinaryData::GripSharpBlack_png, BinaryData::GripSharpBlack_pngSize); };
    switch (skin)
    {
        case 0:
        {
            static const KnobImages images { decode (BinaryData::KnobTCcremeDark_png,
                                                     BinaryData::KnobTCcremeDark_pngSize),
                                             {},
                                             {} };
            return images;
        }
        case 1:
        {
            static const KnobImages images {
                sharp(), decode (BinaryData::IndicatorLineSilver_png, BinaryData::IndicatorLineSilver_pngSize),
                decode (BinaryData::Knob_Inner_2_png, BinaryData::Knob_Inner_2_pngSize)
            };
            return images;
        }
        case 2:
        {
            static const KnobImages images {
                sharp(), decode (BinaryData::IndicatorLineGold_png, BinaryData::IndicatorLineGold_pngSize),
                decode (BinaryData::Knob_Inner_3_png, BinaryData::Knob_Inner_3_pngSize)
            };
            return images;
        }
        case 3:
        {
            static const KnobImages images {
                sharp(), decode (BinaryData::IndicatorCircleCreme_png, BinaryData::IndicatorCircleCreme_pngSize),
                decode (BinaryData::Knob_Inner_4_png, BinaryData::Knob_Inner_4_pngSize)
            };
            return images;
        }
        // Skins 4 to 7 have no images, so their knobs draw their vector style. Any other index
        // also lands here.
        default:
        {
            static const KnobImages none;
            return none;
        }
    }
}

// Uses the standard face when the global preference asks for it, and the label face otherwise.
juce::Font labelFont (bool standard)
{
    const auto& faces = embeddedTypefaces();
    return juce::Font (faces[standard ? typefaceStandard : typefaceLabel]);
}

// The names follow index order: skin, size and RmsOffset value.
const char* const skinNames[] = { "creme", "blue", "woody", "neon", "brown", "beige", "green", "sky" };
const char* const sizeNames[] = { "50%", "75%", "100%", "125%", "150%", "200%" };
const char* const compensationNames[] = { "no compensation", "+3dB (AES-17)", "K-12", "K-14", "K-20" };
} // namespace

// scale points at the editor's shared scale factor and is read on every layout, so it must outlive
// this component.
MainComponent::MainComponent (Processor& p, float* editorScale)
    : processor (p),
      scale (editorScale)
{
    setBufferedToImage (true);
    auto& settings = processor.settingParams;
    // Gives the raw parameter for a Setting index, for the controls that bind to one.
    auto setting = [&settings] (int index) { return settings[(size_t) index].get(); };

    background = std::make_unique<Background> (processor, scale);
    addAndMakeVisible (*background);

    trimInUseLabel = std::make_unique<Label_Orvandell> ("Trim", juce::String());
    trimInUseLabel->setEditable (false, false, false);
    trimInUseLabel->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    trimInUseLabel->setColour (juce::Label::textColourId, trimInUseColour);
    trimInUseLabel->setTooltip ("indicates, that one of the trim controls is used");
    trimInUseLabel->setComponentEffect (&trimInUseShadow);
    // Added hidden; updateVisibility decides whether it shows.
    addChildComponent (*trimInUseLabel);

    calibrationBar = std::make_unique<CalibrationBarSliderComponentBig> (&processor);
    addAndMakeVisible (*calibrationBar);

    instanceLabel = std::make_unique<Label_Instance> (&processor.instanceLabel);
    instanceLabel->setJustificationType (juce::Justification::centred);
    instanceLabel->setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
    addAndMakeVisible (*instanceLabel);

    globalSettingsButton = makeTextButtonOrvandell();
    globalSettingsButton->setTooltip ("click to enter the global settings menu");
    globalSettingsButton->addListener (this);
    addAndMakeVisible (*globalSettingsButton);

    for (auto& indicator : hiddenTrimIndicators)
    {
        indicator = makeRotaryIndicatorComponent();
        addChildComponent (*indicator);
    }

    // The order matches the Trim enum, so trimKnobs[trimMid] holds the mid trim, and each knob
    // takes the default at its own index in trimDefaults.
    const std::array<TrimParameter*, 4> trims { processor.trimL, processor.trimR, processor.trimMid,
                                                processor.trimSide };
    const char* const trimTitles[] = { "TRIM LEFT", "TRIM RIGHT", "TRIM MID", "TRIM SIDE" };
    const char* const trimTips[] = { "Gain in dB", "Right Gain in dB", "Mid Gain in dB", "Side Gain in dB" };
    for (size_t i = 0; i < trimKnobs.size(); ++i)
    {
        trimKnobs[i] = std::make_unique<SuperKnobComposed_Param> (trims[i], &processor.trimDefaults[i]);
        trimKnobs[i]->setLabelText (trimTitles[i]);
        trimKnobs[i]->knob->setTooltip (trimTips[i]);
        addAndMakeVisible (*trimKnobs[i]);
    }

    linkButton = std::make_unique<GlassButton_Param> (processor.link);
    linkButton->setTexts ("LINK", {});
    linkButton->fontFactor = 0.24f;
    linkButton->setTooltip ("link left and right volume control, only works if DISPLAY mode is set to STEREO");
    addAndMakeVisible (*linkButton);

    selectors[skinSelector] = std::make_unique<SuperComboBox_Int> (&processor.skin, true);
    selectors[skinSelector]->setLabelText ("SKIN:");
    for (int i = 0; i < numSkins; ++i)
        selectors[skinSelector]->comboBox.addItem (skinNames[i], i + 1);
    selectors[skinSelector]->comboBox.setTooltip ("left click to select the skin for the GUI from the dropdown menu, "
                                                  "use right-click to switch through the different options");

    selectors[sizeSelector] = std::make_unique<SuperComboBox_Int> (&processor.guiSize, true);
    selectors[sizeSelector]->setLabelText ("SIZE:");
    // Six sizes, one for each entry of the scale factor table.
    for (int i = 0; i < 6; ++i)
        selectors[sizeSelector]->comboBox.addItem (sizeNames[i], i + 1);
    selectors[sizeSelector]->comboBox.setTooltip (
        "left click to select the size of the plugin window from the drop down list. Alternatively you can right "
        "click to cycle through the available sizes. Right click while holding down the Alt-key cycles through "
        "modes in the opposite direction.");

    selectors[typeSelector] = std::make_unique<SuperComboBox_Int> (&processor.meterType, false);
    selectors[typeSelector]->setLabelText ("TYPE");
    selectors[typeSelector]->comboBox.addItem (juce::translate ("VU"), 1);
    selectors[typeSelector]->comboBox.addItem (juce::translate ("DIN"), 2);
    selectors[typeSelector]->comboBox.addItem (juce::translate ("RMS"), 3);
    selectors[typeSelector]->comboBox.setTooltip ("left click to select meter type from the dropdown menu, use "
                                                  "right-click to switch through the different options");
    for (auto& selector : selectors)
        addAndMakeVisible (*selector);

    // The three-choice selector serves the single view and the two-choice one the dual view;
    // updateVisibility shows at most one of them.
    displaySoloSelector =
        std::make_unique<RadioButton_Int> (&processor.displaySolo, 3, "DISPLAY", juce::StringArray { "M", "LR", "MS" });
    for (auto* b : displaySoloSelector->buttons)
        b->setTooltip ("selects, if the needles represent the stereo-sum (mono), stereo (left/right) or mid-side");
    addAndMakeVisible (*displaySoloSelector);

    displayDuoSelector =
        std::make_unique<RadioButton_Int> (&processor.displayDuo, 2, "DISPLAY", juce::StringArray { "LR", "MS" });
    for (auto* b : displayDuoSelector->buttons)
        b->setTooltip ("selects, if the needles represent stereo (left/right) or mid-side");
    addAndMakeVisible (*displayDuoSelector);

    metersOnlyControls = std::make_unique<MetersOnlyControlsComponent> (processor);
    addAndMakeVisible (*metersOnlyControls);

    presetBrowser = std::make_unique<PresetBrowserComponent> (processor);
    addAndMakeVisible (*presetBrowser);

    dualViewButton = std::make_unique<ArrowButton_Param> (0.0f, setting (Setting::ShowDualMeters), true);
    dualViewButton->setTooltip ("switch between dual and single meter view");
    addAndMakeVisible (*dualViewButton);

    metersOnlyButton = std::make_unique<ArrowButton_Param> (0.75f, setting (Setting::ShowMetersOnly), true);
    metersOnlyButton->setTooltip ("switch between meters only view and regular QARN view");
    addAndMakeVisible (*metersOnlyButton);

    forceMonoToggle = std::make_unique<ToggleButton_Param> ("FORCE MONO", setting (Setting::ForceMono), true);
    forceMonoToggle->setTooltip ("Force mono operation. Useful for hosts that don't distinguish stereo and mono "
                                 "channels");
    valuesToggle = std::make_unique<ToggleButton_Param> ("VALUES", setting (Setting::ShowMeterValues), true);
    valuesToggle->setTooltip ("enables readouts for the current max. needle value (VU or PPM) in the lower left "
                              "corner and current max. peak value (dBFS) in the lower right corner of the meter.");
    holdToggle = std::make_unique<ToggleButton_Param> ("HOLD", setting (Setting::ShowHoldNeedle), true);
    holdToggle->setTooltip ("enables a secondary orange hold needle");
    labelToggle = std::make_unique<ToggleButton_Param> ("LABEL", setting (Setting::ShowInstanceLabel), true);
    labelToggle->setTooltip ("show an editable instance label at the bottom of the plugin GUI");
    for (auto* toggle : { forceMonoToggle.get(), valuesToggle.get(), holdToggle.get(), labelToggle.get() })
        addAndMakeVisible (*toggle);

    for (int i = 0; i < 2; ++i)
    {
        meterOverlays[(size_t) i] = std::make_unique<VuTopControlsComponent> (processor, i);
        addAndMakeVisible (*meterOverlays[(size_t) i]);
    }

    hideAllButton = std::make_unique<TextButton_TwoStates_Orvandell> ("HideAll");
    hideAllButton->onText = "+";
    hideAllButton->offText = "-";
    hideAllButton->setTooltip ("show/hide all labels/comboboxes from the meter frame");
    hideAllButton->setToggleState (processor.settingOn (Setting::HideAll), juce::dontSendNotification);
    hideAllButton->addListener (this);
    // Added hidden; it is shown only in the meters-only view.
    addChildComponent (*hideAllButton);

    rmsCompensationButton = std::make_unique<juce::TextButton>();
    rmsCompensationButton->setClickingTogglesState (false);
    rmsCompensationButton->setWantsKeyboardFocus (false);
    rmsCompensationButton->setTooltip ("click to set the RMS meter compensation to either 'no compensation', "
                                       "'+3dB (AES-17)', 'K-12', 'K-14' or 'K-20'");
    rmsCompensationButton->addListener (this);
    addChildComponent (*rmsCompensationButton);
    // Visible only for the RMS meter type; the timer keeps this in step.
    rmsCompensationButton->setVisible (processor.meterType.load() == meterTypeRMS);

    // The cached flags let the timer lay out again only when something changed. Dual starts off
    // for mono input, whatever the setting says.
    cachedMetersOnly = processor.settingOn (Setting::ShowMetersOnly);
    cachedShowLabel = processor.settingOn (Setting::ShowInstanceLabel);
    cachedMono = processor.monoInput.load();
    cachedDual = ! cachedMono && processor.settingOn (Setting::ShowDualMeters);
    cachedHideAll = processor.settingOn (Setting::HideAll);
    cachedForceMono = processor.settingOn (Setting::ForceMono);
    lastSkin = juce::jlimit (0, numSkins - 1, (int) processor.skin.load());

    const auto& prefs = *processor.globalSettings;
    cachedKnobMode = prefs.knobMode.load();
    cachedKnobSensitivity = prefs.knobSensitivity.load();
    cachedLabelStandardFont = prefs.instanceLabelUsesStandardFont.load() ? 1 : 0;

    // Each skin's combo background is kept so the timer can tell when the instance label's
    // background no longer matches the current skin.
    for (int i = 0; i < numSkins; ++i)
        skinComboColours[(size_t) i] = skins[i].findColour (juce::ComboBox::backgroundColourId);

    instanceLabel->setFont (labelFont (false));

    // The timer starts last, so its first tick finds every child made, skinned and given the
    // preferences.
    updateCalibrationBarEnabled (processor.meterType.load());
    applySkin (lastSkin);
    applyGlobalPreferences();
    startTimer (100);
}

MainComponent::~MainComponent()
{
    // The timer stops first, so no tick runs while children are being destroyed.
    stopTimer();
    settingsDialog.close();
    // No child may refer to a skin look-and-feel while the skins are destroyed.
    setLookAndFeel (nullptr);
    rmsCompensationMenu.setLookAndFeel (nullptr);

    presetBrowser.reset();
    rmsCompensationButton.reset();
    hideAllButton.reset();
    for (auto& overlay : meterOverlays)
        overlay.reset();
    for (auto& knob : trimKnobs)
        knob.reset();
    linkButton.reset();
    for (auto& selector : selectors)
        selector.reset();
    displaySoloSelector.reset();
    displayDuoSelector.reset();
    calibrationBar.reset();
    background.reset();
    instanceLabel.reset();
    dualViewButton.reset();
    metersOnlyButton.reset();
    forceMonoToggle.reset();
    valuesToggle.reset();
    holdToggle.reset();
    labelToggle.reset();
    trimInUseLabel.reset();
    // Not in the table of the order: the remaining children, before the skins go.
    metersOnlyControls.reset();
    globalSettingsButton.reset();
    for (auto& indicator : hiddenTrimIndicators)
        indicator.reset();
}

// Mono when the input is mono or the user forces it.
bool MainComponent::isMono() const
{
    return processor.monoInput.load() || processor.settingOn (Setting::ForceMono);
}

// Only trims the current layout uses count. In mono or single view only the left trim matters.
// With link on, the right trim follows the left and is skipped. For example, a single view with
// the right trim at 3 dB and the left at 0 gives false.
bool MainComponent::trimInUse() const
{
    const auto nonZero = [] (TrimParameter* trim) { return trim->get() != 0.0f; };
    const bool dual = processor.settingOn (Setting::ShowDualMeters);

    if (isMono() || ! dual)
        return nonZero (processor.trimL);
    if (processor.link->get())
        return nonZero (processor.trimL) || nonZero (processor.trimMid) || nonZero (processor.trimSide);
    return nonZero (processor.trimL) || nonZero (processor.trimR) || nonZero (processor.trimMid)
           || nonZero (processor.trimSide);
}

// Reads the flags from the processor again rather than trusting the caches, then sets every
// child's visibility. hiddenAll, meaning meters-only plus hide-all, leaves only the meter
// overlays, the hide-all button and the instance label.
void MainComponent::updateVisibility()
{
    cachedMetersOnly = processor.settingOn (Setting::ShowMetersOnly);
    cachedDual = processor.settingOn (Setting::ShowDualMeters);
    cachedHideAll = processor.settingOn (Setting::HideAll);
    const bool mono = isMono();
    const bool metersOnly = cachedMetersOnly, dual = cachedDual, hideAll = cachedHideAll;
    const bool hiddenAll = metersOnly && hideAll;
    const bool duoMs = processor.displayDuo.load() == displayDuoMS;

    // The skin and size titles show only in dual view. The box is laid out again only when this
    // changes, because the title takes space from it.
    for (auto* selector : { selectors[skinSelector].get(), selectors[sizeSelector].get() })
    {
        selector->titleLabel.setVisible (dual);
        if (selector->titleVisible != dual)
        {
            selector->titleVisible = dual;
            selector->resized();
        }
    }

    presetBrowser->metersOnly = metersOnly;
    presetBrowser->presetsLabel.setVisible (! metersOnly);
    presetBrowser->nextButton.setVisible (! metersOnly);
    presetBrowser->previousButton.setVisible (! metersOnly);
    presetBrowser->resized();

    // The right meter overlay exists only in the dual view.
    meterOverlays[1]->setVisible (dual);
    meterOverlays[0]->setVisible (true);
    hideAllButton->setVisible (metersOnly);
    globalSettingsButton->setVisible (! hiddenAll);
    instanceLabel->setVisible (processor.settingOn (Setting::ShowInstanceLabel));
    for (auto* toggle : { valuesToggle.get(), holdToggle.get(), labelToggle.get(), forceMonoToggle.get() })
        toggle->setVisible (! hiddenAll);
    dualViewButton->setVisible (! mono && ! hiddenAll);
    metersOnlyButton->setVisible (! hiddenAll);
    for (auto& selector : selectors)
        selector->setVisible (! metersOnly);
    metersOnlyControls->setVisible (metersOnly && ! hideAll);
    presetBrowser->setVisible (! hiddenAll);
    displayDuoSelector->setVisible (! metersOnly && ! mono && dual);
    displaySoloSelector->setVisible (! metersOnly && ! mono && ! dual);

    // When the dual mid/side view is shown, the left and right knobs give way to the mid and side
    // knobs, which take the same bounds.
    const bool duoMsShown = duoMs && dual && ! mono;
    trimKnobs[trimLeft]->setVisible (! metersOnly && ! duoMsShown);
    trimKnobs[trimMid]->setVisible (duoMs && dual && ! metersOnly);
    trimKnobs[trimRight]->setVisible (! duoMs && dual && ! metersOnly);
    trimKnobs[trimSide]->setVisible (duoMs && dual && ! metersOnly);
    // The link button belongs only to the stereo left/right dual view.
    linkButton->setVisible (! metersOnly && dual && ! mono && ! duoMs);

    // In the meters-only view the Trim label warns that a trim is in effect, unless the preference
    // to disable hidden parameters is on.
    trimInUseLabel->setVisible (metersOnly && ! hideAll && ! processor.globalSettings->disableParamsIfHiddenOnGUI.load()
                                && trimInUse());

    updateCalibrationBarEnabled (processor.meterType.load());
}

void MainComponent::updateCalibrationBarEnabled (int meterType)
{
    // Enabled only outside the meters-only view, and only for meter types numbered below
    // meterTypeRMS.
    calibrationBar->setEnabled (! processor.settingOn (Setting::ShowMetersOnly) && meterType < meterTypeRMS);
}

void MainComponent::applyGlobalPreferences()
{
    const auto& prefs = *processor.globalSettings;
    // The three shared values are cached first, so the timer's comparison stops calling this until
    // one of them changes again.
    cachedKnobMode = prefs.knobMode.load();
    cachedKnobSensitivity = prefs.knobSensitivity.load();
    cachedLabelStandardFont = prefs.instanceLabelUsesStandardFont.load() ? 1 : 0;

    const juce::Slider::SliderStyle styles[] = { juce::Slider::RotaryVerticalDrag, juce::Slider::RotaryHorizontalDrag,
                                                 juce::Slider::RotaryHorizontalVerticalDrag };
    // A mode outside 0 to 2 leaves the knobs' drag styles as they were.
    if (cachedKnobMode >= 0 && cachedKnobMode < 3)
        for (auto& knob : trimKnobs)
            knob->knob->setSliderStyle (styles[cachedKnobMode]);

    // Only the vertical mode sets a drag distance: 500 pixels times the sensitivity clamped to 0.3
    // to 1.8. For example, 1.0 gives 500 and 0.3 gives 150. Other modes keep whatever distance the
    // knobs had.
    if (cachedKnobMode == knobModeVertical)
    {
        const int distance = (int) (500.0f * juce::jlimit (0.3f, 1.8f, cachedKnobSensitivity));
        for (auto& knob : trimKnobs)
            knob->knob->setMouseDragSensitivity (distance);
    }

    const auto font = labelFont (cachedLabelStandardFont != 0);
    // Comparing typeface names spares a font reset and repaint when the face is unchanged.
    if (instanceLabel->getFont().getTypefaceName() != font.getTypefaceName())
    {
        instanceLabel->setFont (font);
        instanceLabel->repaint();
    }
}

void MainComponent::showGlobalSettingsDialog()
{
    // Each click makes a fresh page, which reads settings.xml anew.
    settingsDialog.launch (std::make_unique<GlobalSettingsComponent> (&processor), TRANS ("Global Settings"));
}

void MainComponent::showRmsCompensationMenu()
{
    // The menu is rebuilt on every click, so the tick follows the current RmsOffset, rounded. Item
    // IDs are the index plus one, because 0 means the menu was dismissed.
    rmsCompensationMenu.clear();
    const int current = juce::roundToInt (processor.setting (Setting::RmsOffset));
    for (int i = 0; i < 5; ++i)
        rmsCompensationMenu.addItem (i + 1, compensationNames[i], true, i == current);
}

void MainComponent::handleRmsCompensationResult (int itemId)
{
    // Dismissal (0) and unknown IDs change nothing. Item 3, for example, sets RmsOffset to 2, the
    // K-12 entry.
    if (itemId < 1 || itemId > 5)
        return;

    processor.settingParams[(size_t) Setting::RmsOffset]->setPlainValue ((float) (itemId - 1));
    // A new compensation also raises the processor's reset flags for the readouts, the clip LED
    // and the hold needle.
    processor.resetReadouts = true;
    processor.resetClipLed = true;
    processor.resetHoldNeedle = true;
}

void MainComponent::buttonClicked (juce::Button* button)
{
    if (button == hideAllButton.get())
    {
        // The new state is written to the setting and laid out at once, rather than waiting for
        // the next timer tick.
        cachedHideAll = hideAllButton->getToggleState();
        processor.settingParams[(size_t) Setting::HideAll]->setValue (cachedHideAll ? 1.0f : 0.0f);
        updateVisibility();
        resized();
    }
    else if (button == globalSettingsButton.get())
    {
        showGlobalSettingsDialog();
    }
    else if (button == rmsCompensationButton.get())
    {
        showRmsCompensationMenu();
        // The host may close the editor while the menu is open.
        rmsCompensationMenu.showMenuAsync (juce::PopupMenu::Options(),
                                           [safe = juce::Component::SafePointer<MainComponent> (this)] (int result)
                                           {
                                               if (safe != nullptr)
                                                   safe->handleRmsCompensationResult (result);
                                           });
    }
}

// In dual view, shows an indicator for each trim the display mode hides whose value is not zero:
// in L/R view the mid and side trims, in M/S view the left and right. The indicator's position is
// the snapped value as a 0 to 1 fraction of its range. In a -12 to 12 dB range, for example, 6 dB
// gives 0.75.
void MainComponent::updateHiddenTrimIndicators()
{
    // Outside the dual view the indicators are only hidden, and only those still visible.
    if (! cachedDual)
    {
        for (auto& indicator : hiddenTrimIndicators)
            if (indicator->isVisible())
                indicator->setVisible (false);
        return;
    }

    const bool lrShown = processor.displayDuo.load() == displayDuoLR;
    const std::array<TrimParameter*, 2> hidden { lrShown ? processor.trimMid : processor.trimL,
                                                 lrShown ? processor.trimSide : processor.trimR };
    for (size_t i = 0; i < 2; ++i)
    {
        auto& indicator = *hiddenTrimIndicators[i];
        const auto& range = hidden[i]->getNormalisableRange();
        const float value = hidden[i]->get();
        const float position = range.convertTo0to1 (range.snapToLegalValue (value));
        indicator.setVisible (value != 0.0f);
        // Repainted only when the position moved: the timer must not redraw an unchanged knob.
        if (indicator.value != position)
        {
            indicator.value = position;
            indicator.repaint();
        }
    }
}

// Polls the processor every 100 ms and applies what changed: the skin, the global preferences,
// hide-all, the mono and dual state, the RMS button and the trim link.
void MainComponent::timerCallback()
{
    const int storedSkin = processor.skin.load();
    jassert (storedSkin >= 0 && storedSkin < numSkins); // the state reader keeps it in range
    const int skin = juce::jlimit (0, numSkins - 1, storedSkin);
    // The colour test also reapplies the skin when the instance label's background no longer
    // matches the skin's combo colour.
    if (skin != lastSkin
        || instanceLabel->findColour (juce::Label::backgroundColourId) != skinComboColours[(size_t) skin])
    {
        lastSkin = skin;
        applySkin (skin);
        updateVisibility();
    }

    // The Trim label belongs to the meters-only view and is hidden at once when that view is left.
    if (trimInUseLabel->isVisible() && ! processor.settingOn (Setting::ShowMetersOnly))
        trimInUseLabel->setVisible (false);

    const auto& prefs = *processor.globalSettings;
    if (prefs.knobMode.load() != cachedKnobMode || prefs.knobSensitivity.load() != cachedKnobSensitivity
        || (prefs.instanceLabelUsesStandardFont.load() ? 1 : 0) != cachedLabelStandardFont)
        applyGlobalPreferences();

    // A hide-all or mono change needs a new layout. A dual change does too, but it is checked
    // first so that resized runs at most once per tick.
    bool changed = false;
    const bool hideAll = processor.settingOn (Setting::HideAll);
    if (hideAllButton->getToggleState() != hideAll)
    {
        hideAllButton->setToggleState (hideAll, juce::dontSendNotification);
        cachedHideAll = hideAll;
        changed = true;
    }

    const bool monoInput = processor.monoInput.load();
    const bool forceMono = processor.settingOn (Setting::ForceMono);
    if (monoInput != cachedMono || forceMono != cachedForceMono)
    {
        cachedMono = monoInput;
        cachedForceMono = forceMono;
        changed = true;
    }

    const bool dual = processor.settingOn (Setting::ShowDualMeters);
    if (dual != cachedDual)
    {
        cachedDual = dual;
        resized();
    }
    else if (changed)
    {
        resized();
    }

    updateHiddenTrimIndicators();

    const bool rms = processor.meterType.load() == meterTypeRMS;
    if (rmsCompensationButton->isVisible() != rms)
        rmsCompensationButton->setVisible (rms);

    // The right knob is disabled while link is on. setEnabled runs only when the button state
    // equals the knob's enabled state, that is, when the enabled state is out of date.
    const bool linkOn = linkButton->getToggleState();
    auto& rightKnob = *trimKnobs[trimRight];
    if (linkOn == rightKnob.knob->isEnabled())
        rightKnob.setEnabled (! processor.link->get());

    // While linked, the right trim copies the left: a left trim at -3 dB sets the right to -3 dB
    // on the next tick.
    if (linkOn && processor.trimR->get() != processor.trimL->get())
        *processor.trimR = processor.trimL->get();

    // Visibility is refreshed on every tick, whether or not a flag changed.
    updateVisibility();
}

void MainComponent::applySkin (int skin)
{
    // An out-of-range skin asserts in debug builds and is ignored in release builds.
    jassert (skin >= 0 && skin < numSkins);
    if (skin < 0 || skin >= numSkins)
        return;

    const auto& row = skinRows[(size_t) skin];
    background->repaint();

    displaySoloSelector->setGlassType (skin);
    displayDuoSelector->setGlassType (skin);

    for (auto& indicator : hiddenTrimIndicators)
    {
        indicator->colour = juce::Colour (row.indicatorColour);
        indicator->repaint();
    }
    trimInUseColour = juce::Colour (row.trimColour);
    trimInUseShadow.setShadowProperties (
        juce::DropShadow (trimInUseColour.withAlpha ((juce::uint8) 0x80), (int) (5.0f * *scale), {}));
    trimInUseLabel->setColour (juce::Label::textColourId, trimInUseColour);

    auto& skinLookAndFeel = skins[skin];
    if (&getLookAndFeel() != &skinLookAndFeel)
        setLookAndFeel (&skinLookAndFeel);
    // The compensation menu uses the same skin look as the panel.
    rmsCompensationMenu.setLookAndFeel (&skinLookAndFeel);

    linkButton->shape = row.glassShape;
    for (auto* selector : { displaySoloSelector.get(), displayDuoSelector.get() })
        for (auto* b : selector->buttons)
        {
            b->shape = row.glassShape;
            b->repaint();
        }

    presetBrowser->applySkinColours();

    for (auto& overlay : meterOverlays)
        overlay->setSkin (skin);

    // These colours come from the skin look-and-feel just set, so they must be read after
    // setLookAndFeel.
    const auto boxBackground = getLookAndFeel().findColour (juce::ComboBox::backgroundColourId);
    const auto boxText = getLookAndFeel().findColour (juce::ComboBox::textColourId);
    for (auto* box : metersOnlyControls->selectorBoxes())
        box->setColour (juce::ComboBox::textColourId, boxText);
    auto& slider = *metersOnlyControls->referenceSlider;
    slider.setColour (juce::Slider::textBoxTextColourId, boxText);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, boxBackground);
    slider.setColour (juce::Slider::textBoxHighlightColourId, boxText);
    metersOnlyControls->lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, boxBackground);
    metersOnlyControls->lookAndFeel.setColour (juce::PopupMenu::textColourId, boxText);

    // Skins 0 to 3 decode their images on the first call and reuse them after that.
    const auto& images = knobImagesFor (skin);
    for (auto& composite : trimKnobs)
    {
        auto& knob = *composite->knob;
        knob.vectorStyle = row.vectorStyle;
        knob.pointerKind = row.pointerKind;
        knob.showGrip = row.showGrip;
        composite->dome->setVisible (row.dome);
        // The shadow shows only with a filmstrip; its opacity comes from the skin's row.
        composite->shadowImage->setVisible (images.filmstrip.isValid());
        composite->shadowImage->setAlpha (row.shadowOpacity);
        knob.setImages (images.filmstrip, images.staticOverlay, images.frameOverlay);
    }

    linkButton->setType (skin);

    // This is the colour the timer compares against skinComboColours to notice a stale skin.
    instanceLabel->setColour (juce::Label::backgroundColourId,
                              getLookAndFeel().findColour (juce::ComboBox::backgroundColourId));
    instanceLabel->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xffffffff));
    instanceLabel->setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xff000000));

    updateVisibility();
}

void MainComponent::resized()
{
    // Every position is a design value at scale 1, multiplied by *scale and rounded. At 0.44, for
    // example, R(37) + R(446) gives 16 + 196 = 212 for the top of the bottom row.
    const float s = *scale;
    auto R = [s] (float k) { return juce::roundToInt (k * s); };

    const bool mono = isMono();
    const bool dualSetting = processor.settingOn (Setting::ShowDualMeters);
    trimKnobs[trimLeft]->setLabelText (! mono && dualSetting ? "TRIM LEFT" : "TRIM");

    trimInUseShadow.setShadowProperties (
        juce::DropShadow (trimInUseColour.withAlpha ((juce::uint8) 0x80), (int) (5.0f * s), {}));

    // The flags are read afresh, so a layout requested from anywhere matches the processor's
    // current state.
    cachedMetersOnly = processor.settingOn (Setting::ShowMetersOnly);
    cachedShowLabel = processor.settingOn (Setting::ShowInstanceLabel);
    cachedMono = processor.monoInput.load();
    cachedHideAll = processor.settingOn (Setting::HideAll);
    lastSkin = juce::jlimit (0, numSkins - 1, (int) processor.skin.load());
    updateVisibility();

    const bool dual = dualSetting && ! mono;
    const bool metersOnly = cachedMetersOnly, hideAll = cachedHideAll;
    const int W = getWidth(), H = getHeight();
    // L is the instance label's height when it is shown. The meters-only view shifts content left
    // by mx and up by my, and my doubles when hide-all hides the top row.
    const int L = cachedShowLabel ? R (40) : 0;
    const int mx = metersOnly ? R (32) : 0;
    const int my = metersOnly ? (hideAll ? R (106) : R (53)) : 0;
    const int y0 = R (37) + R (446);

    if (cachedShowLabel)
        instanceLabel->setBounds (0, H - R (2) - L, W, R (2) + L);
    rmsCompensationButton->setBounds (R (266) - mx, R (292) - my, R (150), R (120));
    {
        // The four toggles sit in one row, each 175 design pixels wide.
        int x = R (32) - mx;
        for (auto* toggle : { forceMonoToggle.get(), valuesToggle.get(), holdToggle.get(), labelToggle.get() })
        {
            toggle->setBounds (x, R (76) - my, R (175), R (42));
            x += R (175);
        }
    }
    background->setBounds (0, 0, W, H);
    background->repaint();
    meterOverlays[0]->setBounds (R (60) - mx, R (138) - my, R (560), R (265));
    meterOverlays[1]->setBounds (R (683) - mx, R (138) - my, R (560), R (265));
    for (auto& overlay : meterOverlays)
        overlay->resized();
    hideAllButton->setBounds (R (-5), H - R (40) - L, R (40), R (40));

    const bool singleMetersOnly = metersOnly && ! dual;
    // a is the arrow buttons' x and d the dual-view arrow's offset from it, chosen per view. The
    // single regular view, for example, uses a 632 and d 20.
    const float a = metersOnly ? (dual ? 632.0f : 610.0f) : (dual ? 636.0f : 632.0f);
    const float d = dual ? 5.0f : (metersOnly ? 23.0f : 20.0f);
    const int arrowWidth = singleMetersOnly ? R (19) : R (28);
    // B is 1.5 times the scaled 28, truncated: at scale 0.44, R(28) is 12 and B is 18.
    const int B = (int) (1.5f * (float) R (28));
    dualViewButton->setBounds (R (a) - mx + R (d), R (248) - my, arrowWidth, 2 * R (28));
    // In the meters-only view this button moves to the bottom, a quarter of its height above the
    // instance label's band.
    metersOnlyButton->setBounds (R (a) - mx, metersOnly ? H - L - (int) (0.75f * (float) B) : R (428), B, B);
    // With mono input, the type selector and the calibration bar move right.
    selectors[typeSelector]->setBounds (mono ? R (105) : R (37), y0, R (112), R (94));
    calibrationBar->setBounds (mono ? R (485) : R (160), y0, R (112), R (94));

    // There are three layouts: meters-only, single and dual. Each sets bounds only for the
    // children it shows, and the rest keep their old bounds.
    if (metersOnly)
    {
        globalSettingsButton->setBounds (0, 0, R (100), R (26));
        presetBrowser->setBounds (R (217), R (-9), R (200), R (45));
        trimInUseLabel->setBounds (R (545), 0, R (59), R (25));
        metersOnlyControls->setBounds (R (22), H - (int) (0.8f * (float) R (30)) - L, R (570), R (30));
    }
    else if (! dual)
    {
        globalSettingsButton->setBounds (R (6), R (3), R (180), R (60));
        presetBrowser->setBounds (R (189), R (8), R (257), R (62));
        selectors[skinSelector]->setBounds (W - 2 * R (110), R (8), R (110), R (62));
        selectors[sizeSelector]->setBounds (W - R (110), R (8), R (110), R (62));
        displaySoloSelector->setBounds (R (430), y0, R (216), R (105));
        trimKnobs[trimLeft]->setBounds (R (254), R (446), R (175), R (198));
    }
    else
    {
        globalSettingsButton->setBounds (R (6), R (3), R (180), R (60));
        presetBrowser->setBounds (R (320), R (8), R (612), R (62));
        selectors[skinSelector]->setBounds (W - 2 * R (166), R (8), R (166), R (62));
        selectors[sizeSelector]->setBounds (W - R (166), R (8), R (166), R (62));
        displayDuoSelector->setBounds (R (1088), y0, R (144), R (105));
        // Each indicator sits one design pixel right of and 12 below the knob position of the trim
        // it stands for.
        hiddenTrimIndicators[0]->setBounds (R (1) + R (254), R (12) + R (446), R (175), R (175));
        trimKnobs[trimLeft]->setBounds (R (254), R (446), R (175), R (198));
        trimKnobs[trimMid]->setBounds (R (254), R (446), R (175), R (198));
        hiddenTrimIndicators[1]->setBounds (R (1) + R (878), R (12) + R (446), R (175), R (175));
        trimKnobs[trimRight]->setBounds (R (878), R (446), R (175), R (198));
        trimKnobs[trimSide]->setBounds (R (878), R (446), R (175), R (198));
        linkButton->setBounds (R (606), y0, R (101), R (101));
    }
}
