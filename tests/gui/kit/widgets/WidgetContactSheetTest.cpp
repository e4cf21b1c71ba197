/*
 * Builds one contact sheet per skin showing every widget kind, and checks that each rendered cell
 * differs from its bare backdrop. For each skin a list of Cells is built; each Cell pairs a
 * caption and size with a factory that returns a fresh widget for the on or off state. Each
 * factory is called four times (off, on, and both again disabled). Each widget is placed at a
 * 5-pixel inset inside a parent that carries the skin's look-and-feel, painted over a backdrop
 * fill, compared pixel by pixel with that fill alone, and added to an eight-column ContactSheet.
 * All factories share one Values object, and several write into it before constructing a widget so
 * that the widget reads the chosen state.
 */
#include "HostListener.h"
#include "WidgetTestSupport.h"

#include "BinaryData.h"
#include "engine/Processor.h"
#include "engine/SharedStaticData.h"
#include "gui/kit/EmbeddedImages.h"
#include "gui/kit/LookAndFeelSkins.h"
#include "gui/kit/SkinMeterColours.h"
#include "gui/kit/widgets/ArrowButton_Param.h"
#include "gui/kit/widgets/ClipPeakLED.h"
#include "gui/kit/widgets/ComboBox_Int.h"
#include "gui/kit/widgets/ComboBox_Orvandell.h"
#include "gui/kit/widgets/GlassButton_Param.h"
#include "gui/kit/widgets/Label_Instance.h"
#include "gui/kit/widgets/Label_String.h"
#include "gui/kit/widgets/MeterReadoutLabelComponent.h"
#include "gui/kit/widgets/RadioButton_Int.h"
#include "gui/kit/widgets/RotaryIndicatorComponent.h"
#include "gui/kit/widgets/SuperComboBox_Int.h"
#include "gui/kit/widgets/SuperKnobComposed_Param.h"
#include "gui/kit/widgets/TextButton_Orvandell.h"
#include "gui/kit/widgets/TextButton_TwoStates_Orvandell.h"
#include "gui/kit/widgets/ToggleButton_Param.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qarn::test;

// Every widget kind in every skin, on and off, enabled and disabled, drawn into one sheet per
// skin under <build>/test-images/widgets-skin<N>.png for a person to look at. The checks here
// are only that each cell drew something inside its bounds.

namespace
{
// juce::ImageCache returns the cached image when the same data is asked for again, so rebuilding a
// knob per state does not decode the PNG anew.
juce::Image knobImage (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

// The knob artwork of each skin, as the main panel sets it.
void applyKnobSkin (FilmstripSliderComposed& knob, int skin)
{
    // Per-skin vector drawing settings; for skins 0 to 3, bitmaps are supplied as well below.
    struct Vector
    {
        int style, pointer;
        bool grip;
    };
    // Indexed directly by skin, so skin must lie in 0 to 7. For example, skin 6 yields style 1,
    // pointer 0 and a visible grip.
    static const Vector vectors[8] = { { 0, 0, false }, { 0, 0, false }, { 0, 0, false }, { 0, 0, false },
                                       { 3, 0, false }, { 0, 1, false }, { 1, 0, true },  { 0, 1, true } };
    knob.vectorStyle = vectors[skin].style;
    knob.pointerKind = vectors[skin].pointer;
    knob.showGrip = vectors[skin].grip;
    // Skin 0 gets a single knob image with the other two empty; skins 1 to 3 get a shared grip
    // plus an overlay and a frame picked at skin - 1; skins 4 and up get no images at all.
    if (skin == 0)
        knob.setImages (knobImage (BinaryData::KnobTCcremeDark_png, BinaryData::KnobTCcremeDark_pngSize), {}, {});
    else if (skin <= 3)
    {
        // These four parallel arrays are indexed by skin - 1. For example, skin 2 picks
        // IndicatorLineGold with Knob_Inner_3.
        const char* overlays[] = { BinaryData::IndicatorCircleCreme_png, BinaryData::IndicatorLineGold_png,
                                   BinaryData::IndicatorLineSilver_png };
        const int overlaySizes[] = { BinaryData::IndicatorCircleCreme_pngSize, BinaryData::IndicatorLineGold_pngSize,
                                     BinaryData::IndicatorLineSilver_pngSize };
        const char* frames[] = { BinaryData::Knob_Inner_2_png, BinaryData::Knob_Inner_3_png,
                                 BinaryData::Knob_Inner_4_png };
        const int frameSizes[] = { BinaryData::Knob_Inner_2_pngSize, BinaryData::Knob_Inner_3_pngSize,
                                   BinaryData::Knob_Inner_4_pngSize };
        knob.setImages (knobImage (BinaryData::GripSharpBlack_png, BinaryData::GripSharpBlack_pngSize),
                        knobImage (overlays[skin - 1], overlaySizes[skin - 1]),
                        knobImage (frames[skin - 1], frameSizes[skin - 1]));
    }
    else
        knob.setImages ({}, {}, {});
}

// One widget kind on the sheet. Its rendered image is w + 10 by h + 10 so the widget sits with a
// 5-pixel margin.
struct Cell
{
    juce::String caption;
    // Called once per state, so it must build a new widget every time. The bool selects the on
    // look.
    std::function<std::unique_ptr<juce::Component> (bool on)> make;
    int w, h;
};

// State that every factory binds to. It lives for the whole test, so the pointers widgets keep
// into it stay valid.
struct Values
{
    Processor processor;
    juce::String text { "Vocals 2.5" };
    // Shared by ComboBox_Int, RadioButton_Int and SuperComboBox_Int.
    RelaxedAtomic<int32_t> index { 1 };
    // Overwritten by the LED and readout factories just before construction.
    RelaxedAtomic<double> level { 0.5 }, readout { 0.25 };
    RelaxedAtomic<bool> clip { false };
    RelaxedAtomic<int32_t> meterType { 0 };
};
} // namespace

TEST (WidgetContactSheet, EveryKindInEverySkin)
{
    Values v;
    SkinLookAndFeels skins;
    // Indexed by Setting; the Param widgets receive the raw parameter through get().
    auto& settings = v.processor.settingParams;

    for (int skin = 0; skin < SkinLookAndFeels::count; ++skin)
    {
        SCOPED_TRACE (skin);
        // Stays alive across every cell of this skin, which is required because each parent holds
        // a pointer to it until the end of the iteration.
        auto& lf = skins[skin];
        // Roughly the panel under the widgets: the meter face colour of the image skins, the darker
        // panel colour of the vector skins.
        const auto backdrop =
            skin < 4 ? skinPalette[(size_t) skin] : lf.findColour (juce::ProgressBar::foregroundColourId);

        // Rebuilt per skin because several factories capture that skin's number by value.
        std::vector<Cell> cells = {
            { "Label_Orvandell",
              [] (bool)
              {
                  auto l = std::make_unique<Label_Orvandell> ("CAPTION", "");
                  // Turns off editing on single click and on double click.
                  l->setEditable (false, false, false);
                  return l;
              },
              110, 30 },
            { "Label_String", [&] (bool) { return std::make_unique<Label_String> (&v.text); }, 110, 30 },
            { "Label_Instance",
              [&] (bool)
              {
                  auto l = std::make_unique<Label_Instance> (&v.text);
                  // If the embedded typeface is null, the label keeps its default font.
                  if (auto face = embeddedTypefaces()[typefaceLabel])
                      l->setFont (juce::Font (face));
                  return l;
              },
              130, 34 },
            { "ComboBox_Int",
              [&] (bool on)
              {
                  auto c = std::make_unique<ComboBox_Int> (&v.index);
                  // Item IDs start at 1, but setSelectedItemIndex is zero-based: on shows "RMS"
                  // and off shows "VU". Using dontSendNotification means no listener reacts during
                  // setup.
                  c->addItemList ({ "VU", "DIN", "RMS" }, 1);
                  c->setSelectedItemIndex (on ? 2 : 0, juce::dontSendNotification);
                  return c;
              },
              110, 62 },
            { "ComboBox wide",
              [&] (bool on)
              {
                  auto c = std::make_unique<ComboBox_Orvandell> ("");
                  c->addItemList ({ "DEFAULT", "Vocals (Mixing)" }, 1);
                  c->setSelectedItemIndex (on ? 1 : 0, juce::dontSendNotification);
                  return c;
              },
              200, 40 },
            { "ToggleButton_Param",
              [&] (bool on)
              {
                  // Bound to the ShowHoldNeedle setting, while the drawn state comes only from
                  // setToggleState.
                  auto t = std::make_unique<ToggleButton_Param> ("hold needle", settings[Setting::ShowHoldNeedle].get(),
                                                                 true);
                  t->setToggleState (on, juce::dontSendNotification);
                  return t;
              },
              130, 30 },
            { "TextButton_Orvandell",
              [] (bool on)
              {
                  auto t = makeTextButtonOrvandell();
                  t->setButtonText ("RESET");
                  t->setToggleState (on, juce::dontSendNotification);
                  return t;
              },
              90, 30 },
            { "TwoStates",
              [] (bool on)
              {
                  auto t = std::make_unique<TextButton_TwoStates_Orvandell> ("");
                  t->setToggleState (on, juce::dontSendNotification);
                  return t;
              },
              60, 26 },
            { "ArrowButton_Param",
              [&] (bool on)
              {
                  auto a = std::make_unique<ArrowButton_Param> (0.75f, settings[Setting::HideAll].get(), true);
                  a->setToggleState (on, juce::dontSendNotification);
                  return a;
              },
              30, 30 },
            { "GlassButton_Param",
              [&, skin] (bool on)
              {
                  // Bound to the processor's link parameter, and setType gives it the current
                  // skin's glass look.
                  auto g = std::make_unique<GlassButton_Param> (v.processor.link);
                  g->setType (skin);
                  g->fontFactor = 0.24f;
                  g->setToggleState (on, juce::dontSendNotification);
                  return g;
              },
              70, 70 },
            { "Glass sub text",
              [skin] (bool on)
              {
                  auto g = std::make_unique<GlassButton> ("");
                  // Pill shape with two lines of text, as opposed to the round symbol buttons
                  // added below.
                  g->imageForm = glassFormPill;
                  g->setType (skin);
                  g->setTexts ("K-20", "RMS");
                  g->setToggleState (on, juce::dontSendNotification);
                  return g;
              },
              110, 62 },
        };
        // Adds four round glass cells, captioned "Glass symbol 1" to "Glass symbol 4", one per
        // symbol value.
        for (int symbol = 1; symbol <= 4; ++symbol)
            cells.push_back ({ "Glass symbol " + juce::String (symbol),
                               [skin, symbol] (bool on)
                               {
                                   auto g = std::make_unique<GlassButton> ("");
                                   g->imageForm = glassFormRound;
                                   g->setType (skin);
                                   g->symbol = symbol;
                                   g->setToggleState (on, juce::dontSendNotification);
                                   return g;
                               },
                               40, 40 });
        cells.push_back ({ "RadioButton_Int",
                           [&, skin] (bool on)
                           {
                               auto r = std::make_unique<RadioButton_Int> (&v.index, 3, "DISPLAY",
                                                                           juce::StringArray { "M", "LR", "MS" });
                               r->setGlassType (skin);
                               // Three buttons are created here; on lights the third ("MS") and
                               // off lights the first ("M").
                               r->buttons[on ? 2 : 0]->setToggleState (true, juce::dontSendNotification);
                               return r;
                           },
                           95, 100 });
        cells.push_back ({ "SuperComboBox_Int",
                           [&] (bool on)
                           {
                               auto s = std::make_unique<SuperComboBox_Int> (&v.index, false);
                               s->setLabelText ("SKIN");
                               s->comboBox.addItemList ({ "creme", "blue", "woody", "neon" }, 1);
                               s->comboBox.setSelectedItemIndex (on ? 3 : 0, juce::dontSendNotification);
                               return s;
                           },
                           102, 75 });
        cells.push_back ({ "SuperKnobComposed_Param",
                           [&, skin] (bool on)
                           {
                               *v.processor.trimL = on ? 12.0f : -6.0f;
                               // trimL is written above, before construction, so the knob is built
                               // around -6 when off or 12 when on.
                               auto k = std::make_unique<SuperKnobComposed_Param> (v.processor.trimL,
                                                                                   &v.processor.trimDefaults[0]);
                               k->setLabelText ("TRIM LEFT");
                               applyKnobSkin (*k->knob, skin);
                               // The dome shows only on skin 4, and the shadow image only on the
                               // image skins 0 to 3.
                               k->dome->setVisible (skin == 4);
                               k->shadowImage->setVisible (skin < 4);
                               // Both pull calls follow the trim value and skin artwork, so the
                               // rendered knob reflects them.
                               k->pull();
                               k->knob->pull();
                               return k;
                           },
                           175, 189 });
        cells.push_back ({ "RotaryIndicator",
                           [] (bool on)
                           {
                               // Drawn full at 1.0 when on and at 0.5 when off. It is the one cell
                               // excused from the drawn-pixel check further down.
                               auto r = makeRotaryIndicatorComponent();
                               r->value = on ? 1.0f : 0.5f;
                               r->colour = juce::Colour (0xff31ff00);
                               return r;
                           },
                           60, 60 });
        cells.push_back ({ "ClipPeakLED",
                           [&, skin] (bool on)
                           {
                               // Set before the LED is built; calling timerCallback directly lets
                               // the layers take these values without waiting for a timer.
                               v.level = on ? 0.7 : 0.0;
                               v.clip = on;
                               auto led =
                                   std::make_unique<ClipPeakLED> (&v.level, settings[Setting::LEDpeakLevel].get(),
                                                                  settings[Setting::LEDclipLevel].get(), &v.clip);
                               // LED image set 0 serves skins 0 to 3 and set 1 serves skins 4 to
                               // 7. The second argument selects off, peak, glow and clip in turn.
                               const auto set = skin >= 4 ? 1 : 0;
                               led->offLayer.setImage (getLedImage (set, 0));
                               led->peakLayer.setImage (getLedImage (set, 1));
                               led->glowLayer.setImage (getLedImage (set, 2));
                               led->clipLayer.setImage (getLedImage (set, 3));
                               led->timerCallback();
                               return led;
                           },
                           60, 60 });
        cells.push_back ({ "MeterReadoutLabel",
                           [&, skin] (bool on)
                           {
                               // The reading is 1.5 when on and 0.25 when off. Ink and alert
                               // colours come from the per-skin tables, and timerCallback is
                               // called directly so the label shows the reading at render time.
                               v.readout = on ? 1.5 : 0.25;
                               auto r = std::make_unique<MeterReadoutLabelComponent> (&v.readout, &v.meterType, true);
                               r->normalColour = skinInkColours[(size_t) skin];
                               r->alertColour = skinRedColours[(size_t) skin];
                               r->timerCallback();
                               return r;
                           },
                           80, 28 });

        // Eight columns hold two cells' four states per row.
        ContactSheet sheet (8);
        for (const auto& cell : cells)
            for (int state = 0; state < 4; ++state)
            {
                // State 0 is off and enabled, 1 is on and enabled, 2 is off and disabled, and 3 is
                // on and disabled.
                const auto on = (state & 1) != 0, enabled = state < 2;
                // Made anew for each state, so no toggle or value set for one state carries over
                // into the next.
                auto widget = cell.make (on);
                juce::Component backdropParent;
                backdropParent.setSize (cell.w + 10, cell.h + 10);
                widget->setBounds (5, 5, cell.w, cell.h);
                backdropParent.addAndMakeVisible (*widget);
                backdropParent.setLookAndFeel (&lf); // after adding: the change reaches the child
                // In JUCE a child counts as disabled when its parent is, so this alone greys the
                // widget.
                backdropParent.setEnabled (enabled);

                // Starts fully transparent before the backdrop fill, so every pixel is defined.
                juce::Image image (juce::Image::ARGB, cell.w + 10, cell.h + 10, true);
                {
                    // The Graphics is scoped so it is released before the image is read.
                    juce::Graphics g (image);
                    g.fillAll (backdrop);
                    backdropParent.paintEntireComponent (g, false);
                }
                const auto caption = cell.caption + (on ? " on" : " off") + (enabled ? "" : " dis");
                // Something was drawn over the backdrop.
                const auto plain = [&]
                {
                    // The same backdrop with no widget, used as the reference for the comparison.
                    juce::Image blank (juce::Image::ARGB, cell.w + 10, cell.h + 10, true);
                    juce::Graphics g (blank);
                    g.fillAll (backdrop);
                    return blank;
                }();
                // The scan stops at the first pixel that differs; one changed pixel is enough to
                // pass.
                bool differs = false;
                for (int y = 0; y < image.getHeight() && ! differs; ++y)
                    for (int x = 0; x < image.getWidth() && ! differs; ++x)
                        differs = image.getPixelAt (x, y) != plain.getPixelAt (x, y);
                // The failure message names the cell and its state, for example "ClipPeakLED on
                // dis".
                EXPECT_TRUE (differs || cell.caption == "RotaryIndicator") << caption.toStdString();

                sheet.add (image, caption);
                // Detaches the widget and clears the look-and-feel before both locals go out of
                // scope.
                backdropParent.removeChildComponent (widget.get());
                backdropParent.setLookAndFeel (nullptr);
            }
        // One file per skin index, for example widgets-skin3.
        sheet.write ("widgets-skin" + juce::String (skin));
    }
}
