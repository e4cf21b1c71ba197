#pragma once

#include "gui/kit/LookAndFeelOrvandell.h"

// The meter unit's look-and-feel: the base drawing with smaller text and corners; the unit's skin
// change writes the meter colours into it (face, scale ink and red, button text).
class LookAndFeelVU : public LookAndFeelOrvandell
{
public:
    LookAndFeelVU();
};
