#include "StateTestSupport.h"

#include "engine/HostParameters.h"
#include "engine/Processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// What a host sends to the five parameters, and what a state round trip gives back. The test main
// fails a test on any JUCE assertion.

namespace
{
juce::MemoryBlock stateOf (Processor& p)
{
    juce::MemoryBlock state;
    p.getStateInformation (state);
    return state;
}

void restore (Processor& p, const juce::MemoryBlock& state)
{
    p.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

std::array<TrimParameter*, 4> trimsOf (const Processor& p)
{
    return { p.trimL, p.trimR, p.trimMid, p.trimSide };
}

float valueOf (const juce::AudioProcessorParameter& parameter)
{
    return parameter.getValue();
}
} // namespace

// NaN, infinities and values outside 0..1, through setValue and setValueNotifyingHost: each
// parameter holds a finite value within 0..1 (NaN: a trim 0 dB, the link off), the audio stays
// finite and the state holds numbers that restore to the same values.
TEST (HostValue, StrayHostValuesEndFiniteAndInRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float sent;
        float trimDb, link; // what a trim and the link then hold
    } cases[] = {
        { std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f },
        { -std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f },
        { inf, 24.0f, 1.0f },
        { -inf, -24.0f, 0.0f },
        { -1.0f, -24.0f, 0.0f },
        { 2.0f, 24.0f, 1.0f },
    };

    for (const bool notify : { false, true })
        for (const auto& c : cases)
            for (int index = 0; index < 5; ++index)
            {
                SCOPED_TRACE (juce::String (c.sent) + (notify ? " notifying" : " plain") + " parameter "
                              + juce::String (index));
                Processor p;
                p.setPlayConfigDetails (2, 2, 48000.0, 256);
                p.prepareToPlay (48000.0, 256);
                ASSERT_EQ (p.getParameters().size(), 5);
                auto& parameter = *p.getParameters()[index];
                *p.trimL = 3.0f; // not at the value a stray one gives
                *p.trimR = 3.0f;
                *p.trimMid = 3.0f;
                *p.trimSide = 3.0f;
                *p.link = index != 4 || c.link == 0.0f;
                if (notify)
                    parameter.setValueNotifyingHost (c.sent);
                else
                    parameter.setValue (c.sent);

                const auto v = valueOf (parameter);
                ASSERT_TRUE (std::isfinite (v));
                EXPECT_GE (v, 0.0f);
                EXPECT_LE (v, 1.0f);
                if (index < 4)
                    EXPECT_EQ (static_cast<TrimParameter&> (parameter).get(), c.trimDb);
                else
                    EXPECT_EQ (v, c.link);

                juce::AudioBuffer<float> buffer (2, 256);
                for (int i = 0; i < 256; ++i)
                {
                    buffer.setSample (0, i, 0.25f);
                    buffer.setSample (1, i, -0.5f);
                }
                juce::MidiBuffer midi;
                p.processBlock (buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));

                const auto state = stateOf (p);
                const auto xml =
                    juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
                ASSERT_NE (xml, nullptr);
                juce::StringArray numbers;
                for (auto* hostParameter : p.getParameters())
                    numbers.add (static_cast<juce::AudioProcessorParameterWithID*> (hostParameter)->paramID);
                for (const auto& setting : p.settingParams)
                    numbers.add (setting->name);
                for (const auto& name : numbers)
                {
                    const auto text = xml->getStringAttribute (name);
                    EXPECT_TRUE (std::isfinite (xml->getDoubleAttribute (name)) && ! text.containsIgnoreCase ("nan")
                                 && ! text.containsIgnoreCase ("inf"))
                        << name << "=" << text;
                }

                Processor restored;
                restore (restored, state);
                for (int i = 0; i < 5; ++i)
                    EXPECT_EQ (valueOf (*restored.getParameters()[i]), valueOf (*p.getParameters()[i])) << i;
            }
}

// After setStateInformation every host parameter holds exactly the value the state gives it,
// whatever raw value it held before: the link 0 or 1 (a host's 0.79 is on, but is not 1), the
// trims their value on the 0.1 dB grid.
TEST (HostValue, StateRestoresEveryParameterExactly)
{
    const float raw[] = { 0.0f, 0.21f, 0.79f, 1.0f };
    for (const auto saved : raw)
        for (const auto before : raw)
        {
            SCOPED_TRACE (juce::String (saved) + " restored over " + juce::String (before));
            Processor source;
            for (auto* parameter : source.getParameters())
                parameter->setValueNotifyingHost (saved);
            const auto state = stateOf (source);

            Processor target;
            for (auto* parameter : target.getParameters())
                parameter->setValueNotifyingHost (before);
            restore (target, state);

            EXPECT_EQ (valueOf (*target.link), saved >= 0.5f ? 1.0f : 0.0f);
            EXPECT_EQ (valueOf (*target.link), valueOf (*source.link));
            for (size_t i = 0; i < 4; ++i)
            {
                const auto* trim = trimsOf (target)[i];
                const auto& range = trim->getNormalisableRange();
                const auto grid = range.snapToLegalValue (range.convertFrom0to1 (saved));
                EXPECT_EQ (trim->get(), grid) << trim->paramID;
                EXPECT_EQ (trim->get(), trimsOf (source)[i]->get()) << trim->paramID;
            }

            // And the restored state is the saved one.
            EXPECT_EQ (stateOf (target), state);
        }
}

// A host's text for a trim reads as a typed value does: a comma is a decimal point (there is no
// thousands separator), and text that is no number, "nan" too, is 0 dB.
TEST (HostValue, TrimTextsReadAsTypedValues)
{
    const auto zeros = juce::String::repeatedString ("0", 1000);
    const struct
    {
        juce::String text;
        float db;
    } cases[] = {
        { "-6.0 dB", -6.0f },
        { "1,5", 1.5f },
        { "-6,5 dB", -6.5f },
        { "1,000", 1.0f },
        { "nan", 0.0f },
        { "-NaN", 0.0f },
        { "abc", 0.0f },
        { "", 0.0f },
        { "1e999", 24.0f },
        { "-inf", -24.0f },
        { "1e9999999999", 24.0f },
        { "-2e+00004000", -24.0f },
        { "3e-12345", 0.0f },
        // Long spellings: every digit counts, however long the exponent.
        { "1" + zeros + zeros + "e-2000 dB", 1.0f },
        { "-0," + zeros + "65e1001", -6.5f },
    };

    Processor p;
    for (auto* trim : trimsOf (p))
        for (const auto& c : cases)
        {
            SCOPED_TRACE (trim->paramID + " <- \"" + c.text.substring (0, 40) + "\"");
            auto& parameter = static_cast<juce::AudioProcessorParameter&> (*trim);
            const auto v = parameter.getValueForText (c.text);
            ASSERT_TRUE (std::isfinite (v));
            EXPECT_EQ (v, trim->convertTo0to1 (c.db));
            parameter.setValueNotifyingHost (v);
            EXPECT_FLOAT_EQ (trim->get(), c.db);
        }
}
