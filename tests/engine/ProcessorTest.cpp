/*
 * Unit tests for the processor as a host sees it: a fresh instance's defaults, its buses and
 * layout rules, its AAX identifiers, the global settings record, editor creation and teardown, and
 * the five host parameters with their ranges and texts. Each test builds its own processors. The
 * one state that crosses instances is the global settings record, which every live processor
 * shares and which stays in place while any holder remains. Editor tests tell the processor of an
 * editor's deletion before freeing that editor.
 */
#include "engine/HostParameters.h"
#include "engine/Processor.h"
#include "gui/editor/Editor.h"

#include <gtest/gtest.h>

TEST (Processor, FreshInstanceStartsAtTheBuiltInDefaults)
{
    Processor p;

    EXPECT_EQ (p.getName(), "QARN");
    EXPECT_EQ (p.presetName, "DEFAULT");
    EXPECT_EQ (p.lastPresetNumber, -1);
    EXPECT_EQ (p.presetCount, 8) << "the factory presets, and no user presets in an empty home";
    EXPECT_EQ (p.presetList.size(), 8);
    EXPECT_EQ (p.guiSize.load(), 3);
    EXPECT_EQ (p.skin.load(), 0);
    EXPECT_EQ (p.meterType.load(), 0);
    EXPECT_EQ (p.displaySolo.load(), 0);
    EXPECT_EQ (p.displayDuo.load(), 0);
    EXPECT_EQ (p.instanceLabel, "type in some naughty stuff ...");
    EXPECT_FLOAT_EQ (p.sampleRate.load(), 44100.0f);
    EXPECT_FALSE (p.monoInput.load());
    EXPECT_FALSE (p.resetHoldNeedle.load());
    EXPECT_FALSE (p.resetClipLed.load());
    EXPECT_FALSE (p.resetReadouts.load());

    // Every trim parameter exists and starts at 0 dB, and trimDefaults holds 0 for each of them.
    for (auto* trim : { p.trimL, p.trimR, p.trimMid, p.trimSide })
    {
        ASSERT_NE (trim, nullptr);
        EXPECT_FLOAT_EQ (trim->get(), 0.0f);
    }
    ASSERT_NE (p.link, nullptr);
    EXPECT_FALSE (p.link->get());
    for (auto d : p.trimDefaults)
        EXPECT_FLOAT_EQ (d, 0.0f);

    // settingParams and settingsTable share one index order, so each parameter is checked against
    // its own row; the row id labels any failure.
    for (size_t i = 0; i < static_cast<size_t> (numSettings); ++i)
        EXPECT_FLOAT_EQ (p.settingParams[i]->value, settingsTable[i].defaultValue) << settingsTable[i].id;

    // Both channels start at rest, with the needle at zero and the clip LED off.
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (p.needlePosition[ch].load(), 0.0);
        EXPECT_FALSE (p.clipLed[ch].load());
    }

    // g is the record that every live processor shares, so these checks see whatever it holds at
    // this moment.
    const auto& g = *p.globalSettings;
    EXPECT_FLOAT_EQ (g.knobSensitivity.load(), 1.0f);
    EXPECT_EQ (g.knobMode.load(), 0);
    EXPECT_EQ (g.needleRefreshRate.load(), 1);
    EXPECT_FALSE (g.tooltips.load() || g.useOpenGL.load() || g.disableParamsIfHiddenOnGUI.load()
                  || g.instanceLabelUsesStandardFont.load());
}

TEST (Processor, AHostSeesAStereoEffectWithOneProgramAndNoMidi)
{
    Processor p;
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi() || p.producesMidi());

    // Program calls from a host change nothing: the state is the same before and after.
    juce::MemoryBlock before, after;
    p.getStateInformation (before);
    p.setCurrentProgram (3);
    p.changeProgramName (0, "Renamed");
    p.getStateInformation (after);
    EXPECT_EQ (before, after);
    EXPECT_EQ (p.getNumPrograms(), 1) << "hosts expect at least one program";
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default");

    // A block in either precision leaves the host's MIDI as it was.
    p.prepareToPlay (48000.0, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 3);
    const auto sent = midi;
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    // One MidiBuffer goes through both the float and the double overloads, so a change made by
    // either call would show in the checks below.
    p.processBlock (block, midi);
    juce::AudioBuffer<double> doubleBlock (2, 64);
    doubleBlock.clear();
    p.processBlock (doubleBlock, midi);
    ASSERT_EQ (midi.getNumEvents(), 1);
    // Both calls must keep the note-on at sample position 3.
    EXPECT_EQ ((*midi.begin()).samplePosition, (*sent.begin()).samplePosition);
    EXPECT_TRUE ((*midi.begin()).getMessage().isNoteOn());
}

TEST (Processor, BusLayoutRules)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool supported;
    };
    // Only a matching mono or stereo pair passes. Mismatched widths, disabled buses, LCR and quad
    // are all refused.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::disabled(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
    };

    Processor p;
    for (const auto& c : cases)
    {
        // Each layout has exactly one input bus and one output bus, so only the main pair is
        // judged.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (Processor, AaxIdsDependOnlyOnTheOutputLayoutAndAudioSuite)
{
    // Four-character codes: "jcaa" for the real-time plug-in, "jyaa" for AudioSuite, one more
    // for any output that is not stereo. Saved sessions refer to them, so they never change.
    const auto code = [] (char a, char b, char c, char d)
    {
        // Packs the four characters big-endian, with the first character in the top byte.
        return static_cast<juce::int32> ((juce::uint32) a << 24 | (juce::uint32) b << 16 | (juce::uint32) c << 8
                                         | (juce::uint32) d);
    };
    using Set = juce::AudioChannelSet;
    const Set layouts[] = { Set::mono(), Set::stereo(), Set::createLCR(), Set::create5point1(), Set::disabled() };

    Processor p;
    // Every input layout, disabled included, is paired with every output layout in both modes, and
    // the expected id ignores the input.
    for (const bool audioSuite : { false, true })
        for (const auto& in : layouts)
            for (const auto& out : layouts)
            {
                // For example, real-time with a mono output expects code('j','c','a','a') + 1,
                // while a stereo output expects the base code itself.
                const auto base = audioSuite ? code ('j', 'y', 'a', 'a') : code ('j', 'c', 'a', 'a');
                EXPECT_EQ (p.getAAXPluginIDForMainBusConfig (in, out, audioSuite),
                           base + (out == Set::stereo() ? 0 : 1))
                    << in.getDescription() << " -> " << out.getDescription() << (audioSuite ? ", AudioSuite" : "");
            }
}

TEST (Processor, MonoBusMeansMonoInputAndNoDualMeters)
{
    Processor p;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // The mono layout is accepted, yet ShowDualMeters keeps its default of on until the processor
    // is prepared.
    ASSERT_TRUE (p.setBusesLayout (mono));
    EXPECT_TRUE (p.settingOn (Setting::ShowDualMeters));

    // prepareToPlay applies the layout: it sets monoInput, forces dual meters off and stores the
    // rate.
    p.prepareToPlay (48000.0, 512);
    EXPECT_TRUE (p.monoInput.load());
    EXPECT_FALSE (p.settingOn (Setting::ShowDualMeters));
    EXPECT_FLOAT_EQ (p.sampleRate.load(), 48000.0f);

    // Switched on again (a preset, the GUI): the next block forces it off once more.
    p.settingParams[Setting::ShowDualMeters]->setPlainValue (1.0f);
    juce::AudioBuffer<float> block (1, 64);
    block.clear();
    juce::MidiBuffer midi;
    // A one-channel block is enough for processBlock to force the setting off again.
    p.processBlock (block, midi);
    EXPECT_FALSE (p.settingOn (Setting::ShowDualMeters));
}

TEST (Processor, SharesOneGlobalSettingsRecord)
{
    // Two live processors share one record, held with a reference count of two.
    auto first = std::make_unique<Processor>();
    auto second = std::make_unique<Processor>();
    GlobalSettings* shared = &*first->globalSettings;
    EXPECT_EQ (shared, &*second->globalSettings);
    EXPECT_EQ (first->globalSettings.getReferenceCount(), 2);

    // A change made through the first instance outlives it, because the second instance still
    // holds the record at the same address.
    first->globalSettings->knobMode = 2;
    first.reset();
    EXPECT_EQ (second->globalSettings.getReferenceCount(), 1);
    EXPECT_EQ (&*second->globalSettings, shared);
    EXPECT_EQ (second->globalSettings->knobMode.load(), 2);
}

TEST (Processor, DestroysWithAndWithoutAnEditor)
{
    {
        // Destroyed without ever creating an editor.
        Processor p;
    }
    Processor p;
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    // editorBeingDeleted is called while the editor still exists, and only then is the editor
    // freed.
    p.editorBeingDeleted (editor.get());
    editor.reset();
}

// The engine has no editor of its own: the plug-in factory, above it, gives the processor one.
TEST (Processor, FactoryMakesAProcessorWithItsEditor)
{
    // setEditorFactory is static, so clearing it affects every processor built afterwards. Without
    // a factory, hasEditor is false and createEditorIfNeeded yields null.
    Processor::setEditorFactory (nullptr);
    {
        Processor bare;
        EXPECT_FALSE (bare.hasEditor());
        EXPECT_EQ (bare.createEditorIfNeeded(), nullptr);
    }
    // The processor that createPluginFilter returns does have an editor, and that editor is an
    // Editor.
    std::unique_ptr<juce::AudioProcessor> p (createPluginFilter());
    ASSERT_NE (dynamic_cast<Processor*> (p.get()), nullptr);
    EXPECT_TRUE (p->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (p->createEditorIfNeeded());
    EXPECT_NE (dynamic_cast<Editor*> (editor.get()), nullptr);
    p->editorBeingDeleted (editor.get());
}

TEST (HostParameters, IdsRangesOrderAndTexts)
{
    Processor p;
    const auto& params = p.getParameters();
    // The host sees exactly five parameters in this order. For each one the id and the name are
    // the same string, and the version hint is 0.
    ASSERT_EQ (params.size(), 5);
    const char* ids[] = { "TrimL", "TrimR", "TrimMid", "TrimSide", "Link" };
    for (int i = 0; i < 5; ++i)
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), ids[i]);
        EXPECT_EQ (withId->getName (100), ids[i]);
        EXPECT_EQ (withId->getVersionHint(), 0);
        EXPECT_TRUE (params[i]->isAutomatable());
    }

    // Trim runs linearly from -24 to +24 dB in 0.1 steps. Its label is empty because the unit is
    // part of the text.
    const auto& range = p.trimL->getNormalisableRange();
    EXPECT_FLOAT_EQ (range.start, -24.0f);
    EXPECT_FLOAT_EQ (range.end, 24.0f);
    EXPECT_FLOAT_EQ (range.interval, 0.1f);
    EXPECT_FLOAT_EQ (range.skew, 1.0f);
    EXPECT_FALSE (range.symmetricSkew);
    EXPECT_EQ (p.trimL->getLabel(), "");

    // onStep: the value lies on the 0.1 dB grid, so the parameter itself shows the same text.
    struct Case
    {
        float value;
        int maxLength;
        const char* text;
        bool onStep;
    };
    // A maxLength of 0 or 100 gives the full text. A smaller limit cuts the number before the unit
    // is added, so -3.5 with a limit of 2 becomes "-3 dB" and -12.5 with a limit of 4 becomes
    // "-12. dB". The value 0.05 is shown as "0.1 dB".
    const Case cases[] = {
        { 0.0f, 0, "0.0 dB", true },     { -24.0f, 0, "-24.0 dB", true }, { 24.0f, 0, "24.0 dB", true },
        { 0.05f, 0, "0.1 dB", false },   { -3.5f, 2, "-3 dB", true },     { -12.5f, 4, "-12. dB", true },
        { -3.5f, 100, "-3.5 dB", true },
    };
    const juce::AudioProcessorParameter& mid = *p.trimMid;
    for (const auto& c : cases)
    {
        EXPECT_EQ (TrimParameter::trimText (c.value, c.maxLength), juce::String (c.text));
        if (c.onStep)
        {
            EXPECT_EQ (mid.getText (p.trimMid->convertTo0to1 (c.value), c.maxLength), juce::String (c.text));
        }
    }

    // JUCE's default text-to-value: the leading number.
    const juce::AudioProcessorParameter& right = *p.trimR;
    EXPECT_NEAR (right.getValueForText ("-6.0 dB"), p.trimR->convertTo0to1 (-6.0f), 1e-6f);
    const juce::AudioProcessorParameter& link = *p.link;
    // Link shows "On" for a normalised value of 1.
    EXPECT_EQ (link.getText (1.0f, 10), "On");
}

TEST (HostParameters, DocumentTrimDefaultsAreKeptSane)
{
    struct Case
    {
        double given;
        float expected;
    };
    // Within ±24 dB and on the 0.1 dB grid.
    const Case cases[] = { { 3.24, 3.2f },
                           { 1.26, 1.3f },
                           { -0.04, 0.0f },
                           { 60.0, 24.0f },
                           { -99.0, -24.0f },
                           { std::numeric_limits<double>::quiet_NaN(), 0.0f },
                           { std::numeric_limits<double>::infinity(), 0.0f } };
    // Worked cases: 3.24 becomes 3.2 and 1.26 becomes 1.3 on the 0.1 grid, and -0.04 becomes 0.
    // The values 60 and -99 clamp to +24 and -24. NaN and infinity both give 0 rather than a
    // clamped bound.
    for (const auto& c : cases)
        EXPECT_NEAR (HostParameters::sanitiseTrimDefault (c.given), c.expected, 1e-5) << c.given;
}
