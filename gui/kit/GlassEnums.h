#pragma once

// How a glass button (and, through the look-and-feel, a combo box) is drawn.
enum GlassShape : int
{
    glassShapeImage = 0,   // glass artwork: skins 0-3
    glassShapeFlat = 1,    // flat vectors: skins 5-7
    glassShapeEmbossed = 2 // framed, embossed vectors: skin 4
};

// Which artwork a glass button of the image style uses.
enum GlassImageForm : int
{
    glassFormSquare = 0,
    glassFormRound = 1,
    glassFormPill = 2
};

// What a glass button shows instead of (or besides) its text.
enum GlassSymbol : int
{
    glassSymbolText = 0,
    glassSymbolPower = 1,
    glassSymbolWrench = 2,
    glassSymbolEye = 3,
    glassSymbolHalfRing = 4
};
