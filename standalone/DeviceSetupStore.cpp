#include "standalone/DeviceSetupStore.h"

#include "standalone/SettingsFileGuard.h"
#include "standalone/SettingsValues.h"
#include "standalone/StandalonePluginHolder.h"

#include <set>
#include <vector>

namespace qarn::DeviceSetupStore
{
namespace
{
bool fits (const juce::XmlElement& setup)
{
    // The text juce::PropertySet::setValue stores for an element.
    const auto text = setup.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return SettingsFileGuard::fitsRoomKeptFor (juce::StandalonePluginHolder::audioSetupKey, text);
}
} // namespace

juce::StringArray enabledMidiInputs (const juce::AudioDeviceManager& deviceManager)
{
    juce::StringArray identifiers;
    for (const auto& input : juce::MidiInput::getAvailableDevices())
        if (deviceManager.isMidiInputDeviceEnabled (input.identifier))
            identifiers.add (input.identifier);
    return identifiers;
}

std::unique_ptr<juce::XmlElement> setupToStore (const juce::XmlElement* setup,
                                                const juce::StringArray& enabledMidiInputs)
{
    if (setup == nullptr)
        return {};

    // An input renamed since it was stored comes twice under one identifier.
    auto stored = std::make_unique<juce::XmlElement> (*setup);
    std::set<juce::String> identifiers;
    std::vector<juce::XmlElement*> notConnected;
    int inputs = 0;
    for (auto* child = stored->getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        if (child->hasTagName ("MIDIINPUT"))
        {
            const auto identifier = child->getStringAttribute ("identifier");
            if (! identifiers.insert (identifier).second)
            {
                stored->removeChildElement (child, true);
            }
            else
            {
                ++inputs;
                if (! enabledMidiInputs.contains (identifier))
                    notConnected.push_back (child);
            }
        }
        child = next;
    }

    auto dropLastNotConnected = [&]
    {
        stored->removeChildElement (notConnected.back(), true);
        notConnected.pop_back();
        --inputs;
    };
    // Beyond the reader's element bound the measure would refuse them anyway.
    while (inputs > SettingsValues::maxMidiInputs && ! notConnected.empty())
        dropLastNotConnected();
    if (fits (*stored))
        return stored;

    // Inputs only ever add to the measure: a setup too large without them is too large with any.
    auto bare = std::make_unique<juce::XmlElement> (*stored);
    bare->deleteAllChildElementsWithTagName ("MIDIINPUT");
    if (! fits (*bare))
        return {};

    while (! notConnected.empty())
    {
        dropLastNotConnected();
        if (fits (*stored))
            return stored;
    }
    return bare;
}
} // namespace qarn::DeviceSetupStore
