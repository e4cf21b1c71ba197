#include "engine/Processor.h"
#include "gui/GuiTestSupport.h"
#include "gui/editor/CalibrationBarSliderComponentBig.h"
#include "gui/editor/Editor.h"
#include "gui/editor/MainComponent.h"
#include "gui/editor/MetersOnlyControlsComponent.h"
#include "gui/kit/widgets/ComboBox_Orvandell.h"
#include "gui/kit/widgets/Label_Orvandell.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The panel's "CAL" bar and the meters-only view's bar edit the reference level of the current
// meter type: CalVU for VU, CalDIN for DIN, nothing for RMS. Both go through one table.

namespace
{
// One of the two bars, as the table drives it: its slider and its timer.
struct Bar
{
    const char* name;
    bool hidesForRms; // the meters-only bar disappears; the panel disables the CAL bar instead
    std::function<std::unique_ptr<juce::Component> (Processor&)> make;
    std::function<juce::Slider&(juce::Component&)> slider;
    std::function<void (juce::Component&)> tick;
};

const Bar bars[] = {
    { "CAL bar", false,
      [] (Processor& p)
      {
          auto bar = std::make_unique<CalibrationBarSliderComponent> (&p);
          bar->stopTimer(); // the table ticks by hand
          return bar;
      },
      [] (juce::Component& c) -> juce::Slider& { return *static_cast<CalibrationBarSliderComponent&> (c).slider; },
      [] (juce::Component& c) { static_cast<CalibrationBarSliderComponent&> (c).timerCallback(); } },
    { "meters-only bar", true,
      [] (Processor& p)
      {
          // The table ticks by hand, and only the bar: the boxes' own ticks are no part of it.
          auto strip = std::make_unique<MetersOnlyControlsComponent> (p);
          strip->stopTimer();
          for (auto* box : strip->selectorBoxes())
              dynamic_cast<juce::Timer&> (*box).stopTimer();
          return strip;
      },
      [] (juce::Component& c) -> juce::Slider&
      { return *static_cast<MetersOnlyControlsComponent&> (c).referenceSlider; },
      [] (juce::Component& c) { static_cast<MetersOnlyControlsComponent&> (c).timerCallback(); } },
};

struct Rig
{
    Processor& processor;
    juce::Component& component;
    const Bar& bar;

    juce::Slider& slider() { return bar.slider (component); }
    void tick() { bar.tick (component); }
    // A loop turn: where an asynchronous slider notification would arrive.
    static void turn() { qarn::test::runMessageLoopFor (20); }
    // What a drag, a wheel step or a typed value ends in: a synchronous notification.
    void userSets (double v) { slider().setValue (v, juce::sendNotificationSync); }
    void setType (int type) { processor.meterType = type; }
    void setCal (int index, float v) { processor.settingParams[(size_t) index]->setPlainValue (v); }
};

float cal (Processor& p, int index)
{
    return p.setting (index);
}
} // namespace

// (start type, action) -> (CalVU, CalDIN, shown value). Every case starts with CalVU -12 and
// CalDIN -18 (the default), after one tick and one loop turn.
TEST (CalibrationBars, EditTheReferenceOfTheCurrentMeterTypeOnly)
{
    const struct
    {
        const char* name;
        int startType;
        std::function<void (Rig&)> action;
        float calVU, calDIN;
        double shown;
    } cases[] = {
        { "DIN, a drag to -20", meterTypeDIN, [] (Rig& r) { r.userSets (-20.0); }, -12.0f, -20.0f, -20.0 },
        { "VU, a drag to -6.5", meterTypeVU, [] (Rig& r) { r.userSets (-6.5); }, -6.5f, -18.0f, -6.5 },
        { "VU to DIN shows CalDIN and writes nothing", meterTypeVU,
          [] (Rig& r)
          {
              r.setType (meterTypeDIN);
              r.tick();
              r.turn();
          },
          -12.0f, -18.0f, -18.0 },
        { "RMS pulls nothing", meterTypeVU,
          [] (Rig& r)
          {
              r.setType (meterTypeRMS);
              r.tick();
              r.setCal (Setting::CalVU, -3.0f);
              r.setCal (Setting::CalDIN, -5.0f);
              r.tick();
              r.turn();
          },
          -3.0f, -5.0f, -12.0 },
        { "RMS writes nothing", meterTypeVU,
          [] (Rig& r)
          {
              r.setType (meterTypeRMS);
              r.tick();
              r.userSets (-9.0);
              r.turn();
          },
          -12.0f, -18.0f, -9.0 },
        { "back from RMS to VU shows the current CalVU", meterTypeVU,
          [] (Rig& r)
          {
              r.setType (meterTypeRMS);
              r.tick();
              r.setCal (Setting::CalVU, -3.0f);
              r.setType (meterTypeVU);
              r.tick();
              r.turn();
          },
          -3.0f, -18.0f, -3.0 },
        { "a preset's CalVU -14 shows within a tick", meterTypeVU,
          [] (Rig& r)
          {
              r.processor.loadPresetFromString (R"(<OrvandellQARN presetname="T" CalVU="-14.0" CalDIN="-18.0"/>)");
              r.tick();
              r.turn();
          },
          -14.0f, -18.0f, -14.0 },
        { "a type change between a pull and the next loop turn", meterTypeVU,
          [] (Rig& r)
          {
              r.setCal (Setting::CalVU, -9.0f);
              r.tick(); // shows -9
              r.setType (meterTypeDIN);
              r.turn();
              r.tick(); // shows CalDIN
              r.turn();
          },
          -9.0f, -18.0f, -18.0 },
        { "back from DIN to VU after a DIN edit", meterTypeDIN,
          [] (Rig& r)
          {
              r.userSets (-21.5);
              r.setType (meterTypeVU);
              r.tick();
              r.turn();
          },
          -12.0f, -21.5f, -12.0 },
    };

    for (const auto& bar : bars)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (bar.name) + ": " + c.name);
            Processor processor;
            processor.meterType = c.startType;
            processor.settingParams[(size_t) Setting::CalVU]->setPlainValue (-12.0f);
            auto component = bar.make (processor);
            Rig rig { processor, *component, bar };
            rig.tick();
            rig.turn();
            ASSERT_FLOAT_EQ (cal (processor, Setting::CalVU), -12.0f) << "the first pull wrote";
            ASSERT_FLOAT_EQ (cal (processor, Setting::CalDIN), -18.0f) << "the first pull wrote";

            c.action (rig);

            EXPECT_FLOAT_EQ (cal (processor, Setting::CalVU), c.calVU);
            EXPECT_FLOAT_EQ (cal (processor, Setting::CalDIN), c.calDIN);
            EXPECT_NEAR (rig.slider().getValue(), c.shown, 1e-6);
            if (bar.hidesForRms)
                EXPECT_EQ (rig.slider().isVisible(), processor.meterType.load() != meterTypeRMS);
            else
                EXPECT_TRUE (rig.slider().isVisible());
        }
}

// Both bars: -24 to 0 dB in steps of 0.1, dragged by velocity (sensitivity 1, threshold 1 pixel,
// offset 0.05) with no key to switch that off.
TEST (CalibrationBars, RangeAndSteps)
{
    for (const auto& bar : bars)
    {
        SCOPED_TRACE (bar.name);
        Processor processor;
        auto component = bar.make (processor);
        auto& slider = bar.slider (*component);
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearBarVertical);
        EXPECT_DOUBLE_EQ (slider.getMinimum(), -24.0);
        EXPECT_DOUBLE_EQ (slider.getMaximum(), 0.0);
        EXPECT_DOUBLE_EQ (slider.getInterval(), 0.1);
        EXPECT_EQ (slider.getTextFromValue (-18.0), "-18.0");
        EXPECT_TRUE (slider.getVelocityBasedMode());
        EXPECT_DOUBLE_EQ (slider.getVelocitySensitivity(), 1.0);
        EXPECT_EQ (slider.getVelocityThreshold(), 1);
        EXPECT_DOUBLE_EQ (slider.getVelocityOffset(), 0.05);
        EXPECT_FALSE (slider.getVelocityModeIsSwappable()) << "no key switches velocity dragging off";
    }
}

// At the reference size 112 x 94 the title is 38 high and the bar 63 high from y 31, its
// slider 29 high from 13 below the bar's top; without a title the bar takes everything.
TEST (CalibrationBars, BigBarLayout)
{
    Processor processor;
    CalibrationBarSliderComponentBig big (&processor);
    big.setBounds (0, 0, 112, 94);
    EXPECT_EQ (big.title->getText(), "CAL");
    EXPECT_EQ (big.title->getBounds(), juce::Rectangle<int> (0, 0, 112, 38));
    EXPECT_EQ (big.bar->getBounds(), juce::Rectangle<int> (0, 31, 112, 63));
    EXPECT_EQ (big.bar->slider->getBounds(), juce::Rectangle<int> (0, 13, 112, 29));
    EXPECT_EQ (big.bar->frame->getBounds(), juce::Rectangle<int> (0, 0, 112, 63));

    // "100%": the panel gives it R(112) x R(94) = 49 x 41.
    big.setBounds (0, 0, 49, 41);
    EXPECT_EQ (big.title->getBounds(), juce::Rectangle<int> (0, 0, 49, 16));
    EXPECT_EQ (big.bar->getBounds(), juce::Rectangle<int> (0, 14, 49, 27));

    big.title->setText ({}, juce::dontSendNotification);
    big.resized();
    EXPECT_EQ (big.bar->getBounds(), juce::Rectangle<int> (0, 0, 49, 41));
}

// In the framed box only the bar takes the mouse: the frame is drawing, and a click on it above
// or below the bar must not open the empty box's popup menu. At 112 x 63 the bar covers y 13-41.
TEST (CalibrationBars, OnlyTheBarTakesTheMouseInItsBox)
{
    Processor processor;
    CalibrationBarSliderComponent bar (&processor);
    bar.setBounds (0, 0, 112, 63);
    bar.setVisible (true);
    const struct
    {
        int x, y;
        bool onBar;
    } cases[] = { { 56, 1, false },  { 56, 12, false }, { 56, 13, true }, { 56, 41, true },
                  { 56, 42, false }, { 56, 61, false }, { 2, 60, false }, { 109, 2, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "at " << c.x << ", " << c.y);
        auto* hit = bar.getComponentAt (juce::Point<int> (c.x, c.y));
        ASSERT_NE (hit, nullptr);
        const bool onBar = hit == bar.slider.get() || bar.slider->isParentOf (hit);
        EXPECT_EQ (onBar, c.onBar);
        if (! c.onBar)
        {
            EXPECT_EQ (hit, &bar) << "a click there reaches " << hit->getName();
        }
    }
}

// Pictures of the "CAL" bar in the panel at "150%": VU and DIN values, and disabled for RMS.
TEST (CalibrationBars, Pictures)
{
    Processor processor;
    processor.guiSize = 4;
    processor.settingParams[(size_t) Setting::CalVU]->setPlainValue (-14.0f);
    processor.settingParams[(size_t) Setting::CalDIN]->setPlainValue (-21.5f);
    qarn::test::ContactSheet sheet (3);
    for (const int skin : { 0, 3, 4, 6 })
        for (const int type : { meterTypeVU, meterTypeDIN, meterTypeRMS })
        {
            processor.skin = skin;
            processor.meterType = type;
            auto editor = std::make_unique<Editor> (processor);
            for (int i = 0; i < 3; ++i)
                editor->timerCallback();
            auto& panel = editor->getMainPanel();
            panel.timerCallback();
            auto& bar = *panel.calibrationBar;
            EXPECT_EQ (bar.isEnabled(), type != meterTypeRMS);
            const auto area = editor->getLocalArea (&bar, bar.getLocalBounds()).expanded (8);
            const char* names[] = { " VU", " DIN", " RMS" };
            sheet.add (qarn::test::renderComponent (*editor, 2.0f).getClippedImage (area * 2),
                       juce::String (skin) + names[type]);
            processor.editorBeingDeleted (editor.get());
        }
    EXPECT_TRUE (sheet.write ("calibration-bar").existsAsFile());
}
