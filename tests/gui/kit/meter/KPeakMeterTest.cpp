#include "MeterTestSupport.h"

#include "gui/GuiTestSupport.h"
#include "gui/kit/meter/KPeakMeter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace qarn::test;

namespace
{
const juce::Colour ink { 0xff000000 }, red { 0xffff0000 };

// A ring or marker at one pixel per reference unit, inside a parent for repaint counting.
struct RingFixture
{
    juce::Component parent;
    KPeakMeter ring;

    explicit RingFixture (bool markerMode)
        : ring (markerMode)
    {
        parent.setSize (820, 820);
        parent.addAndMakeVisible (ring);
        ring.setBounds (0, 0, 820, 820);
        ring.scale = 1.0f;
        ring.mainColour = ink;
        ring.accentColour = red;
    }

    // The colour in the middle of the band (it lies between 94 % and 100 % of the ellipse).
    juce::Colour at (const juce::Image& image, float angle) const
    {
        const auto p = pointOnFaceEllipse (angle, 0.97f, 1.0f);
        return image.getPixelAt ((int) p.x, (int) p.y);
    }
};
} // namespace

// With the constructor's settings a scaled value of 1.0 reaches 0.6156, red from 0.4794 on.
TEST (KPeakMeter, RingShowsThreeZonesUpToThePeak)
{
    RingFixture f (false);
    f.ring.peakValue = 1.0f;
    const auto image = renderComponent (f.ring);

    const struct
    {
        float angle;
        juce::uint8 alpha;
        juce::Colour colour;
    } probes[] = {
        { -0.95f, 89, ink }, // below the comfort zone
        { 0.40f, 178, ink }, // comfort zone
        { 0.46f, 178, ink }, // just below the red start
        { 0.50f, 178, red }, // just above it
        { 0.60f, 178, red }, // just below the peak
        { 0.63f, 0, ink },   // just beyond the peak
        { 0.98f, 0, ink },
    };
    for (const auto& p : probes)
    {
        const auto pixel = f.at (image, p.angle);
        EXPECT_NEAR (pixel.getAlpha(), p.alpha, 3) << "angle " << p.angle;
        if (p.alpha > 0)
        {
            EXPECT_LE (colourDistance (pixel, p.colour), 3) << "angle " << p.angle;
        }
    }
}

// The marker's colour tells the zone of the peak; huge peaks stop at the end of the scale.
TEST (KPeakMeter, MarkerColourAndExtent)
{
    const struct
    {
        float peak; // the scaled value: with reference 6, 1.0 reaches 0.6156
        float probeAngle;
        juce::Colour colour;
        juce::uint8 alpha;
    } cases[] = {
        { 1.0f, 0.603f, red, 255 },   // red zone: ends at 0.6156
        { 0.5f, 0.233f, ink, 255 },   // comfort zone: -6 dB ends at 0.245
        { 0.05f, -0.751f, ink, 128 }, // below it: -26 dB ends at -0.739
        { 1.0e6f, 0.97f, red, 255 },  // stops at the end
    };
    for (const auto& c : cases)
    {
        RingFixture f (true);
        f.ring.peakValue = c.peak;
        const auto image = renderComponent (f.ring);
        const auto pixel = f.at (image, c.probeAngle);
        EXPECT_NEAR (pixel.getAlpha(), c.alpha, 3) << "peak " << c.peak;
        EXPECT_LE (colourDistance (pixel, c.colour), 3) << "peak " << c.peak;
        // Only a short segment: nothing well before it.
        EXPECT_EQ (f.at (image, c.probeAngle - 0.08f).getAlpha(), 0) << "peak " << c.peak;
    }

    RingFixture huge (true);
    huge.ring.setPeakValue (1.0e6f);
    const auto image = renderComponent (huge.ring);
    EXPECT_GT (huge.at (image, 0.965f).getAlpha(), 200);
    EXPECT_EQ (huge.at (image, 0.955f).getAlpha(), 0);
    EXPECT_EQ (huge.at (image, 0.99f).getAlpha(), 0);

    RingFixture ring (false);
    ring.ring.setPeakValue (1.0e6f);
    const auto full = renderComponent (ring.ring);
    EXPECT_GT (ring.at (full, 0.98f).getAlpha(), 100);
    EXPECT_EQ (ring.at (full, 0.99f).getAlpha(), 0);
}

// No peak, a NaN peak and negative zero draw nothing; a negative peak draws like its magnitude.
TEST (KPeakMeter, SilenceDrawsNothing)
{
    for (const auto marker : { false, true })
    {
        for (const auto peak : { 0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN() })
        {
            RingFixture f (marker);
            f.ring.setPeakValue (peak);
            EXPECT_EQ (f.ring.peakValue, 0.0f);
            EXPECT_EQ (countInk (renderComponent (f.ring), { 0, 0, 820, 820 }, 1), 0) << "marker " << marker;
        }

        RingFixture positive (marker), negative (marker);
        positive.ring.setPeakValue (0.5f);
        negative.ring.setPeakValue (-0.5f);
        const auto a = renderComponent (positive.ring), b = renderComponent (negative.ring);
        for (const auto angle : { -0.9f, 0.0f, 0.2f, 0.24f, 0.3f })
            EXPECT_EQ (positive.at (a, angle), negative.at (b, angle)) << angle;
    }
}

// The ring repaints only when the scaled value changes.
TEST (KPeakMeter, RepaintsOnlyOnChange)
{
    RingFixture f (false);
    auto& counter = installRepaintCounter (f.ring);
    counter.reset(); // installing repaints once
    f.ring.setPeakValue (0.5f);
    f.ring.setPeakValue (0.5f);
    EXPECT_EQ (counter.requests, 1);
    f.ring.setPeakValue (0.25f);
    EXPECT_EQ (counter.requests, 2);
    f.ring.setPeakValue (std::numeric_limits<float>::quiet_NaN());
    f.ring.setPeakValue (0.0f);
    EXPECT_EQ (counter.requests, 3);
}
