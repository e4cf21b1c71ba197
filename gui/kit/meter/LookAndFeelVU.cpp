/*
 * Only sets the text height and label corner factors.
 */
#include "gui/kit/meter/LookAndFeelVU.h"

LookAndFeelVU::LookAndFeelVU()
{
    setTextHeightFactor (0.75f);
    setLabelCornerFactor (0.2f);
}
