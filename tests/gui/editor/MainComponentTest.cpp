/*
 * Checks MainComponent, the editor's main panel, without a window. The fixture builds a Processor,
 * sets its view state through settings and fields, creates the panel with a scale of 0.44, and
 * sizes it the way the editor does for the current view. Tests then change processor state or call
 * panel methods and run the message loop past the 100 ms timers. They check which controls show,
 * their bounds, enabled states, skin styling, texts and repaint requests. State must be applied
 * before layOut, since layOut reads the processor to choose the size.
 */
#include "gui/editor/MainComponent.h"
#include "engine/Processor.h"
#include "engine/SharedStaticData.h"
#include "gui/GuiTestSupport.h"
#include "gui/editor/CalibrationBarSliderComponentBig.h"
#include "gui/editor/MetersOnlyControlsComponent.h"
#include "gui/editor/PresetBrowserComponent.h"
#include "gui/editor/VuTopControlsComponent.h"
#include "gui/kit/widgets/ArrowButton_Param.h"
#include "gui/kit/widgets/GlassButton_Param.h"
#include "gui/kit/widgets/Label_Instance.h"
#include "gui/kit/widgets/RadioButton_Int.h"
#include "gui/kit/widgets/RotaryIndicatorComponent.h"
#include "gui/kit/widgets/SuperComboBox_Int.h"
#include "gui/kit/widgets/SuperKnobComposed_Param.h"
#include "gui/kit/widgets/TextButton_Orvandell.h"
#include "gui/kit/widgets/TextButton_TwoStates_Orvandell.h"
#include "gui/kit/widgets/ToggleButton_Param.h"

#include <gtest/gtest.h>

namespace
{
// Tests fill this positionally, so field order matters: monoInput, dual, metersOnly, hideAll,
// displayDuo, label, trimL, trimR, link, disableHidden, meterType. For example { false, true,
// false, false, 0, false, 4.5f, -2.0f, false } is the dual LR view with left trim 4.5 dB, right
// trim -2 dB and link off.
struct ViewState
{
    bool monoInput = false, dual = false, metersOnly = false, hideAll = false;
    int displayDuo = 0;
    bool label = false;
    float trimL = 0.0f, trimR = 0.0f;
    bool link = false;
    bool disableHidden = false;
    int meterType = 0;
};

struct PanelFixture : public ::testing::Test
{
    Processor processor;
    // The panel receives this field's address; layOut and the expected geometry use the same
    // value.
    float scale = 0.44f;
    std::unique_ptr<MainComponent> panel;

    PanelFixture()
    {
        // The state reader gives every test the same start: two meters off, nothing in use.
        apply ({});
        // Built after apply, so the panel's constructor already sees the default view.
        panel = std::make_unique<MainComponent> (processor, &scale);
        layOut();
    }

    void setSetting (int index, bool on) { processor.settingParams[(size_t) index]->setPlainValue (on ? 1.0f : 0.0f); }

    // Every field is written on each call, including clearing ForceMono, so one table case never
    // inherits state from the one before.
    void apply (const ViewState& v)
    {
        processor.monoInput = v.monoInput;
        setSetting (Setting::ShowDualMeters, v.dual);
        setSetting (Setting::ShowMetersOnly, v.metersOnly);
        setSetting (Setting::HideAll, v.hideAll);
        setSetting (Setting::ShowInstanceLabel, v.label);
        setSetting (Setting::ForceMono, false);
        processor.displayDuo = v.displayDuo;
        processor.meterType = v.meterType;
        *processor.trimL = v.trimL;
        *processor.trimR = v.trimR;
        *processor.link = v.link;
        processor.globalSettings->disableParamsIfHiddenOnGUI = v.disableHidden;
    }

    // The size the editor gives the panel for the current view, then a layout.
    void layOut()
    {
        // Rounds a design size to panel pixels: with scale 0.44, 682 becomes 300 and 1312 becomes
        // 577.
        auto S = [this] (float v) { return juce::roundToInt (v * scale); };
        // Dual is shown only when the setting is on and the input is neither mono nor forced to
        // mono, so the mono-input case lays out single even if ShowDualMeters were set.
        const bool dual = processor.settingOn (Setting::ShowDualMeters) && ! processor.monoInput.load()
                          && ! processor.settingOn (Setting::ForceMono);
        const bool metersOnly = processor.settingOn (Setting::ShowMetersOnly);
        const bool hideAll = processor.settingOn (Setting::HideAll);
        // In meters-only view, a dual 1248 becomes 549 and a single 619 becomes 272.
        const int width = metersOnly ? S (dual ? 1248 : 619) : S (dual ? 1312 : 682);
        // 654 becomes 288, and meters-only gives 180, or 143 with HideAll; the instance label
        // below adds 18.
        int height = metersOnly ? S (hideAll ? 325 : 408) : S (654);
        if (processor.settingOn (Setting::ShowInstanceLabel))
            height += S (40);
        panel->setSize (width, height);
        // setSize calls resized only when the size changes, and many view changes keep the size,
        // so the layout is forced explicitly.
        panel->resized();
    }

    // Fixed order; visibleControls lists names in this order, so the expected strings in the table
    // must follow it.
    std::vector<std::pair<std::string, juce::Component*>> controls() const
    {
        auto& p = *panel;
        return {
            { "settings", p.globalSettingsButton.get() },
            { "label", p.instanceLabel.get() },
            { "trimInUse", p.trimInUseLabel.get() },
            { "dualArrow", p.dualViewButton.get() },
            { "metersOnlyArrow", p.metersOnlyButton.get() },
            { "values", p.valuesToggle.get() },
            { "hold", p.holdToggle.get() },
            { "labelToggle", p.labelToggle.get() },
            { "forceMono", p.forceMonoToggle.get() },
            { "trimL", p.trimKnobs[0].get() },
            { "trimR", p.trimKnobs[1].get() },
            { "trimM", p.trimKnobs[2].get() },
            { "trimS", p.trimKnobs[3].get() },
            { "link", p.linkButton.get() },
            { "skin", p.selectors[0].get() },
            { "size", p.selectors[1].get() },
            { "type", p.selectors[2].get() },
            { "displaySolo", p.displaySoloSelector.get() },
            { "displayDuo", p.displayDuoSelector.get() },
            { "overlay0", p.meterOverlays[0].get() },
            { "overlay1", p.meterOverlays[1].get() },
            { "hideAll", p.hideAllButton.get() },
            { "metersOnlyControls", p.metersOnlyControls.get() },
            { "presets", p.presetBrowser.get() },
        };
    }

    std::string visibleControls() const
    {
        // Names are joined with single spaces and no leading space, e.g. "overlay0 hideAll".
        std::string names;
        for (const auto& [name, component] : controls())
            if (component->isVisible())
                names += (names.empty() ? "" : " ") + name;
        return names;
    }

    // One turn of every 100 ms timer (the panel's and its widgets').
    static void tick() { qarn::test::runMessageLoopFor (230); }
};
} // namespace

// The seventeen rules over the views: which controls show, and whether the calibration bar takes input.
TEST_F (PanelFixture, VisibilityTable)
{
    // These four toggles show in every view except the HideAll ones.
    const std::string common = "values hold labelToggle forceMono";
    // Calibration is disabled for meter type 2 and in every meters-only case. Trim-in-use shows in
    // meters-only view when a trim is nonzero, except when disableHidden is set or when link
    // covers a right-only trim. With HideAll, only the label, the overlays and the HideAll button
    // remain.
    const struct
    {
        const char* name;
        ViewState state;
        std::string visible;
        bool calibrationEnabled;
    } cases[] = {
        { "single",
          {},
          "settings dualArrow metersOnlyArrow " + common + " trimL skin size type displaySolo overlay0 presets",
          true },
        { "dual LR",
          { false, true },
          "settings dualArrow metersOnlyArrow " + common
              + " trimL trimR link skin size type displayDuo overlay0 overlay1 presets",
          true },
        { "dual MS",
          { false, true, false, false, 1 },
          "settings dualArrow metersOnlyArrow " + common
              + " trimM trimS skin size type displayDuo overlay0 overlay1 presets",
          true },
        { "mono input",
          { true },
          "settings metersOnlyArrow " + common + " trimL skin size type overlay0 presets",
          true },
        { "single RMS",
          { false, false, false, false, 0, false, 0, 0, false, false, 2 },
          "settings dualArrow metersOnlyArrow " + common + " trimL skin size type displaySolo overlay0 presets",
          false },
        { "meters-only, label, left trim in use",
          { false, false, true, false, 0, true, 3.0f },
          "settings label trimInUse dualArrow metersOnlyArrow " + common
              + " overlay0 hideAll metersOnlyControls presets",
          false },
        { "meters-only, trim in use but hidden trims disabled",
          { false, false, true, false, 0, false, 3.0f, 0, false, true },
          "settings dualArrow metersOnlyArrow " + common + " overlay0 hideAll metersOnlyControls presets",
          false },
        { "meters-only HideAll, label, trim in use",
          { false, false, true, true, 0, true, 3.0f },
          "label overlay0 hideAll",
          false },
        { "meters-only dual, right trim with link on",
          { false, true, true, false, 0, false, 0.0f, 2.0f, true },
          "settings dualArrow metersOnlyArrow " + common + " overlay0 overlay1 hideAll metersOnlyControls presets",
          false },
        { "meters-only dual, right trim with link off",
          { false, true, true, false, 0, false, 0.0f, 2.0f, false },
          "settings trimInUse dualArrow metersOnlyArrow " + common
              + " overlay0 overlay1 hideAll metersOnlyControls presets",
          false },
        { "meters-only mono HideAll", { true, false, true, true }, "overlay0 hideAll", false },
    };

    // The calibration bar stays visible in every view, even when it is disabled.
    for (const auto& c : cases)
    {
        apply (c.state);
        layOut();
        EXPECT_EQ (visibleControls(), c.visible) << c.name;
        EXPECT_EQ (panel->calibrationBar->isEnabled(), c.calibrationEnabled) << c.name;
        EXPECT_TRUE (panel->calibrationBar->isVisible()) << c.name;
    }
}

TEST_F (PanelFixture, LayoutAt100PercentInTheThreeViews)
{
    // The same rounding as layOut, so the expected bounds follow the fixture's scale.
    auto R = [this] (float k) { return juce::roundToInt (k * scale); };

    // Dual LR: the link button and right trim have absolute positions, and the selectors are wide
    // with titles.
    apply ({ false, true });
    layOut();
    EXPECT_EQ (panel->linkButton->getBounds(), juce::Rectangle<int> (267, 212, 44, 44));
    EXPECT_EQ (panel->trimKnobs[1]->getX(), 386);
    EXPECT_EQ (panel->selectors[0]->getWidth(), R (166));
    EXPECT_EQ (panel->selectors[1]->getWidth(), R (166));
    EXPECT_TRUE (panel->selectors[0]->titleVisible);
    EXPECT_EQ (panel->trimKnobs[0]->titleLabel->getText(), "TRIM LEFT");

    // Single view: the selectors narrow to R(110), drop their titles, and the left trim's title
    // loses "LEFT".
    apply ({});
    layOut();
    EXPECT_EQ (panel->selectors[0]->getWidth(), R (110));
    EXPECT_FALSE (panel->selectors[0]->titleVisible);
    EXPECT_EQ (panel->selectors[2]->getX(), R (37));
    EXPECT_EQ (panel->calibrationBar->getX(), R (160));
    EXPECT_EQ (panel->trimKnobs[0]->titleLabel->getText(), "TRIM");

    // Mono input moves the type selector and the calibration bar further right than in the single
    // stereo view.
    apply ({ true });
    layOut();
    EXPECT_EQ (panel->selectors[2]->getX(), R (105));
    EXPECT_EQ (panel->calibrationBar->getX(), R (485));

    // Meters-only with HideAll against the normal view, both dual.
    apply ({ false, true });
    layOut();
    std::vector<juce::Rectangle<int>> normal;
    // These controls move by one common offset between the normal view and meters-only view.
    const std::vector<juce::Component*> shifted { panel->rmsCompensationButton.get(), panel->forceMonoToggle.get(),
                                                  panel->valuesToggle.get(),          panel->holdToggle.get(),
                                                  panel->labelToggle.get(),           panel->meterOverlays[0].get(),
                                                  panel->meterOverlays[1].get() };
    for (auto* c : shifted)
        normal.push_back (c->getBounds());
    const auto arrowY = panel->dualViewButton->getY();
    const auto typeBounds = panel->selectors[2]->getBounds();
    const auto calBounds = panel->calibrationBar->getBounds();
    const auto hideAllX = panel->hideAllButton->getX();

    // With HideAll the offset is (-R(32), -R(106)), that is (-14, -47) at 0.44, while the type
    // selector, calibration bar and HideAll button X stay put.
    apply ({ false, true, true, true });
    layOut();
    for (size_t i = 0; i < shifted.size(); ++i)
        EXPECT_EQ (shifted[i]->getBounds(), normal[i].translated (-R (32), -R (106))) << i;
    EXPECT_EQ (panel->dualViewButton->getY(), arrowY - R (106));
    EXPECT_EQ (panel->selectors[2]->getBounds(), typeBounds);
    EXPECT_EQ (panel->calibrationBar->getBounds(), calBounds);
    EXPECT_EQ (panel->hideAllButton->getX(), hideAllX);
    // R(-40) rounds to -18 and R(40) to 18, so this asserts the button's bottom sits exactly on
    // the panel's bottom edge.
    EXPECT_EQ (panel->hideAllButton->getBottom(), panel->getHeight() + R (-40) + R (40));

    // The instance label hugs the bottom edge in every view.
    apply ({ false, true, true, true, 0, true });
    layOut();
    // Full width, with height R(2) + R(40) = 1 + 18 = 19 at 0.44.
    EXPECT_EQ (panel->instanceLabel->getBounds(),
               juce::Rectangle<int> (0, panel->getHeight() - R (2) - R (40), panel->getWidth(), R (2) + R (40)));

    // Meters-only, HideAll off: shifted up by R(53) only; compact controls above the bottom edge.
    apply ({ false, true, true, false });
    layOut();
    // Without HideAll the vertical shift is only R(53) = 23.
    EXPECT_EQ (panel->valuesToggle->getBounds(), normal[2].translated (-R (32), -R (53)));
    // R(30) = 13 and (int)(0.8 * 13) = 10, so the compact controls start 10 px above the bottom
    // edge, R(22) = 10 from the left and R(570) = 251 wide.
    EXPECT_EQ (panel->metersOnlyControls->getBounds(),
               juce::Rectangle<int> (R (22), panel->getHeight() - (int) (0.8f * (float) R (30)), R (570), R (30)));
}

TEST_F (PanelFixture, LinkDisablesTheRightKnobAndTheRightTrimFollowsWithTheHostTold)
{
    // Counts parameter-change notifications for the right trim's index only, so changes to other
    // parameters don't count.
    struct HostListener : juce::AudioProcessorListener
    {
        int rightTrimChanges = 0;
        int rightIndex = -1;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            rightTrimChanges += index == rightIndex ? 1 : 0;
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    } host;
    host.rightIndex = processor.trimR->getParameterIndex();
    // Removed again at the end, because the listener is a local that dies before the processor.
    processor.addListener (&host);

    // Dual LR with left 4.5 dB, right -2 dB and link off, so the two trims start different.
    apply ({ false, true, false, false, 0, false, 4.5f, -2.0f, false });
    layOut();
    tick();
    EXPECT_TRUE (panel->trimKnobs[1]->knob->isEnabled());
    EXPECT_FLOAT_EQ (processor.trimR->get(), -2.0f);

    *processor.link = true;
    tick();
    EXPECT_FALSE (panel->trimKnobs[1]->knob->isEnabled());
    // With link on, the right trim takes the left's value and the host hears about it at least
    // once.
    EXPECT_FLOAT_EQ (processor.trimR->get(), 4.5f);
    EXPECT_GE (host.rightTrimChanges, 1);

    *processor.link = false;
    tick();
    EXPECT_TRUE (panel->trimKnobs[1]->knob->isEnabled());
    processor.removeListener (&host);
}

TEST_F (PanelFixture, CompensationMenuSetsRmsOffsetAndRaisesTheResets)
{
    auto& offset = *processor.settingParams[(size_t) Setting::RmsOffset];
    // Offset 1 should show the second item ticked, since item ids are offset + 1.
    offset.setPlainValue (1.0f);

    panel->showRmsCompensationMenu();
    EXPECT_EQ (panel->rmsCompensationMenu.getNumItems(), 5);
    {
        juce::PopupMenu::MenuItemIterator it (panel->rmsCompensationMenu);
        const char* const texts[] = { "no compensation", "+3dB (AES-17)", "K-12", "K-14", "K-20" };
        int i = 0;
        while (it.next())
        {
            EXPECT_EQ (it.getItem().text, texts[i]);
            EXPECT_EQ (it.getItem().itemID, i + 1);
            EXPECT_EQ (it.getItem().isTicked, i == 1);
            ++i;
        }
    }

    // 0, 6 and -1 fall outside ids 1 to 5, so each must leave the offset and all three reset flags
    // untouched.
    for (int ignored : { 0, 6, -1 })
    {
        panel->handleRmsCompensationResult (ignored);
        EXPECT_FLOAT_EQ (offset.value.load(), 1.0f) << ignored;
        EXPECT_FALSE (processor.resetReadouts.load() || processor.resetClipLed.load()
                      || processor.resetHoldNeedle.load());
    }

    // Id 4 sets offset 3 and raises the readout, clip LED and hold needle resets together.
    panel->handleRmsCompensationResult (4);
    EXPECT_FLOAT_EQ (offset.value.load(), 3.0f);
    EXPECT_TRUE (processor.resetReadouts.load());
    EXPECT_TRUE (processor.resetClipLed.load());
    EXPECT_TRUE (processor.resetHoldNeedle.load());
}

TEST_F (PanelFixture, ASkinChangedElsewhereLandsWithinATick)
{
    // Set on the processor, not the panel, so the panel's own timer has to notice the change.
    processor.skin = 6;
    tick();
    EXPECT_EQ (&panel->getLookAndFeel(), &panel->skins[6]);
    EXPECT_EQ (panel->instanceLabel->findColour (juce::Label::backgroundColourId).getARGB(), 0xff343c25u);

    // A label colour changed behind the panel's back is put right too.
    panel->instanceLabel->setColour (juce::Label::backgroundColourId, juce::Colours::red);
    // The tick puts the skin's label colour back after the direct overwrite.
    tick();
    EXPECT_EQ (panel->instanceLabel->findColour (juce::Label::backgroundColourId).getARGB(), 0xff343c25u);
}

TEST_F (PanelFixture, KnobModesSensitivityAndLabelFontFollowThePreferences)
{
    auto& prefs = *processor.globalSettings;
    const struct
    {
        int mode;
        float sensitivity;
        juce::Slider::SliderStyle style;
        int dragDistance;
    } cases[] = {
        { 0, 1.2f, juce::Slider::RotaryVerticalDrag, 600 },
        { 0, 5.0f, juce::Slider::RotaryVerticalDrag, 900 },
        { 0, 0.1f, juce::Slider::RotaryVerticalDrag, 150 },
        { 1, 1.0f, juce::Slider::RotaryHorizontalDrag, 150 }, // modes 1 and 2 keep the last distance
        { 2, 1.6f, juce::Slider::RotaryHorizontalVerticalDrag, 150 },
        { 7, 1.0f, juce::Slider::RotaryHorizontalVerticalDrag, 150 }, // unknown modes change nothing
    };
    for (const auto& c : cases)
    {
        prefs.knobMode = c.mode;
        prefs.knobSensitivity = c.sensitivity;
        tick();
        for (auto& knob : panel->trimKnobs)
        {
            EXPECT_EQ (knob->knob->getSliderStyle(), c.style) << c.mode;
            EXPECT_EQ (knob->knob->getMouseDragSensitivity(), c.dragDistance) << c.mode << " " << c.sensitivity;
        }
    }

    // Both names come from the embedded typefaces, and the ASSERT_NE makes sure the font checks
    // can tell them apart.
    const auto standard = juce::Font (embeddedTypefaces()[typefaceStandard]).getTypefaceName();
    const auto casual = juce::Font (embeddedTypefaces()[typefaceLabel]).getTypefaceName();
    ASSERT_NE (standard, casual);
    EXPECT_EQ (panel->instanceLabel->getFont().getTypefaceName(), casual);
    prefs.instanceLabelUsesStandardFont = true;
    tick();
    EXPECT_EQ (panel->instanceLabel->getFont().getTypefaceName(), standard);
    prefs.instanceLabelUsesStandardFont = false;
    tick();
    EXPECT_EQ (panel->instanceLabel->getFont().getTypefaceName(), casual);
}

TEST_F (PanelFixture, HideAllClickWritesTheSettingAndLaysOut)
{
    // Meters-only view, because that is where the HideAll button shows.
    apply ({ false, false, true });
    layOut();
    ASSERT_TRUE (panel->hideAllButton->isVisible());
    EXPECT_FALSE (panel->hideAllButton->getToggleState());
    const auto toggleY = panel->valuesToggle->getY();

    panel->hideAllButton->triggerClick();
    qarn::test::runMessageLoopFor (20);
    EXPECT_TRUE (processor.settingOn (Setting::HideAll));
    EXPECT_FALSE (panel->globalSettingsButton->isVisible());
    EXPECT_FALSE (panel->metersOnlyControls->isVisible());
    // Moving from the meters-only offset to the HideAll offset shifts the toggle by R(53) - R(106)
    // = 23 - 47 = -24.
    EXPECT_EQ (panel->valuesToggle->getY(), toggleY + juce::roundToInt (53 * scale) - juce::roundToInt (106 * scale));

    panel->hideAllButton->triggerClick();
    qarn::test::runMessageLoopFor (20);
    EXPECT_FALSE (processor.settingOn (Setting::HideAll));
    EXPECT_TRUE (panel->metersOnlyControls->isVisible());

    // Set from elsewhere: the button follows on the next tick.
    setSetting (Setting::HideAll, true);
    tick();
    EXPECT_TRUE (panel->hideAllButton->getToggleState());
    EXPECT_FALSE (panel->presetBrowser->isVisible());
}

TEST_F (PanelFixture, HiddenTrimIndicatorsShowTheTrimsWhoseKnobsAreHidden)
{
    // Dual LR with the left trim at 6 dB and the mid trim set below to -12 dB, so each display
    // mode has exactly one hidden trim in use.
    apply ({ false, true, false, false, 0, false, 6.0f, 0.0f });
    *processor.trimMid = -12.0f;
    layOut();
    tick();
    // Display LR: the indicators stand for mid (in use) and side (at 0).
    EXPECT_TRUE (panel->hiddenTrimIndicators[0]->isVisible());
    EXPECT_FALSE (panel->hiddenTrimIndicators[1]->isVisible());
    // Maps -24 to +24 dB onto 0 to 1: (-12 + 24) / 48 = 0.25.
    EXPECT_FLOAT_EQ (panel->hiddenTrimIndicators[0]->value, 0.25f); // -12 dB on -24...+24

    processor.displayDuo = 1; // MS: they stand for left (6 dB) and right (0)
    tick();
    EXPECT_TRUE (panel->hiddenTrimIndicators[0]->isVisible());
    EXPECT_FALSE (panel->hiddenTrimIndicators[1]->isVisible());
    // (6 + 24) / 48 = 0.625, the left trim's value.
    EXPECT_FLOAT_EQ (panel->hiddenTrimIndicators[0]->value, 0.625f);

    setSetting (Setting::ShowDualMeters, false);
    tick();
    // Single view hides both indicators whatever the trims hold.
    EXPECT_FALSE (panel->hiddenTrimIndicators[0]->isVisible());
    *processor.trimMid = 0.0f;
}

// Per skin: glass shape, knob drawing, indicator and "Trim" colours, the label's colours.
TEST_F (PanelFixture, SkinTable)
{
    // Each table is indexed by skin number, 0 to 7, matching the loop below.
    const int shapes[] = { 0, 0, 0, 0, 2, 1, 1, 1 };
    const int styles[] = { 0, 0, 0, 0, 3, 0, 1, 0 };
    const int pointers[] = { 0, 0, 0, 0, 0, 1, 0, 1 };
    const bool grips[] = { false, false, false, false, false, false, true, true };
    const juce::uint32 indicatorColours[] = { 0xff287100, 0xff31ff00, 0xff31ff00, 0xff31ff00,
                                              0xff31ff00, 0xff226000, 0xff31ff00, 0xff31ff00 };
    const juce::uint32 trimColours[] = { 0xff056b05, 0xff24ca24, 0xff2ec82e, 0xff2ed32e,
                                         0xff2ed32e, 0xff056b05, 0xff3cff3c, 0xff2bee2b };
    // A separate set of look-and-feels gives the reference background colour for each skin's
    // label.
    SkinLookAndFeels skins;

    for (int skin = 0; skin < 8; ++skin)
    {
        processor.skin = skin;
        // Applied directly after setting the processor's skin, so no tick is needed.
        panel->applySkin (skin);
        EXPECT_EQ (panel->linkButton->shape, shapes[skin]) << skin;
        EXPECT_EQ (panel->linkButton->getType(), skin);
        for (auto* b : panel->displaySoloSelector->buttons)
            EXPECT_EQ (b->shape, shapes[skin]) << skin;
        for (auto& knob : panel->trimKnobs)
        {
            EXPECT_EQ (knob->knob->vectorStyle, styles[skin]) << skin;
            EXPECT_EQ (knob->knob->pointerKind, pointers[skin]) << skin;
            EXPECT_EQ (knob->knob->showGrip, grips[skin]) << skin;
            // Skins 0 to 3 draw from a filmstrip with a shadow, only skin 4 shows the dome, and
            // only skins 1 to 3 have the two overlays.
            EXPECT_EQ (knob->knob->filmstrip.isValid(), skin < 4) << skin;
            EXPECT_EQ (knob->shadowImage->isVisible(), skin < 4) << skin;
            EXPECT_EQ (knob->dome->isVisible(), skin == 4) << skin;
        }
        EXPECT_EQ (panel->trimKnobs[0]->knob->staticOverlay.isValid(), skin >= 1 && skin <= 3) << skin;
        EXPECT_EQ (panel->trimKnobs[0]->knob->frameOverlay.isValid(), skin >= 1 && skin <= 3) << skin;
        for (auto& indicator : panel->hiddenTrimIndicators)
            EXPECT_EQ (indicator->colour.getARGB(), indicatorColours[skin]) << skin;
        EXPECT_EQ (panel->trimInUseLabel->findColour (juce::Label::textColourId).getARGB(), trimColours[skin]);
        EXPECT_EQ (panel->instanceLabel->findColour (juce::Label::backgroundColourId),
                   skins[skin].findColour (juce::ComboBox::backgroundColourId));
        EXPECT_EQ (panel->instanceLabel->findColour (juce::Label::backgroundWhenEditingColourId).getARGB(),
                   0xffffffffu);
        EXPECT_EQ (panel->instanceLabel->findColour (juce::Label::textWhenEditingColourId).getARGB(), 0xff000000u);
        EXPECT_EQ (panel->meterOverlays[0]->getSkin(), skin);
    }
}

// From skin 3 to skin 4 the knobs lose filmstrip and shadow, gain the dome, and draw a chickenhead.
TEST_F (PanelFixture, NeonToBrownDrawsTheChickenhead)
{
    // Dual view, so a trim knob is laid out at its full size for the renders.
    apply ({ false, true });
    layOut();
    processor.skin = 3;
    tick();
    auto& knob = *panel->trimKnobs[0];
    ASSERT_TRUE (knob.knob->filmstrip.isValid());
    ASSERT_TRUE (knob.shadowImage->isVisible());
    // Rendered before the switch, as the filmstrip reference.
    const auto neon = qarn::test::renderComponent (*knob.knob);

    processor.skin = 4;
    tick();
    EXPECT_FALSE (knob.knob->filmstrip.isValid());
    EXPECT_FALSE (knob.shadowImage->isVisible());
    EXPECT_TRUE (knob.dome->isVisible());
    const auto chickenhead = qarn::test::renderComponent (*knob.knob);

    // Against the plain disc in the same colours: the chickenhead is a different drawing.
    knob.knob->vectorStyle = 0;
    const auto disc = qarn::test::renderComponent (*knob.knob);
    // Restores style 3, so the knob is left as skin 4 set it.
    knob.knob->vectorStyle = 3;

    using qarn::test::differingPixels;
    // Each drawing must differ from the others in more than a tenth of its pixels.
    const int area = chickenhead.getWidth() * chickenhead.getHeight();
    EXPECT_GT (differingPixels (chickenhead, disc), area / 10);
    EXPECT_GT (differingPixels (chickenhead, neon), area / 10);

    qarn::test::ContactSheet sheet (3);
    sheet.add (neon, "neon filmstrip");
    sheet.add (chickenhead, "brown chickenhead");
    sheet.add (disc, "disc");
    sheet.write ("panel-knob-neon-to-brown");
}

// With nothing changing, the panel's and its widgets' timers repaint nothing; a skin change
// renders the background once per snapshot; a view change lays out once.
TEST_F (PanelFixture, RepaintsOnlyOnChange)
{
    apply ({ false, true });
    layOut();
    tick();
    // Counters on the panel, its background and each trim knob separate panel-level repaints from
    // widget-level ones.
    auto& panelCounter = qarn::test::installRepaintCounter (*panel);
    auto& backgroundCounter = qarn::test::installRepaintCounter (*panel->background);
    std::vector<qarn::test::RepaintCounter*> knobCounters;
    for (auto& knob : panel->trimKnobs)
        knobCounters.push_back (&qarn::test::installRepaintCounter (*knob->knob));

    // Installing a counter asks for one repaint itself.
    panelCounter.reset();
    backgroundCounter.reset();
    for (auto* c : knobCounters)
        c->reset();

    // One idle second covers several timer turns with nothing changed; none of them may ask for a
    // repaint.
    qarn::test::runMessageLoopFor (1000);
    EXPECT_EQ (panelCounter.requests, 0);
    EXPECT_EQ (backgroundCounter.requests, 0);
    for (auto* c : knobCounters)
        EXPECT_EQ (c->requests, 0);

    processor.skin = 5;
    tick();
    EXPECT_GE (backgroundCounter.requests, 1);
    backgroundCounter.reset();
    // After the request count is reset, one full render must paint the background exactly once.
    qarn::test::renderComponent (*panel);
    EXPECT_EQ (backgroundCounter.paints, 1);

    backgroundCounter.reset();
    setSetting (Setting::ShowDualMeters, false);
    tick();
    // Leaving dual view changes the size once, which must give exactly one background repaint
    // request.
    EXPECT_EQ (backgroundCounter.requests, 1) << "one layout, one background repaint";
}

TEST_F (PanelFixture, TextsAndTooltips)
{
    EXPECT_EQ (panel->trimInUseLabel->getText(), "Trim");
    EXPECT_EQ (panel->trimInUseLabel->getTooltip(), "indicates, that one of the trim controls is used");
    EXPECT_EQ (panel->linkButton->mainText, "LINK");
    EXPECT_FLOAT_EQ (panel->linkButton->fontFactor, 0.24f);
    EXPECT_EQ (panel->selectors[0]->titleLabel.getText(), "SKIN:");
    EXPECT_EQ (panel->selectors[1]->titleLabel.getText(), "SIZE:");
    EXPECT_EQ (panel->selectors[2]->titleLabel.getText(), "TYPE");
    // Item indices are zero-based, so index 7 is the eighth skin and index 5 the sixth size.
    EXPECT_EQ (panel->selectors[0]->comboBox.getItemText (7), "sky");
    EXPECT_EQ (panel->selectors[1]->comboBox.getItemText (5), "200%");
    EXPECT_EQ (panel->selectors[2]->comboBox.getItemText (2), "RMS");
    EXPECT_EQ (panel->forceMonoToggle->getButtonText(), "FORCE MONO");
    EXPECT_EQ (panel->hideAllButton->onText, "+");
    EXPECT_EQ (panel->hideAllButton->offText, "-");
    EXPECT_EQ (panel->trimKnobs[1]->knob->getTooltip(), "Right Gain in dB");
    EXPECT_EQ (panel->dualViewButton->getTooltip(), "switch between dual and single meter view");
    EXPECT_EQ (panel->rmsCompensationButton->getButtonText(), "");
    EXPECT_FALSE (panel->rmsCompensationButton->getClickingTogglesState());
    // The solo display selector has three buttons, and the duo selector's second button reads
    // "MS".
    EXPECT_EQ (panel->displaySoloSelector->buttons.size(), 3);
    EXPECT_EQ (panel->displayDuoSelector->buttons[1]->mainText, "MS");
}
