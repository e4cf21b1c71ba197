#pragma once

#include "gui/kit/LookAndFeelOrvandell.h"

// The per-meter overlay's look-and-feel: the base drawing with smaller text and corners. The
// overlay's skin change writes the meter colours into it.
class LookAndFeelVUTop : public LookAndFeelOrvandell
{
public:
    LookAndFeelVUTop();
};
