/*
 * Tests VUmeterComponentScaleOnly, a holder that stacks two scale layers, accent below and main on
 * top, each hiding the other's marks and each given its own shadow effect. A timer runs on the
 * holder; each tick copies the meter type and scale settings to both layers and requests a repaint
 * only when something changed. The fixture places the holder at 534 by 283 inside a parent that
 * carries the look-and-feel with two scale colours.
 */
#include "MeterTestSupport.h"

#include "gui/GuiTestSupport.h"
#include "gui/kit/meter/VUmeterComponentScaleOnly.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
// A holder at the reference size with the neon scale colours, inside a parent.
struct HolderFixture
{
    // The holder gets a pointer to this atomic, so writing it here is seen on the next tick.
    RelaxedAtomic<int32_t> meterType { 0 };
    juce::LookAndFeel_V4 lookAndFeel;
    juce::Component parent;
    // Declared after meterType, so the pointer it receives refers to an already-constructed
    // member.
    VUmeterComponentScaleOnly holder { &meterType };

    HolderFixture()
    {
        applyMeterColours (lookAndFeel, { juce::Colour (0xff1a96e3), juce::Colour (0xffed2306) });
        // Set on the parent, so the holder and its layers draw with it through their parent.
        parent.setLookAndFeel (&lookAndFeel);
        parent.setSize (600, 320);
        parent.addAndMakeVisible (holder);
        holder.setBounds (0, 0, 534, 283);
    }
    ~HolderFixture() { parent.setLookAndFeel (nullptr); }

    // Renders the holder alone and counts inked pixels over its whole area.
    int coverage() { return countInk (renderComponent (holder), holder.getLocalBounds(), 8); }
};
} // namespace

TEST (VUmeterComponentScaleOnly, TwoLayersAccentBelowMainOnTop)
{
    HolderFixture f;
    // Index 0 is painted first, which puts the accent layer under the main layer.
    EXPECT_EQ (f.holder.getIndexOfChildComponent (f.holder.accentLayer.get()), 0);
    EXPECT_EQ (f.holder.getIndexOfChildComponent (f.holder.mainLayer.get()), 1);
    EXPECT_TRUE (f.holder.accentLayer->hideMainLayer);
    EXPECT_FALSE (f.holder.accentLayer->hideAccentLayer);
    EXPECT_TRUE (f.holder.mainLayer->hideAccentLayer);
    EXPECT_FALSE (f.holder.mainLayer->hideMainLayer);
    // The main layer is 286 high, 3 pixels more than the holder.
    EXPECT_EQ (f.holder.mainLayer->getBounds(), juce::Rectangle<int> (0, 0, 534, 286));
    EXPECT_EQ (f.holder.mainLayer->getComponentEffect(), f.holder.mainShadow.get());
    EXPECT_EQ (f.holder.accentLayer->getComponentEffect(), f.holder.accentShadow.get());
    EXPECT_TRUE (f.holder.isTimerRunning());
}

// A tick forwards what changed, and a tick that finds nothing changed repaints nothing.
TEST (VUmeterComponentScaleOnly, TickForwardsChangesAndRepaintsOnlyThen)
{
    HolderFixture f;
    auto& mainCounter = installRepaintCounter (*f.holder.mainLayer);
    auto& accentCounter = installRepaintCounter (*f.holder.accentLayer);
    // Counting starts only after installation, so earlier repaint requests are ignored.
    mainCounter.reset();
    accentCounter.reset();

    for (int i = 0; i < 5; ++i)
        f.holder.timerCallback();
    EXPECT_EQ (mainCounter.requests + accentCounter.requests, 0);

    f.meterType = 2;
    f.holder.redThreshold = -3;
    f.holder.comfortZone = 6;
    f.holder.rmsCompensation = 4;
    f.holder.timerCallback();
    for (auto* layer : { f.holder.mainLayer.get(), f.holder.accentLayer.get() })
    {
        EXPECT_EQ (layer->meterType, 2);
        EXPECT_EQ (layer->redThreshold, -3);
        EXPECT_EQ (layer->comfortZone, 6);
        EXPECT_EQ (layer->rmsCompensation, 4);
        // The test never sets scaleReference, yet each layer holds 18 after the tick.
        EXPECT_EQ (layer->scaleReference, 18);
    }
    EXPECT_GT (mainCounter.requests, 0);

    mainCounter.reset();
    accentCounter.reset();
    // Once the settings have been forwarded, further ticks find nothing new and request nothing.
    for (int i = 0; i < 5; ++i)
        f.holder.timerCallback();
    EXPECT_EQ (mainCounter.requests + accentCounter.requests, 0);
}

// The glow widens every mark; intensity 0 or glow off leave the marks as they are.
TEST (VUmeterComponentScaleOnly, LayerShadowsGlowOnlyWhenAsked)
{
    HolderFixture f;
    // With glow off, the main layer carries no effect at all.
    f.holder.setLayerShadows (false, 1.0f);
    f.holder.repaint();
    const auto plain = f.coverage();
    EXPECT_EQ (f.holder.mainLayer->getComponentEffect(), nullptr) << "an invisible shadow is left out";

    f.holder.setLayerShadows (true, 1.0f);
    f.holder.repaint();
    EXPECT_EQ (f.holder.mainLayer->getComponentEffect(), f.holder.mainShadow.get());
    EXPECT_EQ (f.holder.accentLayer->getComponentEffect(), f.holder.accentShadow.get());
    // The glow must add more than 30 percent of ink: with 1000 plain pixels, more than 1300 are
    // needed.
    EXPECT_GT (f.coverage(), plain * 13 / 10);

    // Zero intensity must give exactly the plain count.
    f.holder.setLayerShadows (true, 0.0f);
    f.holder.repaint();
    EXPECT_EQ (f.coverage(), plain);
}
