#pragma once

#include "gui/kit/widgets/WidgetBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A toggling button whose state mirrors a switch: a setting, or a host parameter. The button
// shows the bound state after each tick; a click writes the new state back.
template <typename ButtonBase, typename Source>
class BoundToggle : public ButtonBase, public WidgetBinding<Source>
{
public:
    template <typename... ButtonArgs>
    explicit BoundToggle (Source s, ButtonArgs&&... args)
        : ButtonBase (std::forward<ButtonArgs> (args)...),
          WidgetBinding<Source> (std::move (s))
    {
        this->startPolling();
        this->pull();
    }

protected:
    // JUCE calls this after the click has toggled the state.
    void clicked() override { this->push (this->getToggleState()); }

private:
    bool shownValue() override { return this->getToggleState(); }
    void showValue (const bool& on) override { this->setToggleState (on, juce::dontSendNotification); }
};
