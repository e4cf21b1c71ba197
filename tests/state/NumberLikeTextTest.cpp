#include "StateTestSupport.h"
#include "TestSupport.h"

#include "engine/HostParameters.h"

using namespace qarn::test;

// Texts that start like a number JUCE's readers cannot take safely (an integer below the int
// range, an exponent beyond three digits). As free text they are ordinary names; as the text of
// a number attribute that one value reads as absent.
namespace
{
const char* const numberLikeTexts[] = { "-3000000000 dB", "1e5000 take", "1e5000", "-3000000000", "2.5E+1000" };

juce::File productFolder (const ScopedUserHome& home)
{
    return home.configHome().getChildFile ("Orvandell").getChildFile ("QARN");
}

juce::XmlElement presetForm (Processor& p)
{
    juce::XmlElement xml (stateTagName());
    p.writeStateXml (xml);
    return xml;
}

juce::MemoryBlock chunkOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

bool isSwitchSetting (const juce::String& name)
{
    for (const auto& row : settingsTable)
        if (name == row.id)
            return row.kind == paramKindSwitch;
    return false;
}
} // namespace

// Each test of this suite has its own empty user folder, `home`.
using NumberLikeText = qarn::test::WithOwnUserHome;

TEST_F (NumberLikeText, AsLabelAndPresetNameSurvivesTheHostState)
{
    for (const auto* text : numberLikeTexts)
    {
        SCOPED_TRACE (text);
        Processor source;
        setEverythingOffDefault (source);
        source.instanceLabel = text;
        source.presetName = text;
        const StateSnapshot written (source);

        Processor target;
        setState (target, stateOf (source));
        const StateSnapshot read (target);
        EXPECT_EQ (read.instanceLabel, text);
        EXPECT_EQ (read.presetName, text);
        EXPECT_EQ (read.lastPresetNumber, written.lastPresetNumber);
        EXPECT_EQ (read.guiSize, written.guiSize);
        EXPECT_EQ (read.skin, written.skin);
        EXPECT_EQ (read.trims, written.trims);
        EXPECT_TRUE (read.link);
    }
}

TEST_F (NumberLikeText, AsPresetNameIsListedAndLoadsAndAsDefaultLabelIsTaken)
{
    for (const auto* text : numberLikeTexts)
    {
        SCOPED_TRACE (text);
        ScopedUserHome caseHome;
        const auto presets = productFolder (caseHome).getChildFile ("UserPresets");
        ASSERT_TRUE (presets.createDirectory().wasOk());

        Processor source;
        setEverythingOffDefault (source);
        source.instanceLabel = text;
        source.presetName = text;
        const auto file = presets.getChildFile (juce::String (text) + ".xml");
        ASSERT_TRUE (source.savePresetFile (file));
        // "Save as default" writes the same form under the name DEFAULT.
        source.presetName = "DEFAULT";
        ASSERT_TRUE (
            SafeXml::writeDocument (presetForm (source), productFolder (caseHome).getChildFile ("default.xml"), false));

        Processor p;
        EXPECT_EQ (p.userPresetNames, juce::StringArray ({ text }));
        EXPECT_EQ (p.presetCount, 9);
        EXPECT_EQ (p.instanceLabel, text);
        EXPECT_EQ (p.skin.load(), source.skin.load());

        p.instanceLabel = "other";
        p.skin = 0;
        p.loadPresetFromFile (file);
        EXPECT_EQ (p.presetName, text);
        EXPECT_EQ (p.instanceLabel, text);
        EXPECT_EQ (p.skin.load(), source.skin.load());
        EXPECT_EQ (StateSnapshot (p).trims, StateSnapshot (source).trims);

        // As the preset menu loads it: from the listed text.
        p.instanceLabel = "other";
        p.loadPresetFromString (p.presetList[p.presetCount - 1]);
        EXPECT_EQ (p.instanceLabel, text);
    }
}

// Each number attribute in turn holds such a text: the reader behaves exactly as if that
// attribute were not in the document (a host state takes what a missing attribute gives, a
// preset keeps the current value), and the rest of the document stands.
TEST_F (NumberLikeText, InANumberAttributeReadsAsAbsentAndTheRestStands)
{
    Processor source;
    setEverythingOffDefault (source);
    source.instanceLabel = "kept";
    const auto chunk = stateOf (source);
    const auto hostForm = *juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
    const auto presetDocument = presetForm (source);

    Processor target;
    const auto start = stateOf (target); // built-in defaults
    auto hostResult = [&] (const juce::XmlElement& xml)
    {
        setState (target, start);
        setState (target, chunkOf (xml));
        return StateSnapshot (target);
    };
    auto presetResult = [&] (const juce::XmlElement& xml)
    {
        setState (target, start);
        target.loadPresetFromString (xml.toString());
        return StateSnapshot (target);
    };

    for (const auto* text : { "-3000000000", "1e5000", "-3000000000 dB" })
    {
        for (const auto* form : { &hostForm, &presetDocument })
        {
            for (int i = 0; i < form->getNumAttributes(); ++i)
            {
                const auto name = form->getAttributeName (i);
                // Free text, and the preset form's switch read by its first character.
                if (name == "presetname" || name == "InstanceLabel" || (form == &presetDocument && name == "Link"))
                    continue;
                SCOPED_TRACE (name + "=\"" + text + "\"" + (form == &hostForm ? " in a host state" : " in a preset"));

                auto withText = *form;
                withText.setAttribute (name, text);
                auto without = *form;
                without.removeAttribute (name);

                const auto got = form == &hostForm ? hostResult (withText) : presetResult (withText);
                EXPECT_EQ (got.instanceLabel, "kept");
                EXPECT_TRUE (got == (form == &hostForm ? hostResult (without) : presetResult (without)));
            }
        }
    }
}

// The same in default.xml and settings.xml: the one value is as if the file did not name it.
TEST_F (NumberLikeText, InADefaultsOrSettingsNumberFallsBackAlone)
{
    Processor source;
    setEverythingOffDefault (source);
    source.instanceLabel = "kept";
    source.presetName = "DEFAULT";
    const auto defaults = presetForm (source);
    const juce::XmlElement settings = *juce::parseXML (
        "<OrvandellQARNSettings setKnobMode=\"2\" setKnobSensitivity=\"0.7\" needleRefreshRate=\"3\" setTooltips=\"1\"/>");

    // What a processor starting with these files holds: its state, setting defaults and record.
    struct Outcome
    {
        juce::StringPairArray state;
        std::array<float, numSettings> settingDefaults {};
        std::array<float, 3> record {};
        bool operator== (const Outcome& o) const
        {
            return state == o.state && settingDefaults == o.settingDefaults && record == o.record;
        }
    };
    auto start = [] (const juce::XmlElement& defaultXml, const juce::XmlElement& settingsXml)
    {
        ScopedUserHome caseHome;
        const auto folder = productFolder (caseHome);
        EXPECT_TRUE (SafeXml::writeDocument (defaultXml, folder.getChildFile ("default.xml"), true));
        EXPECT_TRUE (SafeXml::writeDocument (settingsXml, folder.getChildFile ("settings.xml"), true));
        Processor p;
        EXPECT_EQ (p.instanceLabel, "kept");
        expectAllInRange (p);
        Outcome o;
        const auto chunk = stateOf (p);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
        for (int i = 0; i < xml->getNumAttributes(); ++i)
            o.state.set (xml->getAttributeName (i), xml->getAttributeValue (i));
        for (size_t i = 0; i < numSettings; ++i)
            o.settingDefaults[i] = p.paramInfo[i].defaultValue;
        const auto& g = *p.globalSettings;
        o.record = { g.knobSensitivity.load(), static_cast<float> (g.knobMode.load()),
                     static_cast<float> (g.needleRefreshRate.load()) };
        return o;
    };

    for (const auto* text : { "-3000000000", "1e5000" })
    {
        for (int i = 0; i < defaults.getNumAttributes(); ++i)
        {
            const auto name = defaults.getAttributeName (i);
            // Free text, and switches read by their first character.
            if (name == "presetname" || name == "InstanceLabel" || name == "Link" || isSwitchSetting (name))
                continue;
            SCOPED_TRACE (name + "=\"" + text + "\" in default.xml");
            auto withText = defaults, without = defaults;
            withText.setAttribute (name, text);
            without.removeAttribute (name);
            // As without the attribute: the built-in default stands.
            EXPECT_TRUE (start (withText, settings) == start (without, settings));
        }
        for (const auto* name : { "setKnobMode", "setKnobSensitivity", "needleRefreshRate" })
        {
            SCOPED_TRACE (juce::String (name) + "=\"" + text + "\" in settings.xml");
            auto withText = settings, without = settings;
            withText.setAttribute (name, text);
            without.removeAttribute (name);
            const auto got = start (defaults, withText);
            EXPECT_TRUE (got == start (defaults, without));
            EXPECT_EQ (got.record[2], juce::String (name) == "needleRefreshRate" ? 0.0f : 3.0f);
        }
    }
}
