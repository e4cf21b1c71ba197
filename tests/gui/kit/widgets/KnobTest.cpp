/*
 * Tests for the filmstrip knob and its composite wrapper: which frame a value draws, disabled and
 * vector drawing, reset to default, gesture pairing on a drag, the fine shift-wheel step, unit
 * stripping, layout, and typed values. Helpers build a synthetic filmstrip whose frames can be
 * told apart by colour, compare images pixel by pixel, and forge mouse events aimed straight at
 * the widget. KnobFixture supplies a processor, its left trim parameter and a HostListener on that
 * processor. Mouse handlers are called directly, without a window, and the message loop is then
 * run so that asynchronous notifications arrive before the assertions.
 */
#include "HostListener.h"
#include "WidgetTestSupport.h"

#include "BinaryData.h"
#include "TestSupport.h"
#include "engine/Processor.h"
#include "gui/kit/widgets/SuperKnobComposed_Param.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
// A filmstrip whose frame i is one flat colour that names i: red = i, green = 255 - i.
juce::Image numberedFilmstrip (int side)
{
    // Holds 144 square frames stacked vertically, so a side of 16 gives a 16 × 2304 image, and
    // frame i starts at y = i * side.
    juce::Image strip (juce::Image::ARGB, side, side * 144, false);
    for (int i = 0; i < 144; ++i)
        strip.clear ({ 0, i * side, side, side }, juce::Colour ((juce::uint8) i, (juce::uint8) (255 - i), 0));
    return strip;
}

// Assumes square frames, so the strip's width is also each frame's height: frame 143 of a 16-wide
// strip starts at y = 143 * 16 = 2288.
juce::Image frameOf (const juce::Image& strip, int frame)
{
    const auto side = strip.getWidth();
    return strip.getClippedImage ({ 0, frame * side, side, side });
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // A size mismatch fails at once. Pixels are then compared exactly, with no tolerance, so any
    // scaling or blending in the render makes the images differ.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods, int clicks,
                             juce::Time when = juce::Time::getCurrentTime())
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // The component is both the event component and the originator, and the mouse-down position
    // and time equal the event's own, with pressure 1. The clicks count is what selects the
    // double-click path in the knob.
    return juce::MouseEvent (source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, when, at, when, clicks, false);
}

const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

struct KnobFixture : ::testing::Test
{
    Processor processor;
    // Both members refer into processor, which is declared first and so is constructed first. host
    // is destroyed first, so it unregisters while the processor still exists.
    TrimParameter& trim = *processor.trimL;
    HostListener host { processor };
};
} // namespace

// -24, 0 and +24 dB show filmstrip frames 0, 72 (71.5 rounds to even) and 143, blitted whole.
TEST_F (KnobFixture, ValueSelectsTheFilmstripFrame)
{
    const auto strip = numberedFilmstrip (16);
    // The second argument points at the default a reset returns to; the knob keeps the pointer, so
    // the default must outlive it.
    FilmstripSliderComposed_Param knob (&trim, &processor.trimDefaults[0]);
    knob.setImages (strip, {}, {});
    knob.setSize (16, 16);
    // 2304 rows divided by the 16-pixel frame width gives the 144 frames.
    EXPECT_EQ (knob.numFrames, 144);
    EXPECT_EQ (knob.frameWidth, 16);
    EXPECT_EQ (knob.frameHeight, 16);

    const struct
    {
        float db;
        int frame;
    } cases[] = { { -24.0f, 0 }, { 0.0f, 72 }, { 24.0f, 143 }, { -23.9f, 0 }, { 12.0f, 107 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.db);
        knob.setValue (c.db, juce::dontSendNotification);
        EXPECT_TRUE (sameImage (renderComponent (knob), frameOf (strip, c.frame)));
    }

    // The same with the real artwork at its own size.
    const auto artwork =
        juce::ImageCache::getFromMemory (BinaryData::KnobTCcremeDark_png, BinaryData::KnobTCcremeDark_pngSize);
    // Stops the test here rather than comparing renders against an empty image.
    ASSERT_TRUE (artwork.isValid());
    knob.setImages (artwork, {}, {});
    knob.setSize (125, 125);
    // sameImage needs equal bounds, so this check also requires a 125 × 125 knob to match exactly
    // one artwork frame.
    knob.setValue (24.0, juce::dontSendNotification);
    EXPECT_TRUE (sameImage (renderComponent (knob), frameOf (artwork, 143)));
}

TEST_F (KnobFixture, DisabledFilmstripIsDrawnAtOneThirdOpacity)
{
    FilmstripSliderComposed_Param knob (&trim, &processor.trimDefaults[0]);
    knob.setImages (numberedFilmstrip (16), {}, {});
    Stage stage (knob, 16, 16);
    stage.parent.setEnabled (false);
    // Disabling the Stage's parent disables the knob with it. The centre pixel of an opaque frame
    // then comes out at about a third of full alpha.
    EXPECT_NEAR (renderComponent (stage.parent).getPixelAt (8, 8).getAlpha(), 85, 1); // 0.333 * 255
}

// Three null images switch a filmstrip knob to its vector drawing at once.
TEST_F (KnobFixture, NullImagesSwitchToTheVectorStyle)
{
    FilmstripSliderComposed_Param knob (&trim, &processor.trimDefaults[0]);
    knob.setImages (numberedFilmstrip (100), {}, {});
    knob.setSize (100, 100);
    knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::lime);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::blue);
    // The style is chosen before the images are cleared, so the switch lands on the ring gauge.
    knob.vectorStyle = FilmstripSliderComposed::vectorRingGauge;
    knob.setImages ({}, {}, {});
    // A frame count of zero is what marks the knob as drawing vectors.
    EXPECT_EQ (knob.numFrames, 0);
    knob.setValue (24.0, juce::dontSendNotification); // the ring fills all the way round
    const auto image = renderComponent (knob);
    // A point 20 px left of centre and 5 px below it lies on the filled ring, while the corner
    // stays fully transparent.
    EXPECT_TRUE (isGreenish (image.getPixelAt (50 - 30, 55)));
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);

    // Disabled: the ring gauge at half alpha.
    knob.setEnabled (false);
    // At half alpha the ring pixel reads 128, give or take one.
    EXPECT_NEAR (renderComponent (knob).getPixelAt (50 - 30, 55).getAlpha(), 128, 1);
}

// Alt-click or a double click goes to the processor's default for the trim, and the host sees it.
TEST_F (KnobFixture, AltClickAndDoubleClickResetToTheDefault)
{
    // -2 differs from both 6 and 0, so a reset cannot be mistaken for either of those values.
    processor.trimDefaults[0] = -2.0f;
    FilmstripSliderComposed_Param knob (&trim, &processor.trimDefaults[0]);
    Stage stage (knob, 100, 100);

    const juce::ModifierKeys altLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    const struct
    {
        juce::ModifierKeys mods;
        int clicks;
    } resets[] = { { altLeft, 1 }, { leftButton, 2 } };
    for (const auto& r : resets)
    {
        // Each attempt starts from 6 dB. pull makes the knob read the parameter now, rather than
        // on its next timer tick.
        trim = 6.0f;
        knob.pull();
        ASSERT_NEAR (knob.getValue(), 6.0, 1.0e-6);
        host.reset();
        // A plain left button with two clicks is the double-click case; the alt case needs only
        // one click.
        knob.mouseDown (mouseEvent (knob, { 50.0f, 50.0f }, r.mods, r.clicks));
        // Gives asynchronous host notifications time to be delivered before the counts are read.
        runMessageLoopFor (10);
        EXPECT_FLOAT_EQ (trim.get(), -2.0f);
        EXPECT_GE (host.changes, 1);
        // A reset reaches the host as a value change with no gesture begin around it.
        EXPECT_EQ (host.gestureBegins, 0);
    }
}

// A drag is one gesture pair around its changes; a plain click starts a drag, not a reset.
TEST_F (KnobFixture, OneDragIsOneGesturePair)
{
    processor.trimDefaults[0] = -2.0f;
    FilmstripSliderComposed_Param knob (&trim, &processor.trimDefaults[0]);
    Stage stage (knob, 100, 100);
    host.reset();

    knob.mouseDown (mouseEvent (knob, { 50.0f, 50.0f }, leftButton, 1));
    // Moving upward 30 px in four steps raises the value. Every drag event falls inside the single
    // gesture that mouseDown opened.
    for (float y : { 45.0f, 40.0f, 30.0f, 20.0f })
        knob.mouseDrag (mouseEvent (knob, { 50.0f, y }, leftButton, 1));
    // mouseUp carries no buttons; it is the release that should close the gesture.
    knob.mouseUp (mouseEvent (knob, { 50.0f, 20.0f }, juce::ModifierKeys(), 1));
    runMessageLoopFor (10);

    EXPECT_EQ (host.gestureBegins, 1);
    EXPECT_EQ (host.gestureEnds, 1);
    EXPECT_GE (host.changes, 1);
    // A plain single click began a drag from 0 dB, so the value rose instead of jumping to the -2
    // default.
    EXPECT_GT (trim.get(), 0.0f); // dragged up from 0 dB, not reset to -2
}

// Shift makes the wheel a hundredth as strong.
TEST (FilmstripSliderComposed, ShiftWheelIsAHundredthOfThePlainStep)
{
    // A fine grid, so that JUCE's minimum step of one interval does not hide the factor.
    TrimParameter param ("fine", juce::NormalisableRange<float> (-24.0f, 24.0f, 0.0001f), 0.0f);
    // The knob keeps a pointer to this default, so it must stay in scope as long as the knob does.
    const float reset = 0.0f;
    FilmstripSliderComposed_Param knob (&param, &reset);
    Stage stage (knob, 100, 100);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    auto t = juce::Time::getCurrentTime();
    // The second event is stamped 50 ms later, so it is distinct from the first.
    knob.mouseWheelMove (mouseEvent (knob, { 50.0f, 50.0f }, {}, 0, t), wheel);
    const auto plain = knob.getValue();
    // Both wheel steps are measured from 0, and the reset uses no notification so the parameter is
    // left unchanged.
    knob.setValue (0.0, juce::dontSendNotification);
    knob.mouseWheelMove (mouseEvent (knob, { 50.0f, 50.0f }, juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0,
                                     t + juce::RelativeTime::milliseconds (50)),
                         wheel);
    const auto fine = knob.getValue();

    // A plain step above 1 dB keeps its hundredth, above 0.01, far larger than the 0.0001 grid.
    ASSERT_GT (plain, 1.0);
    // Scaling the fine step back up by 100 must land within 0.02 of the plain step.
    EXPECT_NEAR (fine * 100.0, plain, 0.02);
    // The shifted step must also reach the bound parameter, not only the slider.
    EXPECT_NEAR (param.get(), fine, 1.0e-6);
}

TEST (SuperKnobComposed_Param, ValueTextLosesItsUnit)
{
    const struct
    {
        const char* text;
        const char* shown;
    } cases[] = { { "-3.5 dB", "-3.5" }, { "440 Hz", "440" }, { "12 ms", "12" }, { "50 %", "50" },
                  { "1 s", "" },         { "0.5", "0.5" },    { "On", "On" },    { "", "" } };
    for (const auto& c : cases)
        EXPECT_EQ (HostValueTextSource::withoutUnit (c.text), juce::String (c.shown)) << c.text;
}

TEST_F (KnobFixture, CompositeLaysOutAtTheReferenceSizeAndShowsTheTrimText)
{
    SuperKnobComposed_Param composite (&trim, &processor.trimDefaults[0]);
    // The composite is built at its reference size of 175 × 189. The child rectangles below are
    // the layout at a scale of 1.
    EXPECT_EQ (composite.getBounds(), juce::Rectangle<int> (0, 0, 175, 189));
    EXPECT_EQ (composite.titleLabel->getBounds(), juce::Rectangle<int> (0, 0, 175, 37));
    EXPECT_EQ (composite.shadowImage->getBounds(), juce::Rectangle<int> (0, 46, 175, 175));
    EXPECT_EQ (composite.dome->getBounds(), juce::Rectangle<int> (26, 33, 123, 123));
    EXPECT_EQ (composite.knob->getBounds(), juce::Rectangle<int> (26, 33, 123, 123));
    EXPECT_EQ (composite.valueLabel->getBounds(), juce::Rectangle<int> (41, 157, 93, 32));
    EXPECT_EQ (composite.titleLabel->getText(), trim.getName (256));
    EXPECT_FALSE (composite.titleLabel->isEditable());
    EXPECT_TRUE (composite.valueLabel->isEditable());
    // The value label shows nothing until the composite's first poll fills it.
    EXPECT_TRUE (composite.valueLabel->getText().isEmpty()); // until the first tick

    trim = -3.5f;
    // The label follows the parameter only through its poll, so the loop runs until the text
    // changes.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return composite.valueLabel->getText() == "-3.5"; }));
    EXPECT_EQ (composite.valueLabel->getText(), "-3.5");

    composite.setSize (350, 378);
    // Doubling both sides gives a scale of 2, and each rectangle doubles with it: 26, 33, 123
    // becomes 52, 66, 246.
    EXPECT_FLOAT_EQ (composite.scale, 2.0f);
    EXPECT_EQ (composite.knob->getBounds(), juce::Rectangle<int> (52, 66, 246, 246));
}

// Typed values: a decimal comma is accepted; the leading number counts, else 0 dB; the host hears.
TEST_F (KnobFixture, TypedValuesSetTheTrim)
{
    SuperKnobComposed_Param composite (&trim, &processor.trimDefaults[0]);
    Stage stage (composite, 175, 189);
    const struct
    {
        const char* typed;
        float db;
    } cases[] = { { "-6,5", -6.5f }, { "+3", 3.0f }, { "abc", 0.0f }, { "7.3 dB", 7.3f }, { "99", 24.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        trim = 1.0f;
        host.reset();
        {
            ScopedAllowJuceAssertions noWindow; // the editor asks for focus, which needs a window
            composite.valueLabel->showEditor();
        }
        composite.valueLabel->getCurrentTextEditor()->setText (c.typed, false);
        // Passing false keeps the typed text, so closing the editor commits it to the trim.
        composite.valueLabel->hideEditor (false);
        EXPECT_NEAR (trim.get(), c.db, 1.0e-4f);
        // Each commit must tell the host exactly once.
        EXPECT_EQ (host.changes, 1);
    }
    // The last case left the trim at 24, which the label shows with one decimal.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return composite.valueLabel->getText() == "24.0"; }));
}
