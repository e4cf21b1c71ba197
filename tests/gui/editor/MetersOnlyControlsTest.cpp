#include "engine/Processor.h"
#include "gui/editor/CalibrationBarSliderComponent.h"
#include "gui/editor/Editor.h"
#include "gui/editor/MainComponent.h"
#include "gui/editor/MetersOnlyControlsComponent.h"
#include "gui/kit/widgets/ComboBox_Int.h"
#include "gui/kit/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
void setSetting (Processor& p, int index, bool on)
{
    p.settingParams[(size_t) index]->setPlainValue (on ? 1.0f : 0.0f);
}
} // namespace

// At the reference size 570 x 30: fifths of 114, boxes 36 high from 6 above the strip, the bar
// 5 in from each end of that, the display and skin boxes 11 to the right.
TEST (MetersOnlyControls, LayoutInFifths)
{
    Processor processor;
    MetersOnlyControlsComponent strip (processor);
    strip.setBounds (0, 0, 570, 30);
    using R = juce::Rectangle<int>;
    EXPECT_EQ (strip.meterTypeBox->getBounds(), R (0, -6, 114, 36));
    EXPECT_EQ (strip.referenceSlider->getBounds(), R (114, -1, 114, 26));
    EXPECT_EQ (strip.displaySoloBox->getBounds(), R (239, -6, 114, 36));
    EXPECT_EQ (strip.displayDuoBox->getBounds(), R (239, -6, 114, 36));
    EXPECT_EQ (strip.skinBox->getBounds(), R (353, -6, 114, 36));
    EXPECT_EQ (strip.sizeBox->getBounds(), R (456, -6, 114, 36));
    EXPECT_FLOAT_EQ (strip.lookAndFeel.getMenuFontHeight(), 28.0f);

    // "100%": R(570) x R(30) = 251 x 13.
    strip.setBounds (0, 0, 251, 13);
    EXPECT_EQ (strip.meterTypeBox->getBounds(), R (0, -2, 50, 15));
    EXPECT_EQ (strip.referenceSlider->getBounds(), R (50, 0, 50, 11));
    EXPECT_EQ (strip.skinBox->getBounds(), R (155, -2, 50, 15));
    EXPECT_EQ (strip.sizeBox->getBounds(), R (200, -2, 50, 15));

    // The box text takes the whole box.
    auto* text = dynamic_cast<juce::Label*> (strip.skinBox->getChildComponent (0));
    ASSERT_NE (text, nullptr);
    EXPECT_EQ (text->getBounds(), R (0, 0, 50, 15));
}

// Only the display box of the current view shows; a mono input shows neither.
TEST (MetersOnlyControls, DisplayBoxFollowsMonoAndView)
{
    const struct
    {
        bool monoInput, forceMono, dual;
        bool solo, duo;
    } cases[] = { { false, false, false, true, false }, { false, false, true, false, true },
                  { true, false, true, false, false },  { true, false, false, false, false },
                  { false, true, true, false, false },  { false, false, false, true, false } };

    Processor processor;
    MetersOnlyControlsComponent strip (processor);
    strip.stopTimer();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mono input " << c.monoInput << " force mono " << c.forceMono << " dual "
                                         << c.dual);
        processor.monoInput = c.monoInput;
        setSetting (processor, Setting::ForceMono, c.forceMono);
        setSetting (processor, Setting::ShowDualMeters, c.dual);
        strip.timerCallback();
        EXPECT_EQ (strip.displaySoloBox->isVisible(), c.solo);
        EXPECT_EQ (strip.displayDuoBox->isVisible(), c.duo);
    }
}

// Each box writes the 0-based index of the chosen item into its integer of the processor.
TEST (MetersOnlyControls, BoxesChangeTheProcessorsIntegers)
{
    Processor processor;
    MetersOnlyControlsComponent strip (processor);
    const struct
    {
        ComboBox_Int* box;
        RelaxedAtomic<int32_t>* field;
        int items, choose;
        const char* text;
    } cases[] = { { strip.meterTypeBox.get(), &processor.meterType, 3, 2, "RMS" },
                  { strip.skinBox.get(), &processor.skin, 8, 6, "green" },
                  { strip.sizeBox.get(), &processor.guiSize, 6, 0, "50%" },
                  { strip.displaySoloBox.get(), &processor.displaySolo, 3, 2, "MidSide" },
                  { strip.displayDuoBox.get(), &processor.displayDuo, 2, 1, "MidSide" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (c.box->getNumItems(), c.items);
        EXPECT_EQ (c.box->getItemText (c.choose), c.text);
        c.box->setSelectedItemIndex (c.choose, juce::sendNotificationAsync); // as the popup menu does
        EXPECT_TRUE (runMessageLoopUntil ([&c] { return c.field->load() == c.choose; }));
    }

    // A right click steps to the next item, wrapping round.
    strip.skinBox->stepSelection (1);
    EXPECT_TRUE (runMessageLoopUntil ([&processor] { return processor.skin.load() == 7; }));
    strip.skinBox->stepSelection (1);
    EXPECT_TRUE (runMessageLoopUntil ([&processor] { return processor.skin.load() == 0; }));
}

// The panel's skin change gives the strip the skin's box text and background colours (the
// strip keeps its own look-and-feel, which does not follow the skin by itself).
TEST (MetersOnlyControls, ColoursFollowThePanelsSkin)
{
    Processor processor;
    setSetting (processor, Setting::ShowMetersOnly, true);
    float scale = 0.64f;
    MainComponent panel (processor, &scale);
    auto& strip = *panel.metersOnlyControls;
    SkinLookAndFeels skins;
    for (const int skin : { 0, 3, 4, 7, 1 })
    {
        SCOPED_TRACE (skin);
        panel.applySkin (skin);
        const auto text = skins[skin].findColour (juce::ComboBox::textColourId);
        const auto background = skins[skin].findColour (juce::ComboBox::backgroundColourId);
        for (auto* box : strip.selectorBoxes())
            EXPECT_EQ (box->findColour (juce::ComboBox::textColourId), text);
        auto& slider = *strip.referenceSlider;
        EXPECT_EQ (slider.findColour (juce::Slider::textBoxTextColourId), text);
        EXPECT_EQ (slider.findColour (juce::Slider::textBoxBackgroundColourId), background);
        EXPECT_EQ (strip.lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), background);
        EXPECT_EQ (strip.lookAndFeel.findColour (juce::PopupMenu::textColourId), text);
        // The bar's value is written in the text colour.
        auto* valueBox = dynamic_cast<juce::Label*> (slider.getChildComponent (0));
        ASSERT_NE (valueBox, nullptr);
        EXPECT_EQ (valueBox->findColour (juce::Label::textColourId), text);
    }
}

// The tooltips of both reference bars and of the strip's boxes, as the system words them (the
// panel's bar with a trailing space, the strip's without).
TEST (MetersOnlyControls, TooltipsAsWritten)
{
    Processor processor;
    MetersOnlyControlsComponent strip (processor);
    CalibrationBarSliderComponent bar (&processor);
    const char* const select = "use right-click to switch through the different options";
    const struct
    {
        juce::SettableTooltipClient* control;
        juce::String text;
    } cases[] = {
        { bar.slider.get(), "click or click/drag to set the refererence level for the selected meter type " },
        { strip.referenceSlider.get(), "click or click/drag to set the refererence level for the selected meter type" },
        { strip.meterTypeBox.get(),
          juce::String ("left click to select meter type from the dropdown menu, ") + select },
        { strip.displaySoloBox.get(),
          juce::String ("left click to select channel display mode from the dropdown menu, ") + select },
        { strip.displayDuoBox.get(),
          juce::String ("left click to select channel display mode from the dropdown menu, ") + select },
        { strip.skinBox.get(),
          juce::String ("left click to select the skin for the GUI from the dropdown menu, ") + select },
        { strip.sizeBox.get(),
          "left click to select the size of the plugin window from the drop down list. Alternatively you can right "
          "click to cycle through the available sizes. Right click while holding down the Alt-key cycles through modes "
          "in the opposite direction." },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.control->getTooltip(), c.text);
}

// Pictures of the strip under the meters of an editor at "150%", in a few skins and meter types.
TEST (MetersOnlyControls, Pictures)
{
    Processor processor;
    setSetting (processor, Setting::ShowMetersOnly, true);
    setSetting (processor, Setting::ShowDualMeters, true);
    setSetting (processor, Setting::ShowInstanceLabel, false);
    processor.guiSize = 4;
    ContactSheet sheet (2);
    for (const int skin : { 0, 2, 4, 6 })
        for (const int type : { meterTypeVU, meterTypeRMS })
        {
            processor.skin = skin;
            processor.meterType = type;
            auto editor = std::make_unique<Editor> (processor);
            for (int i = 0; i < 3; ++i)
                editor->timerCallback();
            auto& strip = *editor->getMainPanel().metersOnlyControls;
            strip.timerCallback();
            runMessageLoopFor (150); // the boxes' own pulls
            // The strip with the lower edge of the meters above it.
            const auto area = editor->getLocalArea (&strip, strip.getLocalBounds())
                                  .expanded (4, strip.getHeight())
                                  .getIntersection (editor->getLocalBounds());
            SCOPED_TRACE (testing::Message() << "skin " << skin << " type " << type);
            // The strip is drawn where it sits, and shows the processor's meter type.
            EXPECT_GT (pixelsDrawnBy (*editor, strip), strip.getWidth() * strip.getHeight() / 10);
            EXPECT_EQ (strip.meterTypeBox->getSelectedItemIndex(), type);
            sheet.add (renderComponent (*editor, 2.0f).getClippedImage (area * 2),
                       juce::String (skin) + (type == meterTypeVU ? " VU" : " RMS"));
            processor.editorBeingDeleted (editor.get());
        }
    sheet.write ("meters-only-strip");
}
