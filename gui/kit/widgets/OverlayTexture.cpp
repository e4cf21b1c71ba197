/*
 * Keeps one stretched copy of the shared overlay per owner and fills paths with it as a tiled
 * image.
 */
#include "gui/kit/widgets/OverlayTexture.h"

#include "gui/kit/EmbeddedImages.h"

const juce::Image& OverlayTexture::at (int w, int h)
{
    const auto& overlay = getCommonOverlayImage();
    // A missing overlay or an empty size drops the cached copy and returns the null image, which
    // fill treats as nothing to draw.
    if (! overlay.isValid() || w <= 0 || h <= 0)
    {
        scaled = {};
        return scaled;
    }
    if (scaled.getWidth() != w || scaled.getHeight() != h)
        scaled = overlay.rescaled (w, h);
    return scaled;
}

void OverlayTexture::fill (juce::Graphics& g, const juce::Path& path, int w, int h, float anchorX, float anchorY,
                           float opacity)
{
    const auto& image = at (w, h);
    if (! image.isValid())
        return;

    // Restores the previous fill once the path is drawn.
    juce::Graphics::ScopedSaveState state (g);
    g.setTiledImageFill (image, juce::roundToInt (anchorX), juce::roundToInt (anchorY), opacity);
    g.fillPath (path);
}
