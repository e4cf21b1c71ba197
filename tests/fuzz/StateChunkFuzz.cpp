#include "FuzzSupport.h"

#include "engine/SafeXml.h"

#include <memory>

// The host state reader: any bytes as a chunk. A chunk the reader refuses changes nothing; one
// it takes leaves every value in range; either way the processor's own state stays readable.
namespace qarn::fuzz
{
void stateChunk (const uint8_t* data, size_t size)
{
    static std::unique_ptr<Processor> p;
    static juce::MemoryBlock baseline;
    if (p == nullptr)
    {
        p = std::make_unique<Processor>();
        p->getStateInformation (baseline);
        checkOwnStateReadable (*p);
    }

    // Every input starts from the same state, so that a failure replays from its input alone. A
    // chunk that holds no state leaves the processor as it was (checked below), so the state is
    // set again only after one that did: setting the state and reading it back cost most of an
    // input's time, and most chunks hold none.
    static bool taken = false;
    if (taken)
        p->setStateInformation (baseline.getData(), static_cast<int> (baseline.getSize()));
    taken = false;

    const auto sizeInBytes = static_cast<int> (juce::jmin (size, static_cast<size_t> (1 << 24)));
    const StateSnapshot before (*p);
    p->setStateInformation (data, sizeInBytes);

    const auto xml = SafeXml::parseStateChunk (data, sizeInBytes);
    const auto tag = xml != nullptr ? xml->getTagName() : juce::String();
    if (tag != "OrvandellQARN" && tag != "OrvandellQARNdeluxe")
    {
        QARN_FUZZ_CHECK (StateSnapshot (*p) == before);
        return;
    }

    taken = true;
    checkInRange (*p);
    checkOwnStateReadable (*p);
}
} // namespace qarn::fuzz
