#pragma once

// Attribute names of the state document and of preset files beside the parameter ids (the
// settings and host parameters carry their own names).
namespace StateAttributes
{
inline const char* const presetName = "presetname";
inline const char* const lastPresetNumber = "lastpresetnumber";
inline const char* const guiSize = "GUIsize";
inline const char* const instanceLabel = "InstanceLabel";
inline const char* const skin = "Skin";
inline const char* const meterType = "MeterType";
inline const char* const displayDuo = "DisplayDuo";
inline const char* const displaySolo = "DisplaySolo";
inline const char* const rmsPlus3 = "RMSplus3"; // the old "+3 dB" switch, read only
} // namespace StateAttributes
