#pragma once

#include <juce_graphics/juce_graphics.h>

// The shared artwork. Each getter owns a fixed table that is decoded on its first call and kept
// until the process ends; a slot without artwork (or whose data fails to decode) holds a null
// image. Callers pass indexes inside the tables: they are not checked.

// The semi-transparent image laid over each meter, by skin index 0-7 (null for skins 5-7).
const juce::Image& getMeterImage (int skin);

// The glass images the image skins stretch over narrow (A) and wide (B) combo boxes, by skin
// index 0-7 (null for skins 4-7).
const juce::Image& getSkinImageA (int skin);
const juce::Image& getSkinImageB (int skin);

// Glass-button artwork by glass type 0-7 (the skin index; null for 4-7) and GlassImageForm 0-2.
const juce::Image& getGlassOffImage (int glassType, int imageForm);
const juce::Image& getGlassOnImage (int glassType, int imageForm);

// LED layers: set 0 for the image skins, 1 for the vector skins; colour 0 off, 1 yellow,
// 2 orange, 3 red.
const juce::Image& getLedImage (int ledSet, int colour);

// The faint reflection laid over glass, knobs and framed combo boxes.
const juce::Image& getCommonOverlayImage();
