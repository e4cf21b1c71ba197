#include "BenchHome.h"

#include "engine/Processor.h"
#include "engine/SafeXml.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// The reader behind SafeXml::parse on the worst text of each kind it admits, and on texts it
// refuses that once hung JUCE's parser, each as large as a listed preset (16 kB), 64 kB and a
// whole document (1 MB): 16 times the text should take about 16 times as long. Where
// SafeXml::isSafeForJuceParser lets JUCE's parser read the text (the stand-alone settings file),
// JUCE's parser reads it too, in the rows XmlReadJuce; the workBound rows hold JUCE's value
// copying just under maxJuceValueWork. Each set-up checks that the text is admitted or refused
// as its row says. The rows XmlReadState read the texts that build the most elements as a host
// state, through Processor::setStateInformation, the tree's destruction included.
//   qarn_bench --benchmark_filter=XmlRead

namespace
{
constexpr size_t sizes[] = { 16 * 1024, 64 * 1024, 1024 * 1024 };
constexpr int settingsElements = 256; // the stand-alone settings file's element limit

const std::string rootOpen = "<OrvandellQARN>", rootClose = "</OrvandellQARN>", rootAlone = "<OrvandellQARN/>";

std::string repeated (const std::string& unit, size_t count)
{
    std::string s;
    s.reserve (unit.size() * count);
    for (size_t i = 0; i < count; ++i)
        s += unit;
    return s;
}

// Exactly `bytes`: as many units as fit, then the pad.
std::string fill (const std::string& unit, size_t bytes, char pad)
{
    const auto count = bytes / unit.size();
    return repeated (unit, count) + std::string (bytes - count * unit.size(), pad);
}

// Exactly `bytes`: prefix, units (and pad), suffix.
std::string around (const std::string& prefix, const std::string& unit, char pad, const std::string& suffix,
                    size_t bytes)
{
    return prefix + fill (unit, bytes - prefix.size() - suffix.size(), pad) + suffix;
}

// Names of one width, so that every value gets the same share of the text.
std::string attributeName (int i)
{
    char name[16];
    std::snprintf (name, sizeof (name), " a%04d=\"", i);
    return name;
}

// An element with `count` attributes, each value `unit` repeated over its share, padded with
// white space after the root to exactly `bytes`.
std::string attributes (size_t bytes, int count, const std::string& unit)
{
    const std::string start = "<OrvandellQARN", end = "/>";
    const auto share = (bytes - start.size() - end.size()) / static_cast<size_t> (count);
    std::string text = start;
    for (int i = 0; i < count; ++i)
    {
        const auto name = attributeName (i);
        text += name + fill (unit, share - name.size() - 1, 'x') + "\"";
    }
    return text + end + std::string (bytes - text.size() - end.size(), ' ');
}

// As many attributes as a text may hold, with empty values and long names alike but for their
// last digits.
std::string attributeNames (size_t bytes)
{
    const std::string start = "<OrvandellQARN", end = "/>";
    const auto share = (bytes - start.size() - end.size()) / static_cast<size_t> (SafeXml::maxAttributes);
    const auto prefix = std::string (share - attributeName (0).size() - 1, 'n');
    std::string text = start;
    for (int i = 0; i < SafeXml::maxAttributes; ++i)
        text += " " + prefix + attributeName (i).substr (1) + "\"";
    return text + end + std::string (bytes - text.size() - end.size(), ' ');
}

// `count` elements (the root among them), nested one in the other or side by side in the root,
// with as much text between the tags as fits.
std::string elements (size_t bytes, int count, bool nested, const std::string& textUnit)
{
    const std::string tagOpen = "<e>", tagClose = "</e>";
    const auto tags =
        rootOpen.size() + rootClose.size() + static_cast<size_t> (count - 1) * (tagOpen.size() + tagClose.size());
    const auto runs = static_cast<size_t> (nested ? 2 * count - 1 : count);
    const auto share = (bytes - tags) / runs;
    const auto run = fill (textUnit, share, 'x');
    std::string text = rootOpen + run;
    for (int i = 1; i < count; ++i)
        text += nested ? tagOpen + run : tagOpen + tagClose + run;
    for (int i = 1; i < count && nested; ++i)
        text += tagClose + run;
    return text + rootClose + std::string (bytes - text.size() - rootClose.size(), ' ');
}

enum class Layout
{
    atEnd,  // each entity makes JUCE's parser copy the whole value read so far
    spread, // evenly among plain text
    dense   // nothing but entities, in values as long as the bound allows
};

// `count` values of one length whose entities times length sum to as near maxJuceValueWork as
// the size allows (at 1 MB, just under it), padded with white space after the root to exactly
// `bytes`.
std::string workBound (size_t bytes, int count, const std::string& entity, Layout layout)
{
    const std::string start = "<OrvandellQARN", end = "/>";
    const auto values = static_cast<size_t> (count);
    const auto work = static_cast<size_t> (SafeXml::maxJuceValueWork) / values; // per value
    const auto share = (bytes - start.size() - end.size()) / values;
    auto length = share - attributeName (0).size() - 1;
    auto entities = std::min (work / length, length / entity.size());
    if (layout == Layout::dense)
    {
        entities = length / entity.size();
        while (entities * entities * entity.size() > work)
            --entities;
        length = entities * entity.size();
    }

    const auto plain = length - entities * entity.size();
    std::string value;
    if (layout == Layout::spread)
    {
        const auto run = plain / (entities + 1);
        value = repeated (std::string (run, 'x') + entity, entities) + std::string (plain - run * entities, 'x');
    }
    else
        value = std::string (plain, 'x') + repeated (entity, entities);

    std::string text = start;
    for (int i = 0; i < count; ++i)
        text += attributeName (i) + value + "\"";
    return text + end + std::string (bytes - text.size() - end.size(), ' ');
}

struct Case
{
    const char* name;
    std::string (*make) (size_t bytes);
    bool admitted;       // by SafeXml::parse
    size_t juceUpTo = 0; // isSafeForJuceParser admits it at sizes up to this
    int elementLimit = SafeXml::maxElements;
};

constexpr size_t all = 1024 * 1024;

const Case cases[] = {
    // Entities in content.
    { "contentAmp", [] (size_t b) { return around (rootOpen, "&amp;", 'x', rootClose, b); }, true, all },
    { "contentGt", [] (size_t b) { return around (rootOpen, "&gt;", 'x', rootClose, b); }, true, all },
    { "contentCharRef", [] (size_t b) { return around (rootOpen, "&#1114111;", 'x', rootClose, b); }, true, all },
    { "contentNoCharacter", [] (size_t b) { return around (rootOpen, "&#0;", 'x', rootClose, b); }, true, all },
    // Entities in one attribute value.
    { "valueLt", [] (size_t b) { return around ("<OrvandellQARN v=\"", "x&lt;", 'x', "\"/>", b); }, true },
    { "valueCharRef", [] (size_t b) { return around ("<OrvandellQARN v=\"", "&#1114111;", 'x', "\"/>", b); }, true },
    // Entities over as many attributes as a text may hold.
    { "attributesLt", [] (size_t b) { return attributes (b, SafeXml::maxAttributes, "&lt;"); }, true, 64 * 1024 },
    { "attributesCharRef", [] (size_t b) { return attributes (b, SafeXml::maxAttributes, "&#1114111;"); }, true,
      64 * 1024 },
    { "attributeNames", attributeNames, true, all },
    // Comments and instructions.
    { "commentsInContent", [] (size_t b) { return around (rootOpen, "<!---->", ' ', rootClose, b); }, true, all },
    { "commentsBeforeRoot", [] (size_t b) { return around ("", "<!---->", ' ', rootAlone, b); }, true, all },
    // JUCE's parser stops at the end of the root.
    { "commentsAfterRoot", [] (size_t b) { return around (rootAlone, "<!---->", ' ', "", b); }, true },
    { "commentOfOpeners", [] (size_t b) { return around (rootOpen + "<!--", "<!--", ' ', "-->" + rootClose, b); }, true,
      all },
    { "commentOfDashes", [] (size_t b) { return around (rootOpen + "<!--", "-", '-', "-->" + rootClose, b); }, true,
      all },
    { "instructions", [] (size_t b) { return around ("", "<?\?>", ' ', rootAlone, b); }, true, all },
    { "instructionOfMarks", [] (size_t b) { return around ("<?", "?", '?', "?>" + rootAlone, b); }, true, all },
    // CDATA.
    { "cdataSections", [] (size_t b) { return around (rootOpen, "<![CDATA[]]>", ' ', rootClose, b); }, true, all },
    { "cdataAfterText", [] (size_t b) { return around (rootOpen, "x<![CDATA[]]>", ' ', rootClose, b); }, true, all },
    { "textElements", [] (size_t b) { return around (rootOpen, "<![CDATA[]]>x", 'x', rootClose, b); }, true, all },
    { "cdataOfBrackets", [] (size_t b) { return around (rootOpen + "<![CDATA[", "]", ']', "]]>" + rootClose, b); },
      true, all },
    // Elements and text.
    { "textRun", [] (size_t b) { return around (rootOpen, "x", 'x', rootClose, b); }, true, all },
    { "elementsWithText", [] (size_t b) { return elements (b, SafeXml::maxElements, false, "x"); }, true, all },
    { "elementsWithLines", [] (size_t b) { return elements (b, SafeXml::maxElements, false, "\r\n"); }, true, all },
    { "nesting", [] (size_t b) { return elements (b, SafeXml::maxElements, true, "x"); }, true, all },
    { "nestingSettings", [] (size_t b) { return elements (b, settingsElements, true, "x"); }, true, all,
      settingsElements },
    // A long plain value.
    { "plainValue", [] (size_t b) { return around ("<OrvandellQARN v=\"", "x", 'x', "\"/>", b); }, true, all },
    { "plainValueWide", [] (size_t b) { return around ("<OrvandellQARN v=\"", "\xf4\x8f\xbf\xbf", 'x', "\"/>", b); },
      true, all },
    // JUCE's value copying at its bound. Dense values of the shortest reference to a four-byte
    // character make it allocate anew at every entity.
    { "workBound1ValueAtEnd", [] (size_t b) { return workBound (b, 1, "&#1114111;", Layout::atEnd); }, true, all },
    { "workBound1ValueLtAtEnd", [] (size_t b) { return workBound (b, 1, "&lt;", Layout::atEnd); }, true, all },
    { "workBound1ValueSpread", [] (size_t b) { return workBound (b, 1, "&#1114111;", Layout::spread); }, true, all },
    { "workBound32ValuesAtEnd", [] (size_t b) { return workBound (b, 32, "&#1114111;", Layout::atEnd); }, true, all },
    { "workBound1024ValuesAtEnd", [] (size_t b) { return workBound (b, 1024, "&#1114111;", Layout::atEnd); }, true,
      all },
    { "workBound1024ValuesDense", [] (size_t b) { return workBound (b, 1024, "&lt;", Layout::dense); }, true, all },
    { "workBound1024ValuesDenseWide", [] (size_t b) { return workBound (b, 1024, "&#65536;", Layout::dense); }, true,
      all },
    // Refused: texts that hung JUCE's parser, and one refused only at its end.
    { "refusedAmpersands", [] (size_t b) { return around (rootOpen, "&", '&', rootClose, b); }, false },
    { "refusedAmpersandSpaces", [] (size_t b) { return around (rootOpen, "& ", ' ', rootClose, b); }, false },
    { "refusedUnknownEntities", [] (size_t b) { return around (rootOpen, "&<b>&#x;", ' ', rootClose, b); }, false },
    { "refusedAtEnd", [] (size_t b) { return around (rootOpen, "&amp;", 'x', "&" + rootClose, b); }, false },
};

juce::String textOf (const Case& c, size_t bytes)
{
    const auto text = c.make (bytes);
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

bool hasSize (benchmark::State& state, const juce::String& text, size_t bytes)
{
    if (text.getNumBytesAsUTF8() == bytes)
        return true;
    state.SkipWithError ("the text is not of the size asked for");
    return false;
}

void readOurs (benchmark::State& state, const Case& c, size_t bytes)
{
    const auto text = textOf (c, bytes);
    if (! hasSize (state, text, bytes))
        return;
    if ((SafeXml::parse (text, c.elementLimit) != nullptr) != c.admitted)
    {
        state.SkipWithError (c.admitted ? "SafeXml::parse refuses the text" : "SafeXml::parse admits the text");
        return;
    }
    for (auto _ : state)
    {
        auto root = SafeXml::parse (text, c.elementLimit);
        benchmark::DoNotOptimize (root);
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (bytes));
}

void readJuce (benchmark::State& state, const Case& c, size_t bytes)
{
    const auto text = textOf (c, bytes);
    if (! hasSize (state, text, bytes))
        return;
    if (! SafeXml::isSafeForJuceParser (text, c.elementLimit) || juce::parseXML (text) == nullptr)
    {
        state.SkipWithError ("isSafeForJuceParser refuses the text, or JUCE's parser cannot read it");
        return;
    }
    for (auto _ : state)
    {
        auto root = juce::parseXML (text);
        benchmark::DoNotOptimize (root);
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (bytes));
}

// As a host state chunk is read: SafeXml::parseStateChunk, then the document's values.
void readState (benchmark::State& state, const Case& c, size_t bytes)
{
    const auto text = textOf (c, bytes);
    if (! hasSize (state, text, bytes))
        return;
    juce::MemoryBlock chunk;
    {
        juce::MemoryOutputStream out (chunk, false);
        out.writeInt (static_cast<int> (SafeXml::stateChunkMagic));
        out.writeInt (static_cast<int> (bytes));
        out.write (text.toRawUTF8(), bytes);
        out.writeByte (0);
    }
    const auto root = SafeXml::parseStateChunk (chunk.getData(), static_cast<int> (chunk.getSize()));
    if (root == nullptr || root->getTagName() != stateTagName())
    {
        state.SkipWithError ("the chunk is not read as a state");
        return;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    BenchHome home ("xml-read-state");
    Processor p;
    for (auto _ : state)
        p.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (bytes));
}

// The ones that build the most elements.
const char* const stateCases[] = { "textElements", "cdataSections", "contentNoCharacter" };

// An attribute of a million characters holding one that is no Unicode character, read through
// SafeXml::readText cut to a label's length (256) and whole.
void readLongText (benchmark::State& state)
{
    const auto half = juce::String::repeatedString ("a", 500000);
    juce::XmlElement xml ("r");
    xml.setAttribute ("t", half + juce::String::charToString (0xd800) + half);
    for (auto _ : state)
    {
        auto text = SafeXml::readText (xml, "t", static_cast<int> (state.range (0)));
        benchmark::DoNotOptimize (text);
    }
}

[[maybe_unused]] const bool registered = []
{
    for (const auto& c : cases)
        for (const auto bytes : sizes)
        {
            const auto suffix = std::string ("/") + c.name + "/" + std::to_string (bytes);
            benchmark::RegisterBenchmark (("XmlRead" + suffix).c_str(), readOurs, c, bytes);
            if (bytes <= c.juceUpTo)
                benchmark::RegisterBenchmark (("XmlReadJuce" + suffix).c_str(), readJuce, c, bytes);
            if (std::find_if (std::begin (stateCases), std::end (stateCases),
                              [&] (const char* name) { return std::strcmp (name, c.name) == 0; })
                != std::end (stateCases))
                benchmark::RegisterBenchmark (("XmlReadState" + suffix).c_str(), readState, c, bytes);
        }
    benchmark::RegisterBenchmark ("XmlReadLongText", readLongText)->Arg (256)->Arg (1 << 20);
    return true;
}();
} // namespace
