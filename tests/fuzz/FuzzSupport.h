#pragma once

#include "engine/Processor.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Shared by the fuzz targets: the process set-up, the checks, and a reader of the fuzzer's bytes.
// A failed check prints what failed and aborts, which libFuzzer (and the replay of the
// regression corpus) reports with the input that caused it.
namespace qarn::fuzz
{
// A JUCE environment and an empty per-user folder for the whole process; call once, first.
void setUp();

[[noreturn]] void fail (const char* what, const char* file, int line);

#define QARN_FUZZ_CHECK(condition)                               \
    do                                                           \
    {                                                            \
        if (! (condition))                                       \
            ::qarn::fuzz::fail (#condition, __FILE__, __LINE__); \
    } while (false)

// Every field a state document can change, to see that a refused one changed nothing.
struct StateSnapshot
{
    juce::String presetName, instanceLabel;
    std::array<int32_t, 7> indices {};
    std::array<float, 4> trims {};
    bool link = false;
    std::array<float, numSettings> settings {};

    explicit StateSnapshot (const Processor& p);
    bool operator== (const StateSnapshot& other) const;
};

// Every index, trim and setting lies within its range.
void checkInRange (const Processor& p);

// The processor's own state, in both forms, is read back by its own readers.
void checkOwnStateReadable (Processor& p);

// The bytes as the text of a file is read (SafeXml::readTextFile): UTF-8, UTF-16 with a
// byte-order mark, else Windows-1252; the first 16 MB.
juce::String textOfBytes (const uint8_t* data, size_t size);

// The reader of documents from outside alone, quick enough to run on every input before any
// processor work: the text read as a document, and a short one also framed as an attribute
// value and as the root's content, once and repeated to a long document, are each read promptly
// by our reader and, where isSafeForJuceParser admits them, by JUCE's parser; on an admitted
// document of a few kB both build the same elements. Work that grows with the square of the text
// shows only on texts far longer than the fuzzer makes within a short run, which the repeated
// form gives; -timeout reports it.
void checkDocumentReader (const juce::String& text);

// Takes the fuzzer's bytes in order; once they run out, every read gives 0.
class ByteReader
{
public:
    ByteReader (const uint8_t* data, size_t size) noexcept
        : bytes (data),
          remaining (size)
    {
    }

    uint8_t byte() noexcept;
    uint16_t u16() noexcept;
    uint32_t u32() noexcept;
    bool flag() noexcept { return (byte() & 1) != 0; }
    // 0 .. count - 1.
    int pick (int count) noexcept { return count > 0 ? static_cast<int> (u16() % static_cast<unsigned> (count)) : 0; }
    // 0 .. 1 in 65536 steps.
    float unit() noexcept { return static_cast<float> (u16()) / 65535.0f; }
    size_t left() const noexcept { return remaining; }

private:
    const uint8_t* bytes;
    size_t remaining;
};

// The targets, each one input at a time.
void stateChunk (const uint8_t* data, size_t size);
void presetText (const uint8_t* data, size_t size);
void audioBlock (const uint8_t* data, size_t size);
void settingsFile (const uint8_t* data, size_t size);
void documentText (const uint8_t* data, size_t size);
} // namespace qarn::fuzz
