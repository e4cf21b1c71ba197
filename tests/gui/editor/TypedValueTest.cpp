#include "engine/HostParameters.h"
#include "engine/NumberText.h"
#include "engine/Processor.h"
#include "gui/GuiTestSupport.h"
#include "gui/editor/CalibrationBarSliderComponentBig.h"
#include "gui/editor/MeterSettingsComponent.h"
#include "gui/editor/MetersOnlyControlsComponent.h"
#include "gui/kit/widgets/SuperKnobComposed_Param.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

// Whatever a user types into a value box, the bound value ends finite and within its range, the
// message loop goes idle again and JUCE asserts nothing (the test main fails a test on any JUCE
// assertion). Not-a-number texts give 0 (limited to the range), infinities and huge numbers the
// bounds.

namespace juce
{
// JUCE's own loop step (Linux), which its headers do not declare.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Counts the change callbacks of the values a box shows: a value that keeps changing (NaN never
// equals itself) calls back on every turn of the loop.
struct CallbackCounter : juce::Value::Listener
{
    void watch (juce::Value& v)
    {
        values.push_back (std::make_unique<juce::Value> (v)); // a Value moved with listeners loses them
        values.back()->addListener (this);
    }
    void valueChanged (juce::Value&) override { ++calls; }
    ~CallbackCounter() override
    {
        for (auto& v : values)
            v->removeListener (this);
    }

    std::vector<std::unique_ptr<juce::Value>> values;
    int calls = 0;
};

// A few turns of the loop, bounded even when every message posts the next one.
void turnLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    int dispatched = 0;
    while (juce::Time::getMillisecondCounter() < end && dispatched < 100000)
    {
        if (juce::dispatchNextMessageOnSystemQueue (true))
            ++dispatched;
        else
            juce::Thread::sleep (1);
    }
}

juce::Label* valueBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

// One box a user can type into: the label that takes the text, the values it shows, and the
// bound value with its range.
struct Box
{
    juce::String name;
    juce::Label* label;
    std::vector<juce::Value*> shown;
    std::function<float()> bound;
    float minimum, maximum;
    std::function<void()> tick; // the widget's timer, by hand
};

// The boxes of one processor's widgets, built as the editor builds them.
struct Widgets
{
    explicit Widgets (Processor& p)
        : processor (p)
    {
        const std::pair<TrimParameter*, const char*> trims[] = { { p.trimL, "TRIM LEFT" },
                                                                 { p.trimR, "TRIM RIGHT" },
                                                                 { p.trimMid, "TRIM MID" },
                                                                 { p.trimSide, "TRIM SIDE" } };
        for (size_t i = 0; i < 4; ++i)
        {
            auto& knob =
                *knobs.emplace_back (std::make_unique<SuperKnobComposed_Param> (trims[i].first, &p.trimDefaults[i]));
            auto* trim = trims[i].first;
            auto* composite = &knob;
            boxes.push_back ({ trims[i].second,
                               knob.valueLabel.get(),
                               { &knob.valueLabel->getTextValue(), &knob.knob->getValueObject() },
                               [trim] { return trim->get(); },
                               -24.0f,
                               24.0f,
                               [composite]
                               {
                                   composite->knob->pull();
                                   composite->pull();
                               } });
        }

        auto& calVU = *p.settingParams[Setting::CalVU];
        addSlider ("CAL bar", *calBar.bar->slider, calVU, [this] { calBar.bar->timerCallback(); });
        addSlider ("meters-only bar", *metersOnly.referenceSlider, calVU, [this] { metersOnly.timerCallback(); });
        meterSettings.setVisible (true); // it pulls only while visible

        const std::pair<int, Setting::Index> pageSliders[] = {
            { MeterSettingsComponent::sliderRiseVU, Setting::RiseVU },
            { MeterSettingsComponent::sliderRiseDIN, Setting::RiseDIN },
            { MeterSettingsComponent::sliderFallVU, Setting::FallVU },
            { MeterSettingsComponent::sliderFallDIN, Setting::FallDIN },
            { MeterSettingsComponent::sliderOvershoot, Setting::Overshoot },
            { MeterSettingsComponent::sliderRmsWindow, Setting::RmsWindow },
            { MeterSettingsComponent::sliderRedThreshold, Setting::RmsRedThreshold },
            { MeterSettingsComponent::sliderComfortZone, Setting::RmsComfortZone },
            { MeterSettingsComponent::sliderLedPeakLevel, Setting::LEDpeakLevel },
            { MeterSettingsComponent::sliderLedClipLevel, Setting::LEDclipLevel },
            { MeterSettingsComponent::sliderLedClipHoldTime, Setting::LEDclipHoldTime },
            { MeterSettingsComponent::sliderVuHoldTime, Setting::VUholdTime },
            { MeterSettingsComponent::sliderReadoutHoldTime, Setting::ReadoutHoldTime },
        };
        for (const auto& [index, setting] : pageSliders)
        {
            auto& param = *p.settingParams[(size_t) setting];
            addSlider ("meter settings: " + param.name, *static_cast<juce::Slider*> (meterSettings.getControl (index)),
                       param, [this] { meterSettings.timerCallback(); });
        }
    }

    void addSlider (const juce::String& name, juce::Slider& slider, cParam& setting, std::function<void()> tick)
    {
        auto* param = &setting;
        boxes.push_back ({ name,
                           valueBoxOf (slider),
                           { &slider.getValueObject() },
                           [param] { return param->value.load(); },
                           setting.minimum,
                           setting.maximum,
                           std::move (tick) });
    }

    Processor& processor;
    std::vector<std::unique_ptr<SuperKnobComposed_Param>> knobs;
    CalibrationBarSliderComponentBig calBar { &processor };
    MetersOnlyControlsComponent metersOnly { processor };
    MeterSettingsComponent meterSettings { &processor };
    std::vector<Box> boxes;
};

// What the user's typing leaves in the bound value.
float typeInto (const Box& box, const juce::String& text)
{
    box.label->setText (text, juce::sendNotificationSync);
    turnLoop (5);
    box.tick();
    return box.bound();
}

enum class Expect
{
    zero,    // not a number: 0, limited to the range
    maximum, // an infinity or a huge number
    minimum,
    inRange // only finite and within the range
};
} // namespace

TEST (TypedValue, EveryValueBoxEndsFiniteInRangeAndTheLoopGoesIdle)
{
    const struct
    {
        const char* text;
        Expect expect;
    } texts[] = {
        { "nan", Expect::zero },
        { "-nan", Expect::zero },
        { "NaN", Expect::zero },
        { "inf", Expect::maximum },
        { "-inf", Expect::minimum },
        { "1e999", Expect::maximum },
        { "-1e999", Expect::minimum },
        { "", Expect::zero },
        { "abc", Expect::zero },
        { " 3", Expect::inRange },
        { "-6,5", Expect::inRange },
        { "+3", Expect::inRange },
        // Exponents beyond an int: JUCE's reader alone would overflow.
        { "1e2147483648", Expect::maximum },
        { "-1e99999999999", Expect::minimum },
        { "5e-99999", Expect::zero },
    };

    Processor processor;
    Widgets widgets (processor);
    ASSERT_EQ (widgets.boxes.size(), 4u + 2u + 13u);

    for (const auto& box : widgets.boxes)
    {
        ASSERT_NE (box.label, nullptr) << box.name;
        for (const auto& t : texts)
        {
            SCOPED_TRACE (box.name + " <- \"" + t.text + "\"");
            CallbackCounter counter;
            for (auto* v : box.shown)
                counter.watch (*v);

            // What the label's editor does on return: the new text, then its listeners.
            box.label->setText (t.text, juce::sendNotificationSync);
            for (int i = 0; i < 3; ++i) // ticks show the value again
            {
                turnLoop (5);
                box.tick();
            }
            turnLoop (5);

            const auto v = box.bound();
            const auto tolerance = 1.0e-5f * (box.maximum - box.minimum); // a setting's float rounding
            ASSERT_TRUE (std::isfinite (v));
            EXPECT_GE (v, box.minimum);
            EXPECT_LE (v, box.maximum);
            if (t.expect == Expect::zero)
            {
                EXPECT_NEAR (v, juce::jlimit (box.minimum, box.maximum, 0.0f), tolerance);
            }
            else if (t.expect == Expect::maximum)
            {
                EXPECT_NEAR (v, box.maximum, tolerance);
            }
            else if (t.expect == Expect::minimum)
            {
                EXPECT_NEAR (v, box.minimum, tolerance);
            }

            counter.calls = 0;
            turnLoop (30);
            EXPECT_EQ (counter.calls, 0) << "the loop keeps updating";
        }
    }
}

// Every box reads a decimal comma as a decimal point: "x,6" gives what "x.6" gives, which is not
// the whole number x (each box's grid is 1 or finer).
TEST (TypedValue, EveryValueBoxReadsADecimalComma)
{
    Processor processor;
    Widgets widgets (processor);

    for (const auto& box : widgets.boxes)
    {
        SCOPED_TRACE (box.name);
        const auto whole = juce::roundToInt ((box.minimum + box.maximum) / 2.0f);

        const auto withPoint = typeInto (box, juce::String (whole) + ".6");
        EXPECT_NE (withPoint, (float) whole);
        EXPECT_EQ (typeInto (box, juce::String (whole) + ",6"), withPoint);
    }
}

// The knob's value box: a decimal comma is a decimal point, a leading plus sign and blanks are
// allowed.
TEST (TypedValue, TrimBoxReadsCommaBlanksAndPlus)
{
    Processor processor;
    SuperKnobComposed_Param knob (processor.trimL, &processor.trimDefaults[0]);
    const struct
    {
        const char* text;
        float db;
    } cases[] = { { "-6,5", -6.5f }, { " 3", 3.0f }, { "+3", 3.0f }, { "30", 24.0f }, { "-1e30", -24.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        knob.valueLabel->setText (c.text, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (processor.trimL->get(), c.db);
    }
}

// A number reads as the value it spells, however many digits its mantissa and its exponent have:
// rounded to the nearest double, or infinite or zero beyond any double.
TEST (TypedValue, LongNumbersReadAsTheValueTheySpell)
{
    const auto zeros = [] (int count) { return juce::String::repeatedString ("0", count); };
    const auto inf = std::numeric_limits<double>::infinity();
    const struct
    {
        juce::String text;
        double value;
    } cases[] = {
        { "1" + zeros (1000) + "e-1000", 1.0 },
        { "1" + zeros (2000) + "e-2000", 1.0 },
        { "-25" + zeros (2000) + "E-2001", -2.5 },
        { "0." + zeros (1000) + "1e1001", 1.0 },
        { "-0," + zeros (1000) + "65e+1001", -6.5 },
        { "1" + zeros (4000000) + "e-4000000", 1.0 }, // megabytes, read in one pass
        { "1" + zeros (1100), inf },
        { "-1" + zeros (1100), -inf },
        { "000000000000000000000012.5", 12.5 },
        { "0,0000000000000000000001", 1e-22 },
        { "12345678901234567890123", 12345678901234567890123.0 },
        { "9007199254740993", 9007199254740992.0 }, // halfway between two doubles: the even one
        { "9007199254740993" + zeros (1000) + "1e-1001", 9007199254740994.0 }, // just above halfway
        { "1e" + zeros (5000) + "2", 100.0 },
        { "5e-99999", 0.0 },
        { "-5e-99999", -0.0 },
        { "1e2147483648", inf },
        { "-1e99999999999999999999", -inf },
        { "2e-1" + zeros (40), 0.0 },
        // Short ones: commas, an 'e' without digits, infinities, not-a-numbers and no number.
        { "1,5", 1.5 },
        { "1,000", 1.0 },
        { "1.5,3", 1.5 },
        { "  -.5e1 dB", -5.0 },
        { "7e", 7.0 },
        { "7e-x", 7.0 },
        { "+inf", inf },
        { "-INFINITY", -inf },
        { "-nan", 0.0 },
        { "NaN", 0.0 },
        { ".", 0.0 },
        { "e5", 0.0 },
        { "abc", 0.0 },
        { "", 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text.length() <= 60
                          ? c.text
                          : c.text.substring (0, 60) + "... (" + juce::String (c.text.length()) + " characters)");
        const auto v = NumberText::readTyped (c.text);
        EXPECT_EQ (v, c.value);
        EXPECT_EQ (std::signbit (v), std::signbit (c.value));
    }
}

// Every box takes a long spelling of a value as it takes the short one.
TEST (TypedValue, EveryValueBoxReadsLongSpellingsAsTheShortOne)
{
    Processor processor;
    Widgets widgets (processor);
    const auto zeros = juce::String::repeatedString ("0", 2000);

    for (const auto& box : widgets.boxes)
    {
        const auto whole = juce::roundToInt ((box.minimum + box.maximum) / 2.0f);
        // whole.6 as digits times a power of ten, both ways round.
        const auto sign = juce::String (whole < 0 ? "-" : "");
        const auto digits = juce::String (std::abs (whole)) + "6";
        const juce::String texts[] = {
            sign + digits + zeros + "e-" + juce::String (zeros.length() + 1),
            sign + "0," + zeros + digits + "e" + juce::String (zeros.length() + digits.length() - 1),
        };

        const auto expected = typeInto (box, juce::String (whole) + ".6");
        for (const auto& text : texts)
        {
            SCOPED_TRACE (box.name + " <- " + text.substring (0, 12) + "..." + text.getLastCharacters (8));
            EXPECT_EQ (typeInto (box, text), expected);
        }
    }
}

// A value that rounds to zero reads "0.0" (or "0.00"), never with a minus sign, wherever a value
// is shown as text.
TEST (TypedValue, ValuesThatRoundToZeroShowNoMinusSign)
{
    Processor processor;
    Widgets widgets (processor);

    EXPECT_EQ (TrimParameter::trimText (-0.04f, 0), "0.0 dB");
    EXPECT_EQ (TrimParameter::trimText (-0.0f, 0), "0.0 dB");

    auto& calVU = *processor.settingParams[Setting::CalVU];
    EXPECT_EQ (calVU.getText (calVU.toNormalised (-0.04f), 0), "0.0");
    auto& clipLevel = *processor.settingParams[Setting::LEDclipLevel];
    EXPECT_EQ (clipLevel.getText (clipLevel.toNormalised (-0.004f), 0), "0.00");

    auto& calBar = *widgets.calBar.bar->slider;
    EXPECT_EQ (calBar.getTextFromValue (-1.0e-9), "0.0");
    EXPECT_EQ (widgets.metersOnly.referenceSlider->getTextFromValue (-1.0e-9), "0.0");
    auto& clipSlider =
        *static_cast<juce::Slider*> (widgets.meterSettings.getControl (MeterSettingsComponent::sliderLedClipLevel));
    EXPECT_EQ (clipSlider.getTextFromValue (-1.0e-9), "0.00");
    auto& peakSlider =
        *static_cast<juce::Slider*> (widgets.meterSettings.getControl (MeterSettingsComponent::sliderLedPeakLevel));
    EXPECT_EQ (peakSlider.getTextFromValue (-0.04), "0.0");
}
