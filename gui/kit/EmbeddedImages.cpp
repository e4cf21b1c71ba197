#include "gui/kit/EmbeddedImages.h"

#include "BinaryData.h"

#include <array>
#include <mutex>

namespace
{
// Resource names of every slot; nullptr marks a slot without artwork. Resources are looked up by
// name so that a missing file shows up as a null slot (and a failing table test), not a build break.
// Each image skin has its own meter glass; brown, with its dark face, takes the soft warm glass.
constexpr std::array<const char*, 8> meterImageNames {
    "BG1_png", "BG2_png", "BG3_png", "BG4_png", "BG3s_png", nullptr, nullptr, nullptr,
};

constexpr std::array<const char*, 8> skinImageANames {
    "GlassBrightPillOff_png",
    "GlassBrownPillOff_png",
    "GlassBrownPillOff_png",
    "GlassBrownPillOff_png",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

constexpr std::array<const char*, 8> skinImageBNames {
    "GlassBrightLargeFull_png",
    "GlassBrownLargeFull_png",
    "GlassBrownLargeFull_png",
    "GlassBrownLargeFull_png",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

using GlassRow = std::array<const char*, 3>; // square, round, pill

// The round off image is one artwork for all four glass types.
constexpr std::array<GlassRow, 8> glassOffNames { {
    { "GlassBrightSquareOff_png", "GlassBrownRoundOff_png", "GlassBrightPillOff_png" },
    { "GlassBrownSquareOff_png", "GlassBrownRoundOff_png", "GlassBrownPillOff_png" },
    { "GlassBrownSquareOff_png", "GlassBrownRoundOff_png", "GlassBrownPillOff_png" },
    { "GlassBrownSquareOff_png", "GlassBrownRoundOff_png", "GlassBrownPillOff_png" },
    { nullptr, nullptr, nullptr },
    { nullptr, nullptr, nullptr },
    { nullptr, nullptr, nullptr },
    { nullptr, nullptr, nullptr },
} };

constexpr std::array<GlassRow, 8> glassOnNames { {
    { "GlassBrightSquareOn_png", "GlassBrightRoundOn_png", "GlassBrightPillOn_png" },
    { "GlassBrownSquareOnJade_png", "GlassBrownRoundOnJade_png", "GlassBrownPillOnJade_png" },
    { "GlassBrownSquareOnAmber_png", "GlassBrownRoundOnAmber_png", "GlassBrownPillOnAmber_png" },
    { "GlassBrownSquareOnBlue_png", "GlassBrownRoundOnBlue_png", "GlassBrownPillOnBlue_png" },
    { nullptr, nullptr, nullptr },
    { nullptr, nullptr, nullptr },
    { nullptr, nullptr, nullptr },
    { nullptr, nullptr, nullptr },
} };

using LedRow = std::array<const char*, 4>; // off, yellow, orange, red

constexpr std::array<LedRow, 2> ledNames { {
    { "LED0_off_png", "LED0_yellow_png", "LED0_orange_png", "LED0_red_png" },
    { "LED1_off_png", "LED1_yellow_png", "LED1_orange_png", "LED1_red_png" },
} };

juce::Image decodeResource (const char* name)
{
    if (name == nullptr)
        return {};

    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);

    if (data == nullptr || size <= 0)
        return {};

    // The image cache keys decoded images by the data's address, so every slot naming one resource
    // shares one pixel buffer. Its look-up and its insertion are separate steps: serialise them, so
    // that tables first filled on different threads (painting may run on the OpenGL thread) cannot
    // decode a resource twice.
    static std::mutex decodeLock;
    const std::lock_guard<std::mutex> guard (decodeLock);
    return juce::ImageCache::getFromMemory (data, size);
}

template <size_t columns>
std::array<juce::Image, columns> decodeRow (const std::array<const char*, columns>& names)
{
    std::array<juce::Image, columns> images;

    for (size_t i = 0; i < columns; ++i)
        images[i] = decodeResource (names[i]);

    return images;
}

template <size_t rows, size_t columns>
std::array<std::array<juce::Image, columns>, rows>
    decodeGrid (const std::array<std::array<const char*, columns>, rows>& names)
{
    std::array<std::array<juce::Image, columns>, rows> images;

    for (size_t r = 0; r < rows; ++r)
        images[r] = decodeRow (names[r]);

    return images;
}
} // namespace

// Each table is a function-local static: filled once on first use (thread-safe by the language)
// and released by the run time at exit.

const juce::Image& getMeterImage (int skin)
{
    static const auto table = decodeRow (meterImageNames);
    return table[(size_t) skin];
}

const juce::Image& getSkinImageA (int skin)
{
    static const auto table = decodeRow (skinImageANames);
    return table[(size_t) skin];
}

const juce::Image& getSkinImageB (int skin)
{
    static const auto table = decodeRow (skinImageBNames);
    return table[(size_t) skin];
}

const juce::Image& getGlassOffImage (int glassType, int imageForm)
{
    static const auto table = decodeGrid (glassOffNames);
    return table[(size_t) glassType][(size_t) imageForm];
}

const juce::Image& getGlassOnImage (int glassType, int imageForm)
{
    static const auto table = decodeGrid (glassOnNames);
    return table[(size_t) glassType][(size_t) imageForm];
}

const juce::Image& getLedImage (int ledSet, int colour)
{
    static const auto table = decodeGrid (ledNames);
    return table[(size_t) ledSet][(size_t) colour];
}

const juce::Image& getCommonOverlayImage()
{
    static const auto image = decodeResource ("ButtonReflection_png");
    return image;
}
