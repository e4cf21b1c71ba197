/*
 * Shrinks the base look's text and label corners.
 */
#include "gui/editor/LookAndFeelVUTop.h"

LookAndFeelVUTop::LookAndFeelVUTop()
{
    setTextHeightFactor (0.75f);
    setLabelCornerFactor (0.2f);
}
