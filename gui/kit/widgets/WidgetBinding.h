#pragma once

#include "engine/RelaxedAtomic.h"
#include "engine/TrimParameter.h"
#include "engine/cParam.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <utility>

// How a widget mirrors a value that lives elsewhere. Nothing listens on the value side: the
// widget pulls the value on a 100 ms timer and writes the user's changes straight back. The
// sources below say where the value lives and how it is written; WidgetBinding does the polling.

// A plain string of the processor (message thread only).
struct StringSource
{
    juce::String* target = nullptr;

    juce::String read() const { return *target; }
    void write (const juce::String& text) const { *target = text; }
};

// An integer index shared with the audio thread (a processor field or a bare atomic).
struct IndexSource
{
    IndexSource (RelaxedAtomic<int32_t>* field)
        : target (&field->raw())
    {
    }
    IndexSource (std::atomic<int32_t>* field)
        : target (field)
    {
    }

    std::atomic<int32_t>* target;

    int read() const { return (int) target->load (std::memory_order_relaxed); }
    void write (int index) const { target->store ((int32_t) index, std::memory_order_relaxed); }
};

// A switch among the internal settings: on above one half. A silent switch tells none of the
// setting's listeners (nothing in this program listens; the audio block reads the value).
struct SettingSwitchSource
{
    cParam* param = nullptr;
    bool silent = true;

    bool read() const { return param->value.load() > 0.5f; }
    void write (bool on) const
    {
        const auto v = on ? 1.0f : 0.0f;
        param->setValue (v);
        if (! silent)
            param->sendValueChangedMessageToListeners (v);
    }
};

// A host parameter in its own units; the assignment informs the host when the value changes.
struct HostFloatSource
{
    TrimParameter* param = nullptr;

    float read() const { return param->get(); }
    void write (float v) const { *param = v; }
};

// A host switch: on from one half up.
struct HostSwitchSource
{
    juce::AudioParameterBool* param = nullptr;

    bool read() const { return static_cast<const juce::AudioProcessorParameter*> (param)->getValue() >= 0.5f; }
    void write (bool on) const { *param = on; }
};

// The shared half of every bound widget: the 100 ms poll and the write-back. A widget says what
// it shows now (shownValue) and how it shows another value without notifying anyone (showValue);
// a pull compares first, so an unchanged value costs nothing, not even a repaint.
template <typename Source>
class WidgetBinding : public juce::Timer
{
public:
    using BoundType = std::decay_t<decltype (std::declval<const Source&>().read())>;

    static constexpr int pollIntervalMs = 100;

    explicit WidgetBinding (Source s)
        : source (std::move (s))
    {
    }
    ~WidgetBinding() override { stopTimer(); }

    const Source& getSource() const noexcept { return source; }

    // Shows the bound value if the widget shows something else. A pull never writes the bound
    // value and tells no one.
    void pull()
    {
        const auto bound = source.read();
        auto shown = shownValue();
        if (! (shown == bound))
        {
            showValue (bound);
            shown = shownValue(); // not always the bound value: a box may have no such item
        }
        synced = shown;
    }

protected:
    void startPolling() { startTimer (pollIntervalMs); }

    // A user change: the bound value takes it.
    void push (const BoundType& v)
    {
        source.write (v);
        synced = v;
    }

    // Some JUCE widgets report every change of what they show one message-loop turn later, the
    // silent ones of a pull too. Such a report is the user's change only when the widget shows
    // something that no pull or push of this binding put there; an echo of a pull must not write
    // the old value over one written from outside in the meantime.
    bool changedSinceSync() { return ! (shownValue() == synced); }

    // For those widgets a tick may also come between the user's change and its report: the change
    // is written then instead of being overwritten by the pull.
    void writePendingChangeOrPull()
    {
        if (changedSinceSync())
            push (shownValue());
        else
            pull();
    }

    void timerCallback() override { pull(); }

    virtual BoundType shownValue() = 0;
    virtual void showValue (const BoundType&) = 0;

    Source source;

private:
    BoundType synced {}; // what the widget showed when it last agreed with the bound value
};
