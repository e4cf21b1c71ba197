/*
 * A single table-driven test holds every bound widget kind to the same contract. Each Case has a
 * build function that makes the widget over a value in a shared Bound. The build fills a Wiring
 * with closures that write the value from outside, check the widget shows it, make a user change,
 * and check the bound value took it. For each kind the test stages the widget, waits for it to
 * settle, and then checks three things in order: idle ticks request no repaints, an outside write
 * appears within the 100 ms poll without telling owners, the host or setting listeners, and a user
 * change reaches the bound value with exactly the notifications the case calls for.
 */
#include "HostListener.h"
#include "WidgetTestSupport.h"

#include "TestSupport.h"
#include "engine/Processor.h"
#include "gui/kit/widgets/ArrowButton_Param.h"
#include "gui/kit/widgets/ComboBox_Int.h"
#include "gui/kit/widgets/GlassButton_Param.h"
#include "gui/kit/widgets/Label_Instance.h"
#include "gui/kit/widgets/Label_String.h"
#include "gui/kit/widgets/RadioButton_Int.h"
#include "gui/kit/widgets/SuperKnobComposed_Param.h"
#include "gui/kit/widgets/ToggleButton_Param.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace qarn::test;

// One contract for every binding kind: a value written from outside shows within two ticks and
// tells no one; a user change writes the bound value (the host hears of host parameters, the
// listeners of a silent setting hear nothing); a tick over an unchanged value repaints nothing.

namespace
{
// Two ticks of the 100 ms poll plus a 30 ms margin: 230 ms.
constexpr int twoTicks = 2 * 100 + 30;

// The widget's owners: counts what the widget reports to its JUCE listeners.
struct OwnerListener : juce::Label::Listener, juce::ComboBox::Listener, juce::Button::Listener, juce::Slider::Listener
{
    // All four kinds of listener feed one counter, since each case attaches only to the widgets it
    // has.
    void labelTextChanged (juce::Label*) override { ++calls; }
    void comboBoxChanged (juce::ComboBox*) override { ++calls; }
    void buttonClicked (juce::Button*) override { ++calls; }
    void sliderValueChanged (juce::Slider*) override { ++calls; }
    int calls = 0;
};

void typeInto (juce::Label& label, const juce::String& text)
{
    {
        ScopedAllowJuceAssertions noWindow; // the editor asks for focus, which needs a window
        label.showEditor();
    }
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    label.getCurrentTextEditor()->setText (text, false);
    label.hideEditor (false);
}

// What a case builds: the widget on its value, and how to act on both.
struct Wiring
{
    // Owns the widget. The other members are closures and non-owning pointers into the widget or
    // into Bound.
    std::unique_ptr<juce::Component> widget;
    std::function<void()> writeOutside, userChange;
    std::function<bool()> showsOutside, boundHoldsUserValue;
    std::function<void (OwnerListener&)> listen;
    juce::AudioProcessorParameter* setting = nullptr;
    // Every case must set this; the test asserts that it is not null before relying on it.
    juce::Timer* poll = nullptr;                         // the widget's polling timer
    // Defaults to true for widgets whose first poll needs no waiting.
    std::function<bool()> settled = [] { return true; }; // the first tick's work is done
};

struct Case
{
    const char* name;
    // When true, a user change must reach the host at least once. When false, the host must hear
    // nothing.
    bool hostKind;             // the host must hear of a user change
    // When true, a parameter listener must hear exactly one change; when false it must hear none.
    bool settingListenersHear; // the setting's own listeners hear of a user change
    std::function<void (Wiring&)> build;
};

// Lives for the whole test, and every case's closures capture it by reference, so each kind reuses
// the same processor and fields.
struct Bound
{
    Processor processor;
    juce::String text { "start" };
    RelaxedAtomic<int32_t> index { 0 };
};

// Forces the setting parameter off before a widget is built on it, so the outside write to 1 is a
// real change.
cParam& settingSwitch (Bound& b, int index)
{
    auto& p = *b.processor.settingParams[(size_t) index];
    p.setPlainValue (0.0f);
    return p;
}

// The values live in one Bound: a processor for the host kinds, plain fields for the rest.
std::vector<Case> cases (Bound& b)
{
    std::vector<Case> list;

    // Makes two cases that differ only in the label class; both bind the same string and start
    // from "start".
    auto labelCase = [&b] (const char* name, bool instance)
    {
        return Case { name, false, false,
                      [&b, instance] (Wiring& c)
                      {
                          b.text = "start";
                          // The raw pointer is captured by the closures, while ownership passes to
                          // c.widget.
                          auto* label = instance ? new Label_Instance (&b.text) : new Label_String (&b.text);
                          c.widget.reset (label);
                          // The label itself is the polling timer.
                          c.poll = label;
                          c.writeOutside = [&b] { b.text = "outside"; };
                          c.showsOutside = [label] { return label->getText() == "outside"; };
                          c.userChange = [label] { typeInto (*label, "typed"); };
                          c.boundHoldsUserValue = [&b] { return b.text == "typed"; };
                          c.listen = [label] (OwnerListener& l) { label->addListener (&l); };
                      } };
    };
    list.push_back (labelCase ("Label_String", false));
    list.push_back (labelCase ("Label_Instance", true));

    list.push_back ({ "ComboBox_Int", false, false,
                      [&b] (Wiring& c)
                      {
                          // The index starts at 0, and settled waits until the box's selection
                          // shows 0.
                          b.index = 0;
                          auto* box = new ComboBox_Int (&b.index);
                          box->addItemList ({ "a", "b", "c" }, 1);
                          c.widget.reset (box);
                          c.poll = box;
                          c.settled = [box] { return box->getSelectedItemIndex() == 0; };
                          c.writeOutside = [&b] { b.index = 2; };
                          c.showsOutside = [box] { return box->getSelectedItemIndex() == 2; };
                          // Stepping forward from the last item wraps around to the first, so the
                          // index goes from 2 back to 0.
                          c.userChange = [box] { box->stepSelection (+1); }; // a right click: 2 -> 0
                          c.boundHoldsUserValue = [&b] { return b.index.load() == 0; };
                          c.listen = [box] (OwnerListener& l) { box->addListener (&l); };
                      } });

    list.push_back ({ "RadioButton_Int", false, false,
                      [&b] (Wiring& c)
                      {
                          b.index = 0;
                          auto* radio = new RadioButton_Int (&b.index, 3, "view", { "M", "LR", "MS" });
                          c.widget.reset (radio);
                          c.poll = radio;
                          // The view has settled once the first button reflects index 0.
                          c.settled = [radio] { return radio->buttons[0]->getToggleState(); };
                          c.writeOutside = [&b] { b.index = 2; };
                          c.showsOutside = [radio]
                          { return radio->buttons[2]->getToggleState() && ! radio->buttons[0]->getToggleState(); };
                          c.userChange = [radio] { radio->buttons[1]->triggerClick(); };
                          c.boundHoldsUserValue = [&b] { return b.index.load() == 1; };
                          c.listen = [radio] (OwnerListener& l)
                          {
                              for (auto* button : radio->buttons)
                                  button->addListener (&l);
                          };
                      } });

    auto switchCase = [&b] (const char* name, bool silent, bool arrow)
    {
        // The switches never reach the host; their setting's listeners hear a user change only
        // when the button is not silent.
        return Case { name, false, ! silent,
                      [&b, silent, arrow] (Wiring& c)
                      {
                          auto& param = settingSwitch (b, Setting::ShowHoldNeedle);
                          juce::Button* button = arrow ? (juce::Button*) new ArrowButton_Param (0.25f, &param, silent)
                                                       : new ToggleButton_Param ("hold", &param, silent);
                          c.widget.reset (button);
                          // A Button pointer does not expose the timer, so the cast recovers it. A
                          // null result would fail the test's assertion.
                          c.poll = dynamic_cast<juce::Timer*> (button);
                          c.setting = &param;
                          c.writeOutside = [&param] { param.setPlainValue (1.0f); };
                          c.showsOutside = [button] { return button->getToggleState(); };
                          // The outside write turned the switch on, so this click turns it off.
                          c.userChange = [button] { button->triggerClick(); }; // on -> off
                          c.boundHoldsUserValue = [&param] { return param.value.load() == 0.0f; };
                          c.listen = [button] (OwnerListener& l) { button->addListener (&l); };
                      } };
    };
    list.push_back (switchCase ("ToggleButton_Param silent", true, false));
    list.push_back (switchCase ("ToggleButton_Param", false, false));
    list.push_back (switchCase ("ArrowButton_Param silent", true, true));

    list.push_back ({ "GlassButton_Param", true, false,
                      [&b] (Wiring& c)
                      {
                          auto& link = *b.processor.link;
                          // The link starts off, so the outside write to true is a change.
                          link = false;
                          auto* button = new GlassButton_Param (&link);
                          c.widget.reset (button);
                          c.poll = button;
                          c.writeOutside = [&link] { link = true; };
                          c.showsOutside = [button] { return button->getToggleState(); };
                          c.userChange = [button] { button->triggerClick(); };
                          c.boundHoldsUserValue = [&link] { return ! link.get(); };
                          c.listen = [button] (OwnerListener& l) { button->addListener (&l); };
                      } });

    list.push_back ({ "FilmstripSliderComposed_Param", true, false,
                      [&b] (Wiring& c)
                      {
                          auto& trim = *b.processor.trimL;
                          trim = 0.0f;
                          auto* knob = new FilmstripSliderComposed_Param (&trim, &b.processor.trimDefaults[0]);
                          c.widget.reset (knob);
                          c.poll = knob;
                          c.writeOutside = [&trim] { trim = 6.0f; };
                          c.showsOutside = [knob] { return std::abs (knob->getValue() - 6.0) < 1.0e-6; };
                          // A synchronous notification pushes the value through the knob's
                          // listeners before the check runs.
                          c.userChange = [knob] { knob->setValue (-3.0, juce::sendNotificationSync); };
                          c.boundHoldsUserValue = [&trim] { return trim.get() == -3.0f; };
                          c.listen = [knob] (OwnerListener& l) { knob->addListener (&l); };
                      } });

    list.push_back ({ "SuperKnobComposed_Param", true, false,
                      [&b] (Wiring& c)
                      {
                          auto& trim = *b.processor.trimR;
                          trim = 0.0f;
                          auto* composite = new SuperKnobComposed_Param (&trim, &b.processor.trimDefaults[1]);
                          c.widget.reset (composite);
                          c.poll = composite;
                          // The value label's first text, "0.0", marks the end of the first poll.
                          c.settled = [composite] { return composite->valueLabel->getText() == "0.0"; };
                          c.writeOutside = [&trim] { trim = 6.0f; };
                          c.showsOutside = [composite] {
                              return composite->valueLabel->getText() == "6.0"
                                     && std::abs (composite->knob->getValue() - 6.0) < 1.0e-6;
                          };
                          // The typed decimal comma must arrive in the trim as -6.5.
                          c.userChange = [composite] { typeInto (*composite->valueLabel, "-6,5"); };
                          c.boundHoldsUserValue = [&trim] { return trim.get() == -6.5f; };
                          c.listen = [composite] (OwnerListener& l)
                          {
                              composite->valueLabel->addListener (&l);
                              // Both children report to the same owner, so either one speaking
                              // would fail the silence check.
                              composite->knob->addListener (&l);
                          };
                      } });
    return list;
}
} // namespace

TEST (WidgetBinding, EveryKindMirrorsItsValueAndWritesUserChangesBack)
{
    Bound b;
    HostListener host (b.processor);
    for (const auto& kind : cases (b))
    {
        SCOPED_TRACE (kind.name);
        Wiring c;
        kind.build (c);
        Stage stage (*c.widget, 120, 120);
        // Stops at once if the widget never settles; later phases would then measure the first
        // poll's work.
        ASSERT_TRUE (runMessageLoopUntil (c.settled));
        // Lets the notifications caused by the first pulls finish before counting begins.
        runMessageLoopFor (30); // the echoes of the first pulls

        OwnerListener owner;
        c.listen (owner);
        // Only setting kinds get a parameter listener; for the rest the pointer stays null.
        std::unique_ptr<ParameterListener> settingListener;
        if (c.setting != nullptr)
            settingListener = std::make_unique<ParameterListener> (*c.setting);

        // A tick over an unchanged value repaints nothing.
        auto& counter = installRepaintCounter (*c.widget);
        counter.reset();
        runMessageLoopFor (twoTicks);
        EXPECT_EQ (counter.requests, 0);

        // Outside write: shown by the widget's own 100 ms poll, heard by no one.
        ASSERT_NE (c.poll, nullptr);
        // The outside-write check depends on this 100 ms interval.
        EXPECT_EQ (c.poll->getTimerInterval(), 100);
        c.writeOutside();
        // Clears the host counts after the write, so they cover only what follows, including the
        // widget's pull.
        host.reset();
        EXPECT_TRUE (runMessageLoopUntil (c.showsOutside));
        runMessageLoopFor (30); // the echoes of the pull
        // The pull must update the widget without reporting to any of its JUCE listeners.
        EXPECT_EQ (owner.calls, 0);
        EXPECT_EQ (host.changes, 0);
        if (settingListener != nullptr)
        {
            EXPECT_EQ (settingListener->changes, 0);
        }

        // User change: the bound value takes it.
        c.userChange();
        runMessageLoopFor (30);
        EXPECT_TRUE (c.boundHoldsUserValue());
        // Whether the host heard anything must match the case's flag exactly, in both directions.
        EXPECT_EQ (host.changes > 0, kind.hostKind);
        if (settingListener != nullptr)
        {
            // A setting whose listeners hear must hear exactly one change, not repeats from the
            // pull.
            EXPECT_EQ (settingListener->changes, kind.settingListenersHear ? 1 : 0);
        }

        c.widget.reset();
    }
}
