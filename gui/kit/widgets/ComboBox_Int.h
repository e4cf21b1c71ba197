#pragma once

#include "gui/kit/widgets/ComboBox_Orvandell.h"
#include "gui/kit/widgets/WidgetBinding.h"

// A combo box bound to an integer: the 0-based index of the selected item (not its id). An
// index without an item shows nothing selected; the report of that change then stores -1. The
// owner adds the items after construction; the next tick selects the bound one.
class ComboBox_Int : public ComboBox_Orvandell, public WidgetBinding<IndexSource>
{
public:
    explicit ComboBox_Int (IndexSource target);

    // One message-loop turn after every change of the selected id, whoever made it: a change
    // no pull made is written, and so is an empty selection while the integer has no item.
    void valueChanged (juce::Value&) override;

    void timerCallback() override { writePendingChangeOrPull(); }

private:
    int shownValue() override { return getSelectedItemIndex(); }
    void showValue (const int& index) override { setSelectedId (getItemId (index), juce::dontSendNotification); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBox_Int)
};
