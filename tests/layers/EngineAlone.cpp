// Linked with the engine's library and JUCE only: makes a processor and runs blocks of a tone.
// Exit status 0 when the needle moved and the processor, having no editor layer, offers none.
#include "engine/Processor.h"

#include <cmath>
#include <cstdio>

int main()
{
    Processor processor;
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    processor.setPlayConfigDetails (2, 2, rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < 40; ++block)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto phase = 2.0 * juce::MathConstants<double>::pi * 1000.0 * (block * blockSize + i) / rate;
            const auto s = static_cast<float> (0.125 * std::sin (phase)); // about 0 VU at -18 dBFS
            buffer.setSample (0, i, s);
            buffer.setSample (1, i, s);
        }
        processor.processBlock (buffer, midi);
    }

    const auto needle = processor.needlePosition[0].load();
    std::printf ("needle %.3f, editor %s\n", needle, processor.hasEditor() ? "yes" : "no");
    if (! (needle > 0.3 && needle < 1.0))
        return 1;
    if (processor.hasEditor() || processor.createEditorIfNeeded() != nullptr)
        return 2;
    return 0;
}
