#pragma once

#include "gui/kit/LookAndFeelOrvandell.h"

// The eight skins, by skin index: 0 creme, 1 blue, 2 woody, 3 neon (the image skins, with glass
// combo boxes), 4 brown (framed combo boxes), 5 beige, 6 green, 7 sky (flat vector skins).
// Each one only sets images, the glass shape and colours; the drawing is LookAndFeelOrvandell's.

class LookAndFeelSkin0 : public LookAndFeelOrvandell
{
public:
    LookAndFeelSkin0();
};

class LookAndFeelSkin1 : public LookAndFeelOrvandell
{
public:
    LookAndFeelSkin1();
};

class LookAndFeelSkin2 : public LookAndFeelOrvandell
{
public:
    LookAndFeelSkin2();
};

class LookAndFeelSkin3 : public LookAndFeelOrvandell
{
public:
    LookAndFeelSkin3();
};

class LookAndFeelSkin4 : public LookAndFeelOrvandell
{
public:
    LookAndFeelSkin4();
};

class LookAndFeelSkin5 : public LookAndFeelOrvandell
{
public:
    LookAndFeelSkin5();
};

class LookAndFeelSkin6 : public LookAndFeelOrvandell
{
public:
    LookAndFeelSkin6();
};

class LookAndFeelSkin7 : public LookAndFeelOrvandell
{
public:
    LookAndFeelSkin7();
};

// One object of each skin, for an owner that switches between them by skin index.
class SkinLookAndFeels
{
public:
    static constexpr int count = 8;

    // skin must lie in 0-7.
    LookAndFeelOrvandell& operator[] (int skin) noexcept;

private:
    LookAndFeelSkin0 skin0;
    LookAndFeelSkin1 skin1;
    LookAndFeelSkin2 skin2;
    LookAndFeelSkin3 skin3;
    LookAndFeelSkin4 skin4;
    LookAndFeelSkin5 skin5;
    LookAndFeelSkin6 skin6;
    LookAndFeelSkin7 skin7;
};
