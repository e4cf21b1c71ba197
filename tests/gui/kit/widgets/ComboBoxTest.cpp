#include "WidgetTestSupport.h"

#include "gui/kit/widgets/ComboBox_Int.h"
#include "gui/kit/widgets/ComboBox_Orvandell.h"
#include "gui/kit/widgets/SuperComboBox_Int.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
struct ChangeCounter : juce::ComboBox::Listener
{
    void comboBoxChanged (juce::ComboBox*) override { ++changes; }
    int changes = 0;
};

// Records popups instead of opening a window.
struct PopupProbe : ComboBox_Orvandell
{
    void showPopup() override { ++popups; }
    int popups = 0;
};

juce::MouseEvent mouseDownWith (juce::Component& c, juce::ModifierKeys mods)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> at (5.0f, 5.0f);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
}
} // namespace

// Right click steps forwards, Alt+right click backwards, wrapping round by item index; from
// nothing selected forwards gives the first item, backwards the last; an empty box stays empty.
// The owner hears of a step only one message-loop turn later.
TEST (ComboBox_Orvandell, RightClickCyclesByIndexAndNotifiesAsynchronously)
{
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto altRight =
        juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::altModifier);
    const struct
    {
        int items, selectedIndex; // -1: nothing selected
        bool alt;
        int expectedIndex;
    } cases[] = {
        { 3, 0, false, 1 }, { 3, 1, false, 2 }, { 3, 2, false, 0 }, { 3, -1, false, 0 },  { 3, 0, true, 2 },
        { 3, 2, true, 1 },  { 3, 1, true, 0 },  { 3, -1, true, 2 }, { 0, -1, false, -1 }, { 0, -1, true, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.items) + " items, from " + juce::String (c.selectedIndex)
                      + (c.alt ? " alt" : ""));
        ComboBox_Orvandell box;
        for (int i = 0; i < c.items; ++i)
            box.addItem ("item " + juce::String (i), 10 + i); // ids apart from indexes
        if (c.selectedIndex >= 0)
            box.setSelectedItemIndex (c.selectedIndex, juce::dontSendNotification);
        ChangeCounter counter;
        box.addListener (&counter);

        box.mouseDown (mouseDownWith (box, c.alt ? altRight : right));
        EXPECT_EQ (box.getSelectedItemIndex(), c.expectedIndex);
        EXPECT_EQ (counter.changes, 0); // not yet
        runMessageLoopFor (10);
        EXPECT_EQ (counter.changes, c.items > 0 ? 1 : 0);
    }
}

TEST (ComboBox_Orvandell, LeftDownOpensThePopupAtOnceAndKeysGoToTheParent)
{
    PopupProbe box;
    box.addItemList ({ "a", "b" }, 1);
    box.mouseDown (mouseDownWith (box, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_EQ (box.popups, 1); // on the press itself, not deferred to the release

    box.mouseDown (mouseDownWith (box, juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier)));
    EXPECT_EQ (box.popups, 1);
    EXPECT_EQ (box.getSelectedItemIndex(), -1);

    for (auto key :
         { juce::KeyPress (juce::KeyPress::downKey), juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress ('a') })
        EXPECT_FALSE (box.keyPressed (key));
    EXPECT_FALSE (box.getWantsKeyboardFocus());
    EXPECT_FALSE (box.isTextEditable());
}

// A pull selects without telling the owner and writes nothing back; an index without an item
// clears the selection, and the report of that change stores -1.
TEST (ComboBox_Int, PullsSilentlyAndAnIndexWithoutItemBecomesMinusOne)
{
    RelaxedAtomic<int32_t> index { 0 };
    ComboBox_Int box (&index);
    box.addItemList ({ "VU", "DIN", "RMS" }, 1);
    ChangeCounter counter;
    box.addListener (&counter);

    index = 2;
    EXPECT_TRUE (runMessageLoopUntil ([&] { return box.getSelectedItemIndex() == 2; }));
    runMessageLoopFor (10);
    EXPECT_EQ (box.getSelectedId(), 3);
    EXPECT_EQ (index.load(), 2);

    index = 5;
    EXPECT_TRUE (runMessageLoopUntil ([&] { return index.load() == -1; }));
    runMessageLoopFor (250); // a couple of ticks and their echoes
    EXPECT_EQ (box.getSelectedId(), 0);
    EXPECT_EQ (index.load(), -1);
    EXPECT_EQ (counter.changes, 0);

    // A user's step from nothing selected is stored as the item index.
    box.stepSelection (-1);
    runMessageLoopFor (10);
    EXPECT_EQ (index.load(), 2);
    EXPECT_EQ (counter.changes, 1);
}

// JUCE reports a pull's silent selection to the box one message-loop turn later; a value written
// from outside in that turn must survive the report.
TEST (ComboBox_Int, OutsideWriteRightAfterAPullIsNotOverwritten)
{
    RelaxedAtomic<int32_t> index { 0 };
    ComboBox_Int box (&index);
    box.addItemList ({ "VU", "DIN", "RMS" }, 1);
    box.stopTimer(); // the test plays the ticks

    index = 1;
    box.pull();
    ASSERT_EQ (box.getSelectedItemIndex(), 1);
    index = 2; // before the next loop turn
    runMessageLoopFor (30);
    EXPECT_EQ (index.load(), 2);

    box.timerCallback();
    EXPECT_EQ (box.getSelectedItemIndex(), 2);
    runMessageLoopFor (30);
    EXPECT_EQ (index.load(), 2);
}

// A tick between the user's change and JUCE's report of it writes the change instead of showing
// the old value again; the report then writes nothing more.
TEST (ComboBox_Int, UserChangeSurvivesATickBeforeItsReport)
{
    RelaxedAtomic<int32_t> index { 0 };
    ComboBox_Int box (&index);
    box.addItemList ({ "VU", "DIN", "RMS" }, 1);
    box.stopTimer();
    box.timerCallback();
    ASSERT_EQ (box.getSelectedItemIndex(), 0);
    ChangeCounter counter;
    box.addListener (&counter);

    box.stepSelection (+1);
    box.timerCallback();
    EXPECT_EQ (box.getSelectedItemIndex(), 1);
    EXPECT_EQ (index.load(), 1);

    index = 2; // written from outside before the report arrives
    runMessageLoopFor (30);
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (index.load(), 2);
}

TEST (SuperComboBox_Int, LaysOutTitleAndBoxAtTheReferenceSizes)
{
    RelaxedAtomic<int32_t> index { 0 };
    SuperComboBox_Int above (&index, false);
    EXPECT_EQ (above.getWidth(), 102);
    EXPECT_EQ (above.getHeight(), 75);
    EXPECT_EQ (above.titleLabel.getBounds(), juce::Rectangle<int> (0, 0, 102, 30));
    EXPECT_EQ (above.comboBox.getBounds(), juce::Rectangle<int> (0, 18, 102, 57));
    EXPECT_FALSE (above.titleLabel.isEditable());

    SuperComboBox_Int beside (&index, true);
    beside.setSize (300, 62);
    EXPECT_EQ (beside.comboBox.getBounds(), juce::Rectangle<int> (300 - 110 - 3, 0, 110, 62));
    EXPECT_EQ (beside.titleLabel.getBounds(), juce::Rectangle<int> (0, 11, 190, 37));

    // Without its title the box keeps the glass aspect 110 : 62 at the full height.
    beside.titleVisible = false;
    beside.titleLabel.setVisible (false);
    beside.setSize (300, 124);
    EXPECT_EQ (beside.comboBox.getBounds(), juce::Rectangle<int> (0, 0, 220, 124));
}
