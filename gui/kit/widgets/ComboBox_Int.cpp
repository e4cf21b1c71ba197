/*
 * Binds the combo box's selected item index to an integer source: each poll either writes a
 * pending change or shows the bound index, and selection reports push user changes.
 */
#include "gui/kit/widgets/ComboBox_Int.h"

ComboBox_Int::ComboBox_Int (IndexSource target)
    : ComboBox_Orvandell (juce::String()),
      WidgetBinding<IndexSource> (target)
{
    startPolling();
    pull();
}

void ComboBox_Int::valueChanged (juce::Value&)
{
    const auto bound = source.read();
    // For example, with three items and a bound value of 5, nothing shows as selected, so the
    // empty selection is pushed as -1. A bound -1 is not rewritten.
    const bool boundHasNoItem = bound != -1 && (bound < 0 || bound >= getNumItems());
    if (changedSinceSync() || (getSelectedItemIndex() == -1 && boundHasNoItem))
        push (getSelectedItemIndex());
}
