#pragma once

#include <array>
#include <cstdint>

// The editor's fixed tables. Indexes come from settings.xml and the state document, so every
// lookup goes through a function that takes the nearest entry for an index outside the table.

namespace EditorTables
{
// Meter timer frequency by NeedleRefreshRate: lightning, fast, normal, slow.
inline constexpr std::array<int, 4> refreshRatesHz { 26, 22, 19, 16 };

// Editor scale factor by GuiSize: "50%" to "200%".
inline constexpr std::array<float, 6> guiScaleFactors { 0.31f, 0.38f, 0.44f, 0.54f, 0.64f, 0.70f };

// How a skin draws its two main needles: the arguments of VUneedleComponent::setNeedleStyle.
struct NeedleStyle
{
    int style;
    int drawMode;
    int imageKind; // 0 none, 1 and 2 the shadow images, 3 the glow image
    bool flag;
    float widthFactor;
    float scale;
};

inline constexpr std::array<NeedleStyle, 8> needleStyleTable { {
    { 2, 1, 1, false, 1.5f, 0.2f },
    { 4, 1, 2, false, 0.9f, 0.45f },
    { 1, 1, 1, true, 1.0f, 0.35f },
    { 2, 0, 3, false, 1.5f, 0.0f },
    { 3, 1, 1, false, 1.8f, 0.25f },
    { 0, 0, 0, false, 1.7f, 0.0f },
    { 2, 0, 0, false, 1.8f, 0.0f },
    { 4, 0, 0, false, 1.2f, 0.0f },
} };

// Scale reference and peak offset of the peak rings by RmsCompensation: none, "+3dB (AES-17)",
// "K-12", "K-14", "K-20".
struct CompensationPair
{
    float scaleReference;
    float peakOffset;
};

inline constexpr std::array<CompensationPair, 5> compensationPairs { {
    { 2.0f, 4.0f },
    { 2.0f, 4.0f },
    { 10.0f, 0.0f },
    { 12.0f, 0.0f },
    { 18.0f, 0.0f },
} };

template <typename Table>
constexpr size_t nearestIndex (const Table& table, int32_t index) noexcept
{
    if (index < 0)
        return 0;
    return static_cast<size_t> (index) < table.size() ? static_cast<size_t> (index) : table.size() - 1;
}

constexpr int refreshRateHzFor (int32_t rate) noexcept
{
    return refreshRatesHz[nearestIndex (refreshRatesHz, rate)];
}

constexpr float guiScaleFactorFor (int32_t guiSize) noexcept
{
    return guiScaleFactors[nearestIndex (guiScaleFactors, guiSize)];
}

constexpr const NeedleStyle& needleStyleFor (int32_t skin) noexcept
{
    return needleStyleTable[nearestIndex (needleStyleTable, skin)];
}

// The meter timer period in ms; 0 means the timer stays stopped.
constexpr int timerPeriodMsFor (int rateHz) noexcept
{
    if (rateHz < 1)
        return 0;
    return 1000 / rateHz > 1 ? 1000 / rateHz : 1;
}
} // namespace EditorTables
