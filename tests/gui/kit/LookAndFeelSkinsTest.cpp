/*
 * Checks the eight skins that SkinLookAndFeels holds: every colour each sets, how those colours
 * relate to one another, their glass shape and images, and the meter colour tables. A table test
 * compares each colour id per skin, using a marker value for colours that must keep the base
 * look-and-feel's value. A final test builds SamplePanel, a component with standard widgets, for
 * each skin. It paints the panel at double size, probes where the text colour appears, and writes
 * one PNG per skin plus a sheet of all eight next to the test executable.
 */
#include "engine/SharedStaticData.h"
#include "gui/kit/EmbeddedImages.h"
#include "gui/kit/LookAndFeelSkins.h"
#include "gui/kit/SkinMeterColours.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

namespace
{
// Indexed by skin number for failure messages and file names, so it must stay in skin order and
// cover every index up to SkinLookAndFeels::count.
const char* const skinNames[] = { "creme", "blue", "woody", "neon", "brown", "beige", "green", "sky" };

juce::uint32 argb (SkinLookAndFeels& skins, int skin, int colourId)
{
    return skins[skin].findColour (colourId).getARGB();
}
} // namespace

// Every colour each skin sets, by skin index; "kept" means the base look-and-feel's value stays.
TEST (LookAndFeelSkins, EveryColourOfEverySkin)
{
    SkinLookAndFeels skins;
    LookAndFeelOrvandell base;
    // A marker that no real entry holds, so a table cell can mean "same as LookAndFeelOrvandell"
    // without spelling out its value.
    constexpr juce::uint32 kept = 0x12345678; // no colour any skin uses

    const struct
    {
        int id;
        juce::uint32 values[8];
    } table[] = {
        { juce::Label::textColourId,
          { 0xff000000, 0xffdcdcd6, 0xffc6b569, 0xff7bb9e0, 0xffe8e3cf, 0xff000000, 0xfffcf6d3, 0xffe2e7e8 } },
        { juce::Label::backgroundColourId,
          { 0x11000000, 0xff2c3b3d, 0xff0e0a04, 0xff000000, 0xff1b1a14, 0xffd1bc8c, 0xff343c25, 0xff34434d } },
        { juce::Label::backgroundWhenEditingColourId,
          { 0xffffffff, 0xffdcdcd6, 0xffc6b569, 0xff7bb9e0, 0xffe8e3cf, 0xff000000, 0xfffcf6d3, 0xffe2e7e8 } },
        { juce::Label::textWhenEditingColourId,
          { 0xff000000, 0xff2c3b3d, 0xff0e0a04, 0xff000000, 0xff1b1a14, 0xffd1bc8c, 0xff343c25, 0xff34434d } },
        { juce::Label::outlineWhenEditingColourId,
          { 0xffffffff, 0xffdcdcd6, 0xffc6b569, 0xff7bb9e0, 0xffe8e3cf, 0xff000000, 0xfffcf6d3, 0xffe2e7e8 } },
        { juce::TextEditor::highlightColourId,
          { 0xff000000, 0xff2c3b3d, 0xff0e0a04, 0xff000000, 0xff1b1a14, 0xffd1bc8c, 0xff343c25, 0xff34434d } },
        { juce::TextEditor::highlightedTextColourId,
          { 0xffffffff, 0xffdcdcd6, 0xffc6b569, 0xff7bb9e0, 0xffe8e3cf, 0xff000000, 0xfffcf6d3, 0xffe2e7e8 } },
        { juce::TextEditor::textColourId, { 0xff000000, kept, kept, kept, kept, kept, kept, kept } },
        { juce::TextEditor::backgroundColourId, { 0xffffffff, kept, kept, kept, kept, kept, kept, kept } },
        { juce::Slider::trackColourId,
          { 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xff20190d, 0xff4e4c44, 0xff252a1a, 0xff252f37 } },
        { juce::Slider::rotarySliderFillColourId,
          { 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xffe8e3cf, 0xffd1bc8c, 0xffd1bc8c, 0xffa1a9ad } },
        { juce::Slider::rotarySliderOutlineColourId,
          { 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0xff20190d, 0xff4e4c44, 0xff252a1a, 0xff252f37 } },
        { juce::Slider::textBoxTextColourId,
          { 0xff000000, 0xffdcdcd6, 0xffc6b569, 0xff7bb9e0, 0xffe8e3cf, 0xff000000, 0xfffcf6d3, 0xffe2e7e8 } },
        { juce::Slider::textBoxHighlightColourId, { 0xff000000, kept, kept, kept, kept, kept, kept, kept } },
        { juce::TextButton::textColourOffId,
          { 0xff000000, 0xffdcdcd6, 0xffc6b569, 0xff7bb9e0, 0xffe8e3cf, 0xff000000, 0xfffcf6d3, 0xffe2e7e8 } },
        { juce::TextButton::textColourOnId,
          { 0xff484848, 0xff000000, 0xff000000, 0xff000000, 0xff5c5a52, 0xff000000, 0xff000000, 0xff000000 } },
        { juce::TextButton::buttonColourId,
          { 0xffb7a287, 0xff2c3b3d, 0xff0e0a04, 0xff000000, 0xff1d1d16, 0xffd1bc8c, 0xff343c25, 0xff34434d } },
        { juce::TextButton::buttonOnColourId,
          { 0xffffff00, 0xffffff00, 0xff0e0a04, 0xff7bb9e0, 0xffecd9bd, 0xfffec338, 0xffffa500, 0xff6495ed } },
        { juce::ComboBox::backgroundColourId,
          { 0xffb7a287, 0xff2c3b3d, 0xff0e0a04, 0xff000000, 0xff1d1d16, 0xffd1bc8c, 0xff343c25, 0xff34434d } },
        { juce::ComboBox::textColourId,
          { 0xff000000, 0xffdcdcd6, 0xffc6b569, 0xff7bb9e0, 0xffe8e3cf, 0xff000000, 0xfffcf6d3, 0xffe2e7e8 } },
        { juce::PopupMenu::backgroundColourId,
          { 0xffb7a287, 0xff2c3b3d, 0xff0e0a04, 0xff000000, 0xff1d1d16, 0xffd1bc8c, 0xff343c25, 0xff34434d } },
        { juce::PopupMenu::textColourId,
          { 0xff000000, 0xffdcdcd6, 0xffc6b569, 0xff7bb9e0, 0xffe8e3cf, 0xff000000, 0xfffcf6d3, 0xffe2e7e8 } },
        { juce::PopupMenu::highlightedBackgroundColourId,
          { 0xff000000, 0xffdcdcd6, 0xffc6b569, 0xff7bb9e0, 0xffe8e3cf, 0xff000000, 0xfffcf6d3, 0xffe2e7e8 } },
        { juce::PopupMenu::highlightedTextColourId,
          { 0xffb7a287, 0xff2c3b3d, 0xff0e0a04, 0xff000000, 0xff1d1d16, 0xffd1bc8c, 0xff343c25, 0xff34434d } },
        { juce::PopupMenu::headerTextColourId,
          { 0xff000000, 0xffdcdcd6, 0xffc6b569, 0xff7bb9e0, 0xffe8e3cf, 0xff000000, 0xfffcf6d3, 0xffe2e7e8 } },
        { juce::ProgressBar::backgroundColourId,
          { kept, kept, kept, kept, 0xff27251c, 0xffeee2c1, 0xff4a5434, 0xff4a5f6c } },
        { juce::ProgressBar::foregroundColourId,
          { kept, kept, kept, kept, 0xff1b1a14, 0xffd1bc8c, 0xff343c25, 0xff34434d } },
    };

    for (const auto& row : table)
        for (int skin = 0; skin < SkinLookAndFeels::count; ++skin)
        {
            // The marker is replaced by the base look-and-feel's own colour, so the table stays
            // right if the base default changes.
            const auto expected = row.values[skin] == kept ? base.findColour (row.id).getARGB() : row.values[skin];
            EXPECT_EQ (argb (skins, skin, row.id), expected)
                << skinNames[skin] << ", colour id 0x" << juce::String::toHexString (row.id);
        }
}

TEST (LookAndFeelSkins, EverySkinFollowsItsTextAndButtonColours)
{
    SkinLookAndFeels skins;

    for (int skin = 0; skin < SkinLookAndFeels::count; ++skin)
    {
        SCOPED_TRACE (skinNames[skin]);
        const auto text = argb (skins, skin, juce::Label::textColourId);
        const auto button = argb (skins, skin, juce::TextButton::buttonColourId);

        EXPECT_EQ (argb (skins, skin, juce::TextButton::textColourOffId), text);
        EXPECT_EQ (argb (skins, skin, juce::ComboBox::textColourId), text);
        EXPECT_EQ (argb (skins, skin, juce::ComboBox::backgroundColourId), button);

        // A highlighted menu item swaps the menu's colours.
        EXPECT_EQ (argb (skins, skin, juce::PopupMenu::highlightedBackgroundColourId),
                   argb (skins, skin, juce::PopupMenu::textColourId));
        EXPECT_EQ (argb (skins, skin, juce::PopupMenu::highlightedTextColourId),
                   argb (skins, skin, juce::PopupMenu::backgroundColourId));
        EXPECT_EQ (argb (skins, skin, juce::PopupMenu::backgroundColourId), button);

        // Skins 0 to 3 are image skins; 4 uses the embossed shape and 5 to 7 the flat one.
        const auto imageSkin = skin < 4;
        EXPECT_EQ (skins[skin].getShape(),
                   imageSkin ? glassShapeImage : (skin == 4 ? glassShapeEmbossed : glassShapeFlat));
        EXPECT_EQ (skins[skin].getImageA().isValid(), imageSkin);
        EXPECT_EQ (skins[skin].getImageB().isValid(), imageSkin);

        // Only the vector skins draw slider tracks and rotary fills.
        for (const auto id : { juce::Slider::trackColourId, juce::Slider::rotarySliderFillColourId,
                               juce::Slider::rotarySliderOutlineColourId })
            EXPECT_EQ (skins[skin].findColour (id).isTransparent(), imageSkin);

        // Skin 0 is left out because its table entry for the label background is not opaque.
        if (skin > 0)
        {
            const auto background = argb (skins, skin, juce::Label::backgroundColourId);
            EXPECT_EQ (background >> 24, 0xffu) << "opaque label background";
            EXPECT_EQ (argb (skins, skin, juce::Label::textWhenEditingColourId), background);
            EXPECT_EQ (argb (skins, skin, juce::Label::backgroundWhenEditingColourId), text);
        }
    }

    // Neon uses the blue skin's glass.
    EXPECT_EQ (skins[3].getImageA().getPixelData(), skins[1].getImageA().getPixelData());
    EXPECT_EQ (skins[3].getImageB().getPixelData(), skins[1].getImageB().getPixelData());
    EXPECT_NE (argb (skins, 3, juce::Label::textColourId), argb (skins, 1, juce::Label::textColourId));
}

TEST (LookAndFeelSkins, MeterColourTables)
{
    EXPECT_EQ (skinInkColours[2].getARGB(), 0xffc4aa5bu);
    EXPECT_EQ (skinRedColours[3].getARGB(), 0xffed2306u);
    // Skins 5, 6 and 7 share one ink colour and one red colour.
    for (size_t skin = 5; skin < 8; ++skin)
    {
        EXPECT_EQ (skinInkColours[skin].getARGB(), 0xff212e2eu);
        EXPECT_EQ (skinRedColours[skin].getARGB(), 0xfff60000u);
    }
}

//==============================================================================
namespace
{
juce::Image resourceImage (const char* name)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);
    // A missing resource gives an invalid image; drawing it later paints nothing.
    return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}

// The two-meter panel plate of an image skin: whichever of its two pictures is the wide one.
juce::Image panelArtwork (int skin)
{
    for (const auto* view : { "1", "2" })
    {
        // For skin 2 and view "2" the name is "VUreflection32_png"; skin indices start at 0, the
        // resource numbers at 1.
        const auto name = "VUreflection" + juce::String (skin + 1) + view + "_png";
        const auto image = resourceImage (name.toRawUTF8());
        // The wide picture is recognised by its width alone; a plate of any other width falls
        // through to the other view.
        if (image.getWidth() == 918)
            return image;
    }
    // If neither view matches, paint draws an invalid image and only the black fill shows.
    return {};
}

// A few standard widgets as the panels use them, for looking at a skin.
class SamplePanel : public juce::Component
{
public:
    SamplePanel (LookAndFeelOrvandell& lf, int skinIndex)
        : skin (skinIndex)
    {
        title.setText ("Output", juce::dontSendNotification);
        value.setText ("-18.0", juce::dontSendNotification);
        value.setEditable (true);
        value.setJustificationType (juce::Justification::centred);

        for (auto* box : { &narrowBox, &wideBox })
        {
            box->addItemList ({ "VU", "DIN PPM", "RMS" }, 1);
            box->setSelectedId (2, juce::dontSendNotification);
        }
        wideBox.setText ("Standard VU", juce::dontSendNotification);

        on.setToggleState (true, juce::dontSendNotification);
        holdOn.setToggleState (true, juce::dontSendNotification);
        disabledToggle.setEnabled (false);

        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 70, 20);
        knob.setRange (-24.0, 24.0, 0.1);
        knob.setValue (6.0, juce::dontSendNotification);

        for (auto* c : std::initializer_list<juce::Component*> { &title, &value, &narrowBox, &wideBox, &off, &on,
                                                                 &holdOff, &holdOn, &disabledToggle })
            addAndMakeVisible (c);

        // The image skins use filmstrip knobs; only the vector skins draw JUCE's rotary slider.
        if (skin >= 4)
            addAndMakeVisible (knob);

        // Last, so that widgets which build parts from the look-and-feel (the slider's text box) see it.
        setLookAndFeel (&lf);

        // Sliders with a text box take the box colours from their panel, as the meters-only controls do.
        knob.setColour (juce::Slider::textBoxBackgroundColourId, lf.findColour (juce::ComboBox::backgroundColourId));
        // Sizing triggers resized, which places every child, including the knob even when it is
        // not added.
        setSize (460, 300);
        setVisible (true);
    }

    // Detaches the look-and-feel before the panel's children are destroyed, while the
    // SkinLookAndFeels entry it came from still exists.
    ~SamplePanel() override { setLookAndFeel (nullptr); }

    void resized() override
    {
        title.setBounds (20, 10, 120, 30);
        value.setBounds (150, 10, 90, 30);
        narrowBox.setBounds (20, 50, 110, 40);
        wideBox.setBounds (140, 50, 300, 56);
        off.setBounds (20, 115, 100, 36);
        on.setBounds (130, 115, 100, 36);
        holdOff.setBounds (20, 160, 200, 28);
        holdOn.setBounds (20, 192, 200, 28);
        disabledToggle.setBounds (20, 224, 200, 28);
        knob.setBounds (300, 120, 120, 140);
    }

    void paint (juce::Graphics& g) override
    {
        // The ground the widgets sit on in the editor: the lower plate of the panel artwork for the
        // image skins, the plate colour (and, for brown, the brushed texture) for the vector skins.
        if (skin < 4)
        {
            const auto plate = panelArtwork (skin);
            g.fillAll (juce::Colours::black);
            // The source starts at plate height minus panel height, so the bottom 300 rows of the
            // plate are drawn at their own size.
            g.drawImage (plate, 0, 0, getWidth(), getHeight(), 0, plate.getHeight() - getHeight(), getWidth(),
                         getHeight());
        }
        else
        {
            g.fillAll (findColour (juce::ProgressBar::backgroundColourId));

            if (skin == 4)
            {
                // The brushed texture is tiled as an image fill and laid over the plate colour at
                // 15 % opacity.
                g.setFillType (juce::FillType (resourceImage ("BrushedAluSeamless_jpg"), {}));
                g.setOpacity (0.15f);
                g.fillAll();
            }
        }

        // Two popup-menu items, plain and highlighted, drawn as the menu would.
        auto& lf = getLookAndFeel();
        // The two 18-pixel items fill the 36-pixel rectangle, so both sit on the menu background
        // as in a real menu.
        g.setColour (findColour (juce::PopupMenu::backgroundColourId));
        g.fillRect (250, 10, 190, 36);
        // By the JUCE argument order this item is active and ticked but not highlighted; the next
        // one is active and highlighted.
        lf.drawPopupMenuItem (g, { 250, 10, 190, 18 }, false, true, false, true, false, "DIN PPM", {}, nullptr,
                              nullptr);
        lf.drawPopupMenuItem (g, { 250, 28, 190, 18 }, false, true, true, false, false, "RMS", {}, nullptr, nullptr);
    }

private:
    int skin;
    juce::Label title, value;
    juce::ComboBox narrowBox, wideBox;
    juce::TextButton off { "RESET" }, on { "LINK" };
    juce::ToggleButton holdOff { "Hold needle" }, holdOn { "Peak LEDs" }, disabledToggle { "Disabled" };
    juce::Slider knob;
};
} // namespace

namespace
{
void writePng (const juce::Image& picture, const juce::File& file)
{
    // FileOutputStream appends to an existing file, so the old picture is removed first so as not
    // to write after it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    // ASSERT returns from this void helper when the file cannot be opened, so the write is not
    // tried.
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
}
} // namespace

// Writes one picture per skin to <build>/tests/skin-samples/, drawn at twice the size, and all
// eight side by side at their own size (all-skins.png).
TEST (LookAndFeelSkins, RenderSamplePanels)
{
    SkinLookAndFeels skins;
    const auto folder =
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("skin-samples");
    ASSERT_TRUE (folder.createDirectory());
    // A grid of four columns and two rows, each cell the panel's own 460x300 size.
    juce::Image sheet (juce::Image::ARGB, 4 * 460, 2 * 300, true);

    for (int skin = 0; skin < SkinLookAndFeels::count; ++skin)
    {
        SamplePanel panel (skins[skin], skin);
        juce::Image picture (juce::Image::ARGB, panel.getWidth() * 2, panel.getHeight() * 2, true);
        {
            juce::Graphics g (picture);
            // Scaling the context by 2 draws the 460x300 panel onto the 920x600 picture without
            // changing its layout.
            g.addTransform (juce::AffineTransform::scale (2.0f));
            panel.paintEntireComponent (g, true);
        }

        // Colour probes: the title and value labels and the combo box's text are drawn in the
        // skin's text colour inside their own bounds (at twice the size), and nowhere in the free strip
        // between the boxes and the buttons.
        const auto text = skins[skin].findColour (juce::Label::textColourId);
        auto textPixelsIn = [&] (juce::Rectangle<int> area)
        {
            int n = 0;
            // Panel coordinates are doubled to match the scaled picture.
            area = area * 2;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    n += picture.getPixelAt (x, y) == text ? 1 : 0;
            return n;
        };
        EXPECT_GT (textPixelsIn ({ 20, 10, 120, 30 }), 10) << skinNames[skin] << ": title label";
        EXPECT_GT (textPixelsIn ({ 150, 10, 90, 30 }), 10) << skinNames[skin] << ": value label";
        EXPECT_GT (textPixelsIn ({ 140, 50, 300, 56 }), 10) << skinNames[skin] << ": combo box text";
        // The strip from y 107 to 112 lies below the wide box (ending at 106) and above the
        // buttons (from 115), so text colour there would mean drawing outside a widget.
        EXPECT_EQ (textPixelsIn ({ 20, 107, 420, 6 }), 0) << skinNames[skin] << ": free strip";

        writePng (picture, folder.getChildFile ("skin" + juce::String (skin) + "-" + skinNames[skin] + ".png"));

        juce::Graphics sheetGraphics (sheet);
        // Skin 5, for example, goes to column 5 % 4 = 1 and row 5 / 4 = 1, at (460, 300), scaled
        // back down to 460x300.
        sheetGraphics.drawImage (picture, (skin % 4) * 460, (skin / 4) * 300, 460, 300, 0, 0, picture.getWidth(),
                                 picture.getHeight());
    }

    writePng (sheet, folder.getChildFile ("all-skins.png"));
}
