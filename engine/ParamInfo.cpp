/*
 * Stores a setting's description in one call, clamping its default into the new range.
 */
#include "engine/ParamInfo.h"

void ParamInfo::set (const juce::String& newName, float newDefault, int64_t newKind, float newMinimum, float newMaximum,
                     int32_t newDecimals, const juce::String& newUnit, float newSkew)
{
    name = newName;
    // Uses the new bounds: a default of 5 over 0..1 becomes 1.
    defaultValue = newDefault < newMinimum ? newMinimum : (newDefault > newMaximum ? newMaximum : newDefault);
    kind = newKind;
    minimum = newMinimum;
    maximum = newMaximum;
    decimals = newDecimals;
    unit = newUnit;
    skew = newSkew;
}
