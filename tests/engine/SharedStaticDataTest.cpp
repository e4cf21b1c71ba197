/*
 * Checks that each embedded typeface is loaded and draws text of real width. It also checks that
 * every call returns the same cached container, and that the dark skin palette equals the normal
 * one except at index 2.
 */
#include "engine/SharedStaticData.h"

#include <gtest/gtest.h>

TEST (SharedStaticData, TypefacesLoadOnceAndDrawText)
{
    const auto& faces = embeddedTypefaces();
    for (const auto& face : faces)
    {
        ASSERT_NE (face, nullptr);
        juce::Font font (face);
        font.setHeight (20.0f);
        EXPECT_GT (font.getStringWidthFloat ("QARN -20 dB"), 20.0f) << face->getName();
    }
    // The same address on a second call shows one shared container rather than a fresh load.
    EXPECT_EQ (&faces, &embeddedTypefaces());
    EXPECT_EQ (faces[typefaceStandard].get(), embeddedTypefaces()[typefaceStandard].get());
}

TEST (SharedStaticData, DarkPaletteDiffersOnlyInTheWoodySkin)
{
    for (size_t i = 0; i < skinPalette.size(); ++i)
    {
        if (i == 2)
            EXPECT_EQ (skinPaletteDark[i].getARGB(), 0xff150c02u);
        else
            EXPECT_EQ (skinPaletteDark[i], skinPalette[i]) << i;
    }
}
