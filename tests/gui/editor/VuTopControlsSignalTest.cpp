#include "engine/Processor.h"
#include "engine/SharedStaticData.h"
#include "gui/editor/Editor.h"
#include "gui/editor/MainComponent.h"
#include "gui/editor/VuTopControlsComponent.h"
#include "gui/kit/meter/VUneedleComponent.h"
#include "gui/kit/widgets/ClipPeakLED.h"
#include "gui/kit/widgets/MeterReadoutLabelComponent.h"
#include "gui/kit/widgets/TextButton_Orvandell.h"
#include "gui/kit/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The overlay with real meter results: a tone through the processor, the repaints it causes, and
// pictures of it.

using namespace qarn::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;

void setSetting (Processor& p, int index, float plain)
{
    p.settingParams[(size_t) index]->setPlainValue (plain);
}

// Feeds both channels a 1 kHz sine of the given peak level (dBFS), or silence, for a time.
void feed (Processor& p, double peakDb, double seconds)
{
    static double phase = 0.0;
    const float amplitude = peakDb < -900.0 ? 0.0f : (float) std::pow (10.0, peakDb / 20.0);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int done = 0; done < (int) (seconds * rate); done += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // 48 samples a cycle: sample 12 of each lands on the crest.
            const auto v = amplitude * (float) std::sin (phase);
            phase = std::fmod (phase + 2.0 * M_PI * 1000.0 / rate, 2.0 * M_PI);
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
        }
        p.processBlock (buffer, midi);
    }
}

// Every timer of the overlay and its children, once, as the message loop would run them.
void tickAll (VuTopControlsComponent& overlay)
{
    overlay.clipPeakLed->timerCallback();
    overlay.valueReadout->timerCallback();
    overlay.peakReadout->timerCallback();
    overlay.timerCallback();
}

// The overlay over a plain meter face of the skin, as a picture.
struct FacedOverlay : public juce::Component
{
    explicit FacedOverlay (Processor& p)
        : overlay (p, 0)
    {
        overlay.stopTimer();
        addAndMakeVisible (overlay);
    }
    void paint (juce::Graphics& g) override
    {
        const auto s = (size_t) overlay.getSkin();
        g.setGradientFill (
            juce::ColourGradient::vertical (skinPalette[s], 0.0f, skinPaletteDark[s], (float) getHeight()));
        g.fillAll();
    }
    void resized() override { overlay.setBounds (getLocalBounds()); }
    VuTopControlsComponent overlay;
};
} // namespace

// A tone above the clip threshold lights all three LED stages and fills both readouts; back
// below the threshold the red stage holds until a click on the LED clears it at the next block.
TEST (OverlaySignal, ToneLightsTheLedAndFillsTheReadoutsAndAClipClickClearsRed)
{
    Processor processor;
    processor.prepareToPlay (rate, blockSize);
    setSetting (processor, Setting::ShowMeterValues, 1.0f);
    setSetting (processor, Setting::ShowDualMeters, 1.0f);
    setSetting (processor, Setting::LEDpeakLevel, -12.0f);
    setSetting (processor, Setting::LEDclipLevel, -3.0f);
    processor.meterType = meterTypeDIN;

    FacedOverlay faced (processor);
    faced.setSize (392, 186); // "150%"
    auto& overlay = faced.overlay;
    overlay.setSkin (4);
    auto& led = *overlay.clipPeakLed;

    tickAll (overlay);
    EXPECT_FALSE (led.peakLayer.isVisible());
    EXPECT_EQ (led.glowLayer.getAlpha(), 0.0f);
    EXPECT_FALSE (led.clipLayer.isVisible());
    EXPECT_EQ (overlay.peakReadout->label.getText(), "-inf");
    const auto dark = renderComponent (faced);

    feed (processor, -1.0, 0.3);
    tickAll (overlay);
    EXPECT_TRUE (led.peakLayer.isVisible());
    EXPECT_EQ (led.glowLayer.getAlpha(), 1.0f);
    EXPECT_TRUE (led.clipLayer.isVisible());
    EXPECT_EQ (overlay.peakReadout->label.getText(), "-1.0"); // the sine's crest
    EXPECT_NE (overlay.valueReadout->label.getText(), "-inf");
    const auto bright = renderComponent (faced);
    EXPECT_GT (maxAlpha (bright, led.getBounds()), 0);
    writeTestImage (dark, "overlay-signal-silence");
    writeTestImage (bright, "overlay-signal-tone");

    // -9 dBFS: under the clip threshold, the red stage holds (5 s by default).
    feed (processor, -9.0, 0.2);
    tickAll (overlay);
    ASSERT_TRUE (processor.clipLed[0].load());
    EXPECT_TRUE (led.clipLayer.isVisible());

    const auto centre = led.getBounds().getCentre();
    auto* target = dynamic_cast<juce::Button*> (overlay.getComponentAt (centre));
    ASSERT_EQ (target, overlay.clipResetButton.get());
    target->triggerClick();
    runMessageLoopFor (10);
    EXPECT_TRUE (processor.resetClipLed.load());
    EXPECT_FALSE (processor.resetReadouts.load());
    EXPECT_FALSE (processor.resetHoldNeedle.load());

    feed (processor, -9.0, blockSize / rate);
    EXPECT_FALSE (processor.resetClipLed.load()) << "the block consumes the request";
    tickAll (overlay);
    EXPECT_FALSE (led.clipLayer.isVisible());
    EXPECT_TRUE (led.peakLayer.isVisible()); // -9 is still above the peak threshold
    EXPECT_EQ (overlay.peakReadout->label.getText(), "-1.0") << "the readouts were not reset";
}

// With a steady level nothing repaints: 600 rounds of every timer after the first.
TEST (OverlaySignal, SteadyLevelsRepaintNothing)
{
    Processor processor;
    setSetting (processor, Setting::ShowMeterValues, 1.0f);
    setSetting (processor, Setting::ShowHoldNeedle, 1.0f);
    processor.ledLevel[0] = 0.7; // -3 dB: yellow, half glow
    processor.clipLed[0] = true;
    processor.valueReadout[0] = 0.5;
    processor.peakReadout[0] = 0.9;

    VuTopControlsComponent overlay (processor, 0);
    overlay.stopTimer();
    overlay.setSkin (2);
    Stage stage (overlay, 560, 265);
    tickAll (overlay);

    std::vector<juce::Component*> watched { &overlay,
                                            overlay.clipPeakLed.get(),
                                            overlay.valueReadout.get(),
                                            overlay.peakReadout.get(),
                                            &overlay.valueReadout->label,
                                            &overlay.peakReadout->label,
                                            overlay.holdResetButton.get(),
                                            overlay.clipResetButton.get(),
                                            overlay.settingsButton.get(),
                                            overlay.readoutResetButtons[0].get(),
                                            overlay.readoutResetButtons[1].get() };
    for (auto* layer : { &overlay.clipPeakLed->offLayer, &overlay.clipPeakLed->peakLayer,
                         &overlay.clipPeakLed->glowLayer, &overlay.clipPeakLed->clipLayer })
        watched.push_back (layer);
    std::vector<RepaintCounter*> counters;
    for (auto* c : watched)
        counters.push_back (&installRepaintCounter (*c));
    tickAll (overlay);
    for (auto* c : counters)
        c->reset();

    for (int round = 0; round < 600; ++round)
        tickAll (overlay);

    for (size_t i = 0; i < counters.size(); ++i)
        EXPECT_EQ (counters[i]->requests, 0) << "component " << i;

    // The counters do see a change.
    processor.ledLevel[0] = 0.2;
    processor.peakReadout[0] = 0.3;
    tickAll (overlay);
    EXPECT_GT (counters[1]->requests, 0);
    EXPECT_GT (counters[3]->requests, 0);
}

// The overlay lies over the needles: moving needles composite its cached image and repaint
// none of its children.
TEST (OverlaySignal, NeedleMovesRepaintNoneOfTheOverlaysChildren)
{
    Processor processor;
    setSetting (processor, Setting::ShowDualMeters, 1.0f);
    setSetting (processor, Setting::ShowMeterValues, 1.0f);
    processor.valueReadout[0] = 0.5;
    processor.ledLevel[0] = 0.7;
    auto editor = std::make_unique<Editor> (processor);
    editor->setVisible (true);
    for (int i = 0; i < 3; ++i)
        editor->timerCallback();
    auto& panel = editor->getMainPanel();
    panel.timerCallback();
    for (auto& overlay : panel.meterOverlays)
        tickAll (*overlay);
    renderComponent (*editor);

    std::vector<RepaintCounter*> counters;
    for (auto& overlay : panel.meterOverlays)
        for (auto* child : overlay->getChildren())
            counters.push_back (&installRepaintCounter (*child));
    auto& needleCounter = installRepaintCounter (editor->mainNeedle (0));
    renderComponent (*editor); // installing a counter repaints its component once
    for (auto* c : counters)
        c->reset();

    for (int tick = 0; tick < 60; ++tick)
    {
        const double v = 0.5 + 0.4 * std::sin (tick * 0.3);
        processor.needlePosition[0] = v;
        processor.needlePosition[1] = 1.0 - v;
        editor->timerCallback();
        if (tick % 10 == 0)
            renderComponent (*editor);
    }

    EXPECT_GT (needleCounter.requests, 0);
    for (auto* c : counters)
    {
        EXPECT_EQ (c->requests, 0);
        EXPECT_EQ (c->paints, 0);
    }
    processor.editorBeingDeleted (editor.get());
}

// Pictures: the overlay over a plain face in every skin, LED off, yellow, glowing and red in
// turn, readouts filled (one above its red threshold); then the whole editor with a tone.
TEST (OverlaySignal, Pictures)
{
    Processor processor;
    setSetting (processor, Setting::ShowMeterValues, 1.0f);
    setSetting (processor, Setting::ShowDualMeters, 1.0f);
    ContactSheet sheet (4);
    const double ledLevels[] = { 0.1, 0.55, 0.8, 1.0 };
    for (int skin = 0; skin < 8; ++skin)
    {
        processor.ledLevel[0] = ledLevels[skin % 4];
        processor.clipLed[0] = skin % 4 == 3;
        processor.valueReadout[0] = 0.05 * (skin + 1);
        processor.peakReadout[0] = skin % 2 == 0 ? 0.5 : 1.2;
        FacedOverlay faced (processor);
        faced.overlay.setSkin (skin);
        faced.setSize (392, 186);
        tickAll (faced.overlay);
        sheet.add (renderComponent (faced), juce::String (skin) + (skin >= 4 ? " LED set 1" : " LED set 0"));
    }
    EXPECT_TRUE (sheet.write ("overlay-skins").existsAsFile());

    processor.prepareToPlay (rate, blockSize);
    setSetting (processor, Setting::LEDclipLevel, -3.0f);
    feed (processor, -1.0, 0.5);
    for (const int skin : { 0, 5 })
    {
        processor.skin = skin;
        processor.guiSize = 4;
        auto editor = std::make_unique<Editor> (processor);
        for (int i = 0; i < 3; ++i)
            editor->timerCallback();
        for (auto& overlay : editor->getMainPanel().meterOverlays)
            tickAll (*overlay);
        EXPECT_TRUE (
            writeTestImage (renderComponent (*editor), "overlay-editor-skin" + juce::String (skin)).existsAsFile());
        processor.editorBeingDeleted (editor.get());
    }
}
