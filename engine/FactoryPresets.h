#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The eight factory presets as XML text, in menu order. Each is one element in the preset
// form; an attribute that a preset lacks leaves that field alone when it is loaded.
// `presetcategory` puts a preset under "Metering" (0) or "Mixing" (1).
extern const std::array<juce::String, 8> factoryPresetXml;
