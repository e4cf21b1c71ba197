#include "WidgetTestSupport.h"

#include "gui/kit/widgets/ClipPeakLED.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qarn::test;

namespace
{
int glowByte (const ClipPeakLED& led)
{
    return juce::roundToInt (led.glowLayer.getAlpha() * 255.0f);
}

double gainOf (double db)
{
    return std::pow (10.0, db / 20.0);
}

constexpr double silence = -1000.0; // stands for a level of exactly 0
} // namespace

// (level, LEDpeakLevel, LEDclipLevel) -> (yellow, glow opacity byte, red).
TEST (ClipPeakLED, StagesFollowLevelAndThresholds)
{
    const struct
    {
        double levelDb;
        float peakDb, clipDb;
        bool clipHeld;
        bool yellow;
        int glow;
        bool red;
    } cases[] = {
        // The defaults: the glow rises linearly in dB from -6 to 0.
        { -3.0, -6.0f, 0.0f, false, true, 128, false },
        { -4.5, -6.0f, 0.0f, false, true, 64, false },
        { -9.0, -6.0f, 0.0f, false, false, 0, false },
        { 0.0, -6.0f, 0.0f, false, true, 255, false },
        { 6.0, -6.0f, 0.0f, false, true, 255, false },
        { silence, -6.0f, 0.0f, false, false, 0, false },
        // Exactly at the peak threshold: not above it.
        { 0.0, 0.0f, 0.0f, false, false, 0, false },
        // Reversed: fully lit at the clip threshold and below, silence included; fading towards the peak one.
        { -12.0, -3.0f, -12.0f, false, false, 255, false },
        { -7.5, -3.0f, -12.0f, false, false, 128, false },
        { -2.0, -3.0f, -12.0f, false, true, 0, false },
        { silence, -3.0f, -12.0f, false, false, 255, false },
        // Equal: fully on above the common level, off at or below it.
        { 1.0, 0.0f, 0.0f, false, true, 255, false },
        { -1.0, 0.0f, 0.0f, false, false, 0, false },
        { -7.0, -6.0f, -6.0f, false, false, 0, false },
        { -5.0, -6.0f, -6.0f, false, true, 255, false },
        // A held clip shows red whatever the level.
        { silence, -6.0f, 0.0f, true, false, 0, true },
        { 0.0, -6.0f, 0.0f, true, true, 255, true },
    };

    cParam peak, clip;
    peak.initFloat (-6.0f, "LEDpeakLevel", -24.0f, 0.0f, 1, "dB", 1.0f);
    clip.initFloat (0.0f, "LEDclipLevel", -12.0f, 0.0f, 1, "dB", 1.0f);
    RelaxedAtomic<double> level { 0.0 };
    RelaxedAtomic<bool> clipHeld { false };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.levelDb) + " dB, thresholds " + juce::String (c.peakDb) + " / "
                      + juce::String (c.clipDb));
        ClipPeakLED led (&level, &peak, &clip, &clipHeld);
        peak.setPlainValue (c.peakDb);
        clip.setPlainValue (c.clipDb);
        level = c.levelDb == silence ? 0.0 : gainOf (c.levelDb);
        clipHeld = c.clipHeld;
        led.timerCallback();

        EXPECT_EQ (led.peakLayer.isVisible(), c.yellow);
        EXPECT_NEAR (glowByte (led), c.glow, 1);
        EXPECT_EQ (led.clipLayer.isVisible(), c.red);
        EXPECT_TRUE (led.offLayer.isVisible());
        EXPECT_FALSE (std::isnan (led.glowLayer.getAlpha()));
    }
}

TEST (ClipPeakLED, LayersSitInsideTheInsetAndAnUnchangedTickRepaintsNothing)
{
    cParam peak, clip;
    peak.initFloat (-6.0f, "LEDpeakLevel", -24.0f, 0.0f, 1, "dB", 1.0f);
    clip.initFloat (0.0f, "LEDclipLevel", -12.0f, 0.0f, 1, "dB", 1.0f);
    RelaxedAtomic<double> level { 0.5 };
    RelaxedAtomic<bool> clipHeld { false };
    ClipPeakLED led (&level, &peak, &clip, &clipHeld);
    Stage stage (led, 60, 60);
    for (auto* layer : { &led.offLayer, &led.peakLayer, &led.glowLayer, &led.clipLayer })
        EXPECT_EQ (layer->getBounds(), juce::Rectangle<int> (13, 13, 34, 34));

    led.timerCallback();
    auto& counter = installRepaintCounter (led);
    counter.reset();
    led.timerCallback();
    led.timerCallback();
    EXPECT_EQ (counter.requests, 0);
    level = 1.0;
    led.timerCallback();
    EXPECT_GT (counter.requests, 0);
}
