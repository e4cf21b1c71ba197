/*
 * Builds one table of every image getter the embedded-image module offers, with the resource each
 * one should hold and its size. The first test walks that table and checks four things. Each
 * getter hands back the same object on every call, and empty slots stay null. Filled slots are
 * valid and the right size. Every resource is decoded into exactly one pixel buffer that no other
 * resource shares. The second test scans the meter artwork and the shared reflection so that
 * neither may be fully opaque anywhere.
 */
#include "gui/kit/EmbeddedImages.h"
#include "gui/kit/GlassEnums.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{
// One entry of the table: a label for the failure trace, the getter to call, the expected resource
// name and the expected size in pixels.
struct Slot
{
    std::string where;
    std::function<const juce::Image&()> get;
    const char* resource; // nullptr: the slot must be empty
    int width, height;
};

std::vector<Slot> allSlots()
{
    std::vector<Slot> slots;
    // The lambda captures the vector by reference, so every add call appends to the one table that
    // allSlots returns.
    auto add = [&slots] (std::string where, std::function<const juce::Image&()> get, const char* resource, int w, int h)
    {
        slots.push_back ({ std::move (where), std::move (get), resource, w, h });
    };

    // Indexed by skin 0..7; skins 5, 6 and 7 have nullptr, so their meter getter must return a
    // null image.
    const char* meter[] = { "BG1_png", "BG2_png", "BG3_png", "BG4_png", "BG3s_png", nullptr, nullptr, nullptr };
    const char* pillOff[] = { "GlassBrightPillOff_png", "GlassBrownPillOff_png", "GlassBrownPillOff_png",
                              "GlassBrownPillOff_png" };
    const char* large[] = { "GlassBrightLargeFull_png", "GlassBrownLargeFull_png", "GlassBrownLargeFull_png",
                            "GlassBrownLargeFull_png" };

    for (int skin = 0; skin < 8; ++skin)
    {
        const auto s = std::to_string (skin);
        add (
            "meter " + s, [skin]() -> const juce::Image& { return getMeterImage (skin); }, meter[skin], 450, 222);
        // The A and B slots only name artwork for skins 0..3; skins 4..7 expect an empty image.
        add (
            "A " + s, [skin]() -> const juce::Image& { return getSkinImageA (skin); },
            skin < 4 ? pillOff[skin] : nullptr, 110, 62);
        add (
            "B " + s, [skin]() -> const juce::Image& { return getSkinImageB (skin); }, skin < 4 ? large[skin] : nullptr,
            300, 56);
    }

    // Rows are glass types 0..3 and columns are forms 0..2; types 4..7 expect empty slots. Rows 1
    // to 3 repeat the same names, so those slots must share one decoded image.
    const char* offNames[4][3] = {
        { "GlassBrightSquareOff_png", "GlassBrownRoundOff_png", "GlassBrightPillOff_png" },
        { "GlassBrownSquareOff_png", "GlassBrownRoundOff_png", "GlassBrownPillOff_png" },
        { "GlassBrownSquareOff_png", "GlassBrownRoundOff_png", "GlassBrownPillOff_png" },
        { "GlassBrownSquareOff_png", "GlassBrownRoundOff_png", "GlassBrownPillOff_png" },
    };
    const char* onNames[4][3] = {
        { "GlassBrightSquareOn_png", "GlassBrightRoundOn_png", "GlassBrightPillOn_png" },
        { "GlassBrownSquareOnJade_png", "GlassBrownRoundOnJade_png", "GlassBrownPillOnJade_png" },
        { "GlassBrownSquareOnAmber_png", "GlassBrownRoundOnAmber_png", "GlassBrownPillOnAmber_png" },
        { "GlassBrownSquareOnBlue_png", "GlassBrownRoundOnBlue_png", "GlassBrownPillOnBlue_png" },
    };
    // Width and height per form, in the same column order as the name tables; for example, form 1
    // (the round glass) is 40 x 40.
    const int formSize[3][2] = { { 110, 110 }, { 40, 40 }, { 110, 62 } };

    for (int type = 0; type < 8; ++type)
        for (int form = 0; form < 3; ++form)
        {
            const auto s = std::to_string (type) + "/" + std::to_string (form);
            // The capture [=] copies type and form, so each stored getter keeps its own indices
            // after the loops move on.
            add (
                "glass off " + s, [=]() -> const juce::Image& { return getGlassOffImage (type, form); },
                type < 4 ? offNames[type][form] : nullptr, formSize[form][0], formSize[form][1]);
            add (
                "glass on " + s, [=]() -> const juce::Image& { return getGlassOnImage (type, form); },
                type < 4 ? onNames[type][form] : nullptr, formSize[form][0], formSize[form][1]);
        }

    const char* leds[2][4] = {
        { "LED0_off_png", "LED0_yellow_png", "LED0_orange_png", "LED0_red_png" },
        { "LED1_off_png", "LED1_yellow_png", "LED1_orange_png", "LED1_red_png" },
    };

    for (int set = 0; set < 2; ++set)
        for (int colour = 0; colour < 4; ++colour)
            add (
                std::string ("LED ") + leds[set][colour],
                [=]() -> const juce::Image& { return getLedImage (set, colour); }, leds[set][colour], 75, 75);

    add (
        "overlay", []() -> const juce::Image& { return getCommonOverlayImage(); }, "ButtonReflection_png", 50, 50);
    return slots;
}
} // namespace

// Every slot holds its resource at its size, or nothing; slots naming one resource share pixels.
TEST (EmbeddedImages, EveryTableHoldsItsArtworkAndSharesRepeatedResources)
{
    // These two maps check the link between resources and pixel data in both directions. The first
    // catches one resource decoded twice, and the second catches two resources resolving to one
    // buffer.
    std::map<std::string, juce::ImagePixelData*> pixelsOfResource;
    std::map<juce::ImagePixelData*, std::string> resourceOfPixels;

    for (const auto& slot : allSlots())
    {
        SCOPED_TRACE (slot.where);
        const auto& image = slot.get();

        // A getter called again hands out the very same slot.
        EXPECT_EQ (&image, &slot.get());

        // No resource named: the slot must stay null and none of the later checks apply.
        if (slot.resource == nullptr)
        {
            EXPECT_TRUE (image.isNull());
            continue;
        }

        int size = 0;
        // getNamedResource returns nullptr for a name that is not embedded; the size it writes out
        // is not used here.
        EXPECT_NE (BinaryData::getNamedResource (slot.resource, size), nullptr) << slot.resource << " is not embedded";
        ASSERT_TRUE (image.isValid()) << slot.resource;
        EXPECT_EQ (image.getWidth(), slot.width) << slot.resource;
        EXPECT_EQ (image.getHeight(), slot.height) << slot.resource;

        auto* pixels = image.getPixelData();
        // emplace keeps the first pointer stored under a name. For example, the second
        // "GlassBrownPillOff_png" slot must then show the very same pixel data as the first.
        auto known = pixelsOfResource.emplace (slot.resource, pixels).first;
        EXPECT_EQ (known->second, pixels) << slot.resource << " is decoded more than once";

        // The reverse lookup fails when a pixel buffer already seen under one resource name turns
        // up under another.
        auto owner = resourceOfPixels.emplace (pixels, slot.resource).first;
        EXPECT_EQ (owner->second, slot.resource) << "two resources share one image";
    }
}

TEST (EmbeddedImages, MeterImagesAndReflectionStaySemiTransparent)
{
    // The meter images lie over the needles and the reflection over controls: neither may hide them.
    auto maxAlpha = [] (const juce::Image& image)
    {
        int most = 0;
        // Read-only bitmap access; the scan visits every pixel and keeps the highest alpha found.
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                most = juce::jmax (most, (int) pixels.getPixelColour (x, y).getAlpha());
        return most;
    };

    // Only skins 0..4 have meter artwork in the table above, so only those are scanned.
    for (int skin = 0; skin < 5; ++skin)
    {
        ASSERT_TRUE (getMeterImage (skin).isValid()) << skin;
        EXPECT_LT (maxAlpha (getMeterImage (skin)), 255) << skin;
    }

    ASSERT_TRUE (getCommonOverlayImage().isValid());
    EXPECT_LE (maxAlpha (getCommonOverlayImage()), 111);
}
