#include "FuzzSupport.h"

#include "engine/SafeXml.h"

#include <algorithm>
#include <iterator>
#include <memory>

// The preset text reader (preset files and texts, the clipboard) and, with the same text as
// default.xml, the defaults it gives. Text that is refused changes nothing; whatever is taken
// stays in range; the processor's own state stays readable. First the document reader alone
// reads the text (checkDocumentReader).
namespace qarn::fuzz
{
void presetText (const uint8_t* data, size_t size)
{
    static std::unique_ptr<Processor> p;
    static juce::MemoryBlock baseline;
    static std::unique_ptr<juce::XmlElement> baselineDefaults;
    static std::array<ParamInfo, numSettings> baselineInfo;
    static std::array<float, 4> baselineTrimDefaults;
    if (p == nullptr)
    {
        p = std::make_unique<Processor>();
        p->getStateInformation (baseline);
        baselineDefaults = std::make_unique<juce::XmlElement> (p->defaultsXml);
        baselineInfo = p->paramInfo;
        std::copy (std::begin (p->trimDefaults), std::end (p->trimDefaults), baselineTrimDefaults.begin());
        checkOwnStateReadable (*p);
    }

    // Every input starts from the same state, so that a failure replays from its input alone. A
    // refused text leaves the processor as it was (checked below), so the state is set again only
    // after a text that was taken: most texts are refused, and setting the state and reading it
    // back cost most of an input's time.
    static bool taken = false;
    if (taken)
        p->setStateInformation (baseline.getData(), static_cast<int> (baseline.getSize()));
    taken = false;
    p->defaultsXml = *baselineDefaults;
    p->paramInfo = baselineInfo;
    std::copy (baselineTrimDefaults.begin(), baselineTrimDefaults.end(), std::begin (p->trimDefaults));

    const auto text = textOfBytes (data, size);

    checkDocumentReader (text);

    const StateSnapshot before (*p);
    p->loadPresetFromString (text);

    const auto xml = SafeXml::parse (text);
    const auto tag = xml != nullptr ? xml->getTagName() : juce::String();
    if (tag != "OrvandellQARN" && tag != "OrvandellQARNdeluxe")
        QARN_FUZZ_CHECK (StateSnapshot (*p) == before);
    if (xml == nullptr)
        return;
    taken = true;
    checkInRange (*p);
    checkOwnStateReadable (*p);

    // The same document as default.xml: any root tag, every attribute overlays the defaults.
    if (xml != nullptr)
    {
        for (int i = 0; i < xml->getNumAttributes(); ++i)
            p->defaultsXml.setAttribute (xml->getAttributeName (i), xml->getAttributeValue (i));
        p->applyDefaults();
        checkInRange (*p);
        // "Reset to default" applies the defaults document like a preset.
        p->applyPresetXml (&p->defaultsXml);
        checkInRange (*p);
        checkOwnStateReadable (*p);
    }
}
} // namespace qarn::fuzz
