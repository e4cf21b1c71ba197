/*
 * Compares the trim made by HostParameters::makeTrim with a juce::AudioParameterFloat built from
 * the same range, step, default and TrimParameter::trimText. Only the parameter classes differ.
 * The test walks the host-facing surface: names, labels, flags and steps, values and texts for a
 * set of normalised inputs, text parsing, and change notices for dB assignments. Both listeners
 * stay attached only for the assignment loop.
 */
#include "engine/HostParameters.h"

#include <gtest/gtest.h>

#include <limits>

// A trim answers a host exactly as the JUCE float parameter it replaces did, with the same range,
// default and texts: values, texts both ways, steps, flags and change notices. Only "nan" and
// decimal commas read differently (see HostValue.TrimTextsReadAsTypedValues).

namespace
{
// Counts value notices only; gestures are ignored, since the test compares how often each
// parameter tells the host of a change.
struct ChangeCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}
    int changes = 0;
};
} // namespace

TEST (TrimParameter, AnswersAHostAsJucesFloatParameterDid)
{
    constexpr float defaultDb = -6.5f;
    // Linear range (skew 1.0, not symmetric) with the trim's own text function, so any difference
    // comes from the trim class itself.
    juce::AudioParameterFloat reference (
        juce::ParameterID { "TrimMid", 0 }, "TrimMid",
        { HostParameters::trimMinimum, HostParameters::trimMaximum, HostParameters::trimStep, 1.0f, false }, defaultDb,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (TrimParameter::trimText));
    auto trim = HostParameters::makeTrim ("TrimMid", defaultDb);
    juce::AudioProcessorParameter& ours = *trim;
    juce::AudioProcessorParameter& theirs = reference;

    EXPECT_EQ (trim->paramID, reference.paramID);
    EXPECT_EQ (trim->getVersionHint(), reference.getVersionHint());
    EXPECT_EQ (ours.getName (100), theirs.getName (100));
    EXPECT_EQ (ours.getName (4), theirs.getName (4));
    EXPECT_EQ (ours.getLabel(), theirs.getLabel());
    EXPECT_EQ (ours.getNumSteps(), theirs.getNumSteps());
    EXPECT_EQ (ours.isDiscrete(), theirs.isDiscrete());
    EXPECT_EQ (ours.isBoolean(), theirs.isBoolean());
    EXPECT_EQ (ours.getCategory(), theirs.getCategory());
    EXPECT_EQ (ours.isAutomatable(), theirs.isAutomatable());
    EXPECT_EQ (ours.isMetaParameter(), theirs.isMetaParameter());
    EXPECT_EQ (ours.isOrientationInverted(), theirs.isOrientationInverted());
    EXPECT_EQ (ours.getDefaultValue(), theirs.getDefaultValue());
    EXPECT_EQ (ours.getValue(), theirs.getValue());
    EXPECT_EQ (trim->get(), reference.get());

    const float inf = std::numeric_limits<float>::infinity();
    // Includes values outside 0..1 and both infinities, which the two parameters must clamp or
    // keep alike.
    for (const float sent :
         { 0.0f, 1.0f, 0.5f, 0.25f, 1.0f / 3.0f, 0.50104f, 0.7749f, 0.999f, 1.0e-7f, -1.0f, 2.0f, inf, -inf })
    {
        SCOPED_TRACE (sent);
        ours.setValue (sent);
        theirs.setValue (sent);
        EXPECT_EQ (ours.getValue(), theirs.getValue());
        EXPECT_EQ (trim->get(), reference.get());
        EXPECT_EQ (ours.getCurrentValueAsText(), theirs.getCurrentValueAsText());
        // Lengths 0, 2, 4 and 1024 check that any shortening of the text matches.
        for (const int length : { 0, 2, 4, 1024 })
            EXPECT_EQ (ours.getText (sent, length), theirs.getText (sent, length)) << length;
    }

    // Covers units, leading spaces, a plus sign, empty and non-numeric text, overflow and a hex
    // spelling.
    for (const char* text : { "-6.0 dB", "3.24", "  +12", "-0.04", "abc", "", "inf", "-1e999", "30", "0x10" })
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (ours.getValueForText (text), theirs.getValueForText (text));
    }

    // An assignment in dB tells the host once, and not at all when nothing changes.
    ChangeCounter ourChanges, theirChanges;
    ours.addListener (&ourChanges);
    theirs.addListener (&theirChanges);
    // The repeated 3.0 is the no-change case; counts are compared after every assignment so an
    // extra notice shows at once.
    for (const float db : { 3.0f, 3.0f, 3.04f, -30.0f, -24.0f, 0.0f })
    {
        SCOPED_TRACE (db);
        *trim = db;
        reference = db;
        EXPECT_EQ (trim->get(), reference.get());
        EXPECT_EQ (ourChanges.changes, theirChanges.changes);
    }
    ours.removeListener (&ourChanges);
    theirs.removeListener (&theirChanges);
}
