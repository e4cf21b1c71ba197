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

// The most characters of a free text (the instance label, the preset name) that a state holds:
// the label box takes no more, and a longer text in a document is cut to it. JUCE writes a
// character as up to ten bytes ("&#1114111;"), so both texts at the limit make a preset of about
// 6 kB, well inside the 16 kB of a listed preset.
constexpr int maxTextLength = 256;
} // namespace StateAttributes
