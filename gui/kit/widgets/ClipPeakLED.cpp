/*
 * Polls an engine level, two threshold settings and a clip flag on a timer. It shows the result
 * through four stacked image layers that fill an inset area: the peak layer compares linear gain,
 * the glow's opacity ramps in dB between the thresholds, and the clip layer follows the flag. The
 * callback dereferences all four pointers every tick without checks, so they must stay valid while
 * the timer runs.
 */
#include "gui/kit/widgets/ClipPeakLED.h"

#include <cmath>

namespace
{
constexpr float floorDb = -100.0f;  // silence, and the threshold below which there is no peak stage
constexpr float layerInset = 0.23f; // of the LED's height, on every side
} // namespace

ClipPeakLED::ClipPeakLED (const RelaxedAtomic<double>* level, const cParam* peakLevel, const cParam* clipLevel,
                          const RelaxedAtomic<bool>* clip)
    : levelSource (level),
      peakLevelParam (peakLevel),
      clipLevelParam (clipLevel),
      clipSource (clip)
{
    setBufferedToImage (true);
    // Children added later paint on top, so this order gives the bottom-to-top stacking.
    for (auto* layer : { &offLayer, &peakLayer, &glowLayer, &clipLayer })
    {
        layer->setImagePlacement (juce::RectanglePlacement::centred);
        layer->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*layer);
    }
    // The off and glow layers stay visible; only the glow's alpha varies.
    peakLayer.setVisible (false);
    clipLayer.setVisible (false);
    startTimer (pollIntervalMs);
}

ClipPeakLED::~ClipPeakLED()
{
    // Stopping first means no tick can read the source pointers while the component is torn down.
    stopTimer();
}

void ClipPeakLED::resized()
{
    // For example, at height 30 the inset is 6 (6.9 truncated), so a 40-wide LED gets 28x18 layers
    // at (6, 6).
    const auto b = (int) ((float) getHeight() * layerInset);
    const juce::Rectangle<int> area (b, b, juce::jmax (0, getWidth() - 2 * b), juce::jmax (0, getHeight() - 2 * b));
    for (auto* layer : { &offLayer, &peakLayer, &glowLayer, &clipLayer })
        layer->setBounds (area);
}

float ClipPeakLED::glowOpacity (float levelDb, float peakDb, float clipDb) noexcept
{
    // Equal thresholds would divide zero by zero at the threshold itself.
    if (clipDb == peakDb)
        return levelDb > peakDb ? 1.0f : 0.0f;

    // For example, with peak -6 and clip 0, a level of -3 gives 0.5. Reversed thresholds (peak 0,
    // clip -6) give 0.5 at -3 and clamp to 1 at -9.
    return juce::jlimit (0.0f, 1.0f, (levelDb - peakDb) / (clipDb - peakDb));
}

void ClipPeakLED::timerCallback()
{
    const auto level = levelSource->load();
    const auto peakDb = peakLevelParam->value.load();
    const auto clipDb = clipLevelParam->value.load();

    // A peak threshold at or below the floor gives gain 0, so any positive level lights the yellow
    // layer. At -6 dB the gain is about 0.501.
    const auto peakGain = peakDb <= floorDb ? 0.0f : std::pow (10.0f, peakDb / 20.0f);
    peakLayer.setVisible (level > (double) peakGain);

    const auto single = (float) level;
    auto levelDb = single > 0.0f ? 20.0f * std::log10 (single) : floorDb;
    // Levels below the floor clamp to it: 1e-6 gives -120 dB, which becomes -100. Zero or a
    // negative level already took the floor above.
    if (! (levelDb >= floorDb))
        levelDb = floorDb;
    glowLayer.setAlpha (glowOpacity (levelDb, peakDb, clipDb));

    clipLayer.setVisible (clipSource->load());
}
