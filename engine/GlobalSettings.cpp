#include "engine/Processor.h"

// Reads the preferences shared by every instance from settings.xml.

void Processor::loadGlobalSettings()
{
    auto& g = *globalSettings;
    g.knobSensitivity = 1.0f;
    g.knobMode = knobModeVertical;
    g.needleRefreshRate = needleRefreshFast;
    g.tooltips = false;
    g.instanceLabelUsesStandardFont = false;
    g.disableParamsIfHiddenOnGUI = false;
    g.useOpenGL = false;
}
