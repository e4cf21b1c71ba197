#include "gui/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

using qarn::test::OwnedEditor;
using qarn::test::runSlowTick;
using qarn::test::setSetting;

namespace
{
// Counts the layouts the editor asks for itself; a layout that a size change nests inside one
// is part of it.
class CountingEditor : public Editor
{
public:
    using Editor::Editor;

    void resized() override
    {
        if (depth++ == 0)
            ++layouts;
        Editor::resized();
        --depth;
    }

    int layouts = 0;

private:
    int depth = 0;
};

struct EditorSlowTick : testing::Test
{
    Processor processor;
};
} // namespace

// ForceMono collapses two meters to one within a slow tick and switches the dual view off for
// good; a slow tick sees nothing before its third timer tick.
TEST_F (EditorSlowTick, ForceMonoCollapsesTheDualViewAndKeepsItOff)
{
    setSetting (processor, Setting::ShowDualMeters, 1.0f);
    OwnedEditor editor (processor);
    const int dualWidth = editor->getWidth();

    setSetting (processor, Setting::ForceMono, 1.0f);
    editor->timerCallback();
    editor->timerCallback();
    EXPECT_EQ (editor->getWidth(), dualWidth);
    editor->timerCallback();
    EXPECT_LT (editor->getWidth(), dualWidth);
    EXPECT_FALSE (processor.settingOn (Setting::ShowDualMeters));

    setSetting (processor, Setting::ForceMono, 0.0f);
    runSlowTick (*editor);
    runSlowTick (*editor);
    EXPECT_LT (editor->getWidth(), dualWidth);
    EXPECT_FALSE (processor.settingOn (Setting::ShowDualMeters));
}

// A new compensation asks the audio block for one reset of the hold needle, the LED and the
// readouts; an unchanged one asks for nothing.
TEST_F (EditorSlowTick, CompensationChangeRaisesTheResetRequestsOnce)
{
    processor.meterType = meterTypeRMS;
    setSetting (processor, Setting::RmsOffset, 1.0f); // "+3dB (AES-17)"
    OwnedEditor editor (processor);
    runSlowTick (*editor);
    EXPECT_FALSE (processor.resetHoldNeedle);
    EXPECT_FALSE (processor.resetClipLed);
    EXPECT_FALSE (processor.resetReadouts);

    setSetting (processor, Setting::RmsOffset, 3.0f); // "K-14"
    runSlowTick (*editor);
    EXPECT_TRUE (processor.resetHoldNeedle);
    EXPECT_TRUE (processor.resetClipLed);
    EXPECT_TRUE (processor.resetReadouts);

    // The audio block consumes them; the next slow tick must not raise them again.
    processor.resetHoldNeedle = false;
    processor.resetClipLed = false;
    processor.resetReadouts = false;
    runSlowTick (*editor);
    EXPECT_FALSE (processor.resetHoldNeedle || processor.resetClipLed || processor.resetReadouts);
}

// The refresh preference reaches an open editor within a slow tick; an index from a damaged file
// takes the nearest rate.
TEST_F (EditorSlowTick, RefreshRateFollowsThePreference)
{
    processor.globalSettings->needleRefreshRate = needleRefreshFast;
    OwnedEditor editor (processor);
    EXPECT_EQ (editor->getTimerInterval(), 45);

    const struct
    {
        int32_t rate;
        int periodMs;
    } cases[] = { { needleRefreshSlow, 62 },
                  { needleRefreshLightning, 38 },
                  { needleRefreshNormal, 52 },
                  { 7, 62 },
                  { -1, 38 } };
    for (const auto& c : cases)
    {
        processor.globalSettings->needleRefreshRate = c.rate;
        runSlowTick (*editor);
        EXPECT_EQ (editor->getTimerInterval(), c.periodMs) << "rate " << c.rate;
    }
    processor.globalSettings->needleRefreshRate = needleRefreshFast;
}

// The tooltip window exists exactly while the preference is on.
TEST_F (EditorSlowTick, TooltipWindowFollowsThePreference)
{
    processor.globalSettings->tooltips = false;
    OwnedEditor editor (processor);
    runSlowTick (*editor);
    EXPECT_EQ (editor->getTooltipWindow(), nullptr);

    processor.globalSettings->tooltips = true;
    runSlowTick (*editor);
    ASSERT_NE (editor->getTooltipWindow(), nullptr);
    EXPECT_EQ (editor->getTooltipWindow()->getParentComponent(), nullptr);

    processor.globalSettings->tooltips = false;
    runSlowTick (*editor);
    EXPECT_EQ (editor->getTooltipWindow(), nullptr);
}

// Many things changing at once are laid out once; a quiet slow tick lays out nothing.
TEST_F (EditorSlowTick, ManyChangesCauseOneLayout)
{
    CountingEditor editor (processor);
    runSlowTick (editor);
    editor.layouts = 0;
    runSlowTick (editor);
    EXPECT_EQ (editor.layouts, 0);

    processor.guiSize = 5;
    processor.meterType = meterTypeRMS;
    processor.displaySolo = displaySoloLR;
    processor.displayDuo = displayDuoMS;
    processor.globalSettings->needleRefreshRate = needleRefreshSlow;
    setSetting (processor, Setting::ShowDualMeters, 1.0f);
    setSetting (processor, Setting::ShowMetersOnly, 1.0f);
    setSetting (processor, Setting::ShowInstanceLabel, 1.0f);
    setSetting (processor, Setting::ShowHoldNeedle, 1.0f);
    runSlowTick (editor);
    EXPECT_EQ (editor.layouts, 1);
    EXPECT_EQ (editor.getWidth(), 874); // meters-only, two meters at "200%"

    // HideAll lays out at once, and then no second time.
    editor.layouts = 0;
    processor.guiSize = 4;
    setSetting (processor, Setting::HideAll, 1.0f);
    runSlowTick (editor);
    EXPECT_EQ (editor.layouts, 1);
    processor.globalSettings->needleRefreshRate = needleRefreshFast;
}
